// Kit-internal: everything a BWindow holds beside its looper: the view tree, focus, the default
// button, input routing, drawing into the window's image, the open menu, pulses, and the display
// backend's window. Unless said otherwise, its methods expect the window to be locked.
#pragma once

#include "DirtyRegion.h"
#include "DisplayBackend.h"
#include "IdleBarrier.h"

#include <InterfaceDefs.h>
#include <Rect.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

class BButton;
class BMenu;
class BMenuField;
class BView;
class BWindow;

namespace kit {

class MenuTracker;
class Painter;

// Messages that the window handles itself and never hands to MessageReceived.
enum : uint32 {
	// Wakes the window's thread so that it applies changes made from other threads.
	kMsgWake = '_WKE',
	// The marker of an IdleBarrier: "token" (int64), "after" (int64, -1 for the first round),
	// "sync" (bool: answer the backend's SyncRequested instead of a waiting thread).
	kMsgIdle = '_IDL',
	// The text of a selection that a view asked for: "found" (bool), "text", "view" (int64: the
	// asking view's serial number).
	kMsgPaste = '_PST',
};

class WindowCore : public BackendEventSink {
public:
	WindowCore(BWindow& window, BRect frame, const char* title, WindowKind kind, uint32 flags);
	~WindowCore() override;

	WindowCore(const WindowCore&) = delete;
	WindowCore& operator=(const WindowCore&) = delete;

	BWindow& Window() const { return fWindow; }
	BView* Root() const { return fRoot.get(); }
	// Deletes the view tree while the window and this core still stand.
	void DestroyViews();

	BRect Frame() const { return fFrame; }
	void MoveTo(BPoint leftTop);
	void SetTitle(const char* title);
	const std::string& Title() const { return fTitle; }
	// Returns true when this is the first Show, so the caller must start the window's thread.
	bool Show();
	void Hide();
	bool IsHidden() const { return !fShown; }
	void Activate();
	bool IsActive() const { return fActive; }
	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const { return fPulseRate; }

	BView* Focus() const { return fFocus; }
	void SetFocus(BView* view);
	// Tab and Shift+Tab: the next or previous navigable view in order of creation.
	void MoveFocus(bool forward);
	BButton* DefaultButton() const { return fDefaultButton; }
	void SetDefaultButton(BButton* button);
	// `view` and its children leave the window (removed or deleted): forget them.
	void ForgetSubtree(BView* view);

	// `rect` (window coordinates) must be drawn again; the window draws once before it waits.
	void Invalidate(BRect rect);
	// A new image of the whole window, drawn now (the caller destroys it).
	cairo_surface_t* RenderImage();
	// The window's pixels as last painted and shown, when the backend keeps them in this
	// process (else null), and whether changes wait to be painted.
	cairo_surface_t* PaintedImage() const;
	bool PaintPending() const { return !fDirty.IsEmpty(); }

	// Handles a message that is the window's own business (input, kit messages); returns false
	// for every other message. Counts every message for the idle barrier.
	bool DispatchKitMessage(BMessage* message);
	// The input message being handled, or null.
	const BMessage* CurrentInput() const { return fCurrentInput; }

	// Menus: one may be open at a time, carried by a menu field of this window or opened as a
	// context menu.
	void OpenMenu(BMenuField* field, bool byKeyboard);
	// A context menu at `screenWhere`, for the input being handled or (`byKeyboard`) a key.
	// The menu must stay alive while it is open; the chosen item's message comes to the window.
	void OpenPopUp(BMenu* menu, BPoint screenWhere, bool byKeyboard);
	void CloseMenu();
	MenuTracker* OpenMenuTracker() const { return fTracker.get(); }
	// The items of `menu` changed, or one was marked: redraw what shows it.
	void MenuChanged(BMenu* menu, bool structural);

	// Text selections, through the backend (on the window's thread).
	void SetSelectionText(Selection which, const std::string& text);
	void RequestPaste(BView* requester, Selection which);
	// Asks for the text of `which` on behalf of the program: the window is sent a message
	// `what` with "found" (bool) and "text" (string) once it comes. Like a paste, a later
	// request takes the place of one still waiting.
	void RequestSelectionText(Selection which, uint32 what);

	// The looper's hooks, on the window's thread; these take the lock themselves.
	void WaitForMessages(bigtime_t timeout, int queueFd);
	bigtime_t NextWakeup();
	void TimerFired();

	// Any thread, no lock needed.
	std::shared_ptr<IdleBarrier> Barrier() const { return fBarrier; }
	bool HasStarted() const { return fStarted; }

	// BackendEventSink, on the window's thread from inside DispatchEvents.
	void InputEvent(BackendSurface& surface, const BMessage& message) override;
	void CloseRequested() override;
	void FocusEvent(bool focused) override;
	void FrameMoved(BPoint leftTop) override;
	void PopUpDismissed(BackendSurface& popUp) override;
	void SelectionText(Selection which, bool found, const std::string& text) override;
	void SyncRequested(uint64 token) override;

	// The backend window, created on first use on the window's thread; null elsewhere.
	BackendWindow* Backend();
	bool OnWindowThread() const;

private:
	void Wake();
	// Hands changed window state to the backend now when on the window's thread, or wakes that
	// thread to do it.
	void StateChanged();
	void SyncBackend();
	// Of modal-all or modal-app feel: the other windows take no input while it is shown.
	bool HoldsOthersBack() const;
	// Lets the other windows take input again (see ModalGate.h), once.
	void ReleaseGate();
	void Paint();
	// Paints `dirty` a few rows at a time and puts each band to the backend.
	void PaintInBands(BRect dirty, int width, int height);
	void PaintTree(cairo_surface_t* image, BRect dirty);
	static void PaintView(Painter& painter, BView* view, BPoint origin, BRect clip);
	void FinishMenuIfDone();
	void HandleMouse(BMessage* message);
	void HandleKey(BMessage* message);
	void HandleIdleMarker(BMessage* message);
	void HandlePaste(BMessage* message);
	BView* ViewAt(BPoint where) const;
	BView* FindSerial(uint64 serial) const;
	std::vector<BView*> PulseViews() const;

	BWindow& fWindow;
	std::unique_ptr<BView> fRoot;
	std::unique_ptr<BackendWindow> fBackend;
	std::unique_ptr<MenuTracker> fTracker;
	std::shared_ptr<IdleBarrier> fBarrier = std::make_shared<IdleBarrier>();

	WindowKind fKind = WindowKind::Normal;
	uint32 fFlags = 0;
	BRect fFrame;
	std::string fTitle;
	bool fShown = false;
	bool fStarted = false;
	bool fActive = false;
	bool fActivateWanted = false;
	bool fBackendMoved = false;
	bool fBackendRetitled = false;
	bool fBackendShown = false;
	bool fWakePending = false;
	// Shown and holding the other windows' input back until it has gone.
	bool fGateHeld = false;

	BView* fFocus = nullptr;
	BButton* fDefaultButton = nullptr;
	BView* fMouseView = nullptr;
	BView* fHoverView = nullptr;
	const BMessage* fCurrentInput = nullptr;

	// The rows being painted, as wide as the window: the backend keeps the whole picture.
	cairo_surface_t* fBand = nullptr;
	// The size last painted whole; another size paints the whole window again.
	int fPaintedWidth = 0;
	int fPaintedHeight = 0;
	DirtyRegion fDirty;
	// The rectangles of one Paint, kept to spare an allocation each time.
	std::vector<BRect> fPresenting;

	bigtime_t fPulseRate = 500000;
	bigtime_t fNextPulse = B_INFINITE_TIMEOUT;

	uint64 fHandled = 0;
	std::vector<uint64> fSyncsDone;
	uint64 fPasteView = 0;
	// The message the program asked the waiting selection text for; 0 for a view's paste.
	uint32 fPasteReply = 0;
};

}  // namespace kit
