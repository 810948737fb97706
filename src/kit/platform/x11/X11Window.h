// A window of the kit as a real X window, on its own connection and used only by its BWindow's
// thread. The X window is the content area: it lies where the kit's frame says (static gravity,
// so a window manager's frame goes around it), one pixel larger than the frame's width and
// height because the frame is inclusive; when it is shown it moves, if it must, to lie on the X
// screen with that frame (X11Placement.h). The window's open menus (X11PopUp) share its connection
// and receive their events through its DispatchEvents. The window is made and used on its
// BWindow's thread; it may be destroyed on another once that thread has ended.
#pragma once

#include "X11Canvas.h"
#include "X11Connection.h"
#include "X11Input.h"
#include "X11ModalShield.h"
#include "X11Selections.h"
#include "X11WindowList.h"

#include <DisplayBackend.h>

#include <array>
#include <memory>
#include <vector>

namespace kit {

class X11PopUp;

class X11Window : public BackendWindow {
public:
	X11Window(std::shared_ptr<X11WindowList> topLevels, std::unique_ptr<X11Connection> connection,
		const WindowParams& params, BackendEventSink& sink);
	~X11Window() override;

	void Show() override;
	void Hide() override;
	void MoveTo(BPoint leftTop) override;
	BRect Frame() const override { return fFrame; }
	void PutPixels(cairo_surface_t* pixels, BPoint origin, BRect rect) override;
	void ShowPixels(std::span<const BRect> shown) override;

	void SetTitle(const char* title) override;
	void Activate() override;
	int EventFd() const override { return fConnection->Fd(); }
	void DispatchEvents() override;
	bool PrepareToWait() override;
	std::unique_ptr<BackendSurface> CreatePopUp(BRect frame) override;
	void SetSelectionText(Selection which, const std::string& text) override;
	void RequestSelectionText(Selection which) override;
	void SyncDone(uint64 token) override;

	// For the window's pop-ups.
	X11Connection& Connection() { return *fConnection; }
	Window Handle() const { return fWindow; }
	// Marks `window` as this program's: process id, class, window type.
	void SetIdentity(Window window, Atom type);
	void PopUpCreated(X11PopUp* popUp);
	void PopUpDestroyed(X11PopUp* popUp);
	// The pointer and keyboard grab belongs to the newest shown pop-up; false when the server
	// refused it.
	bool PopUpShown(X11PopUp* popUp);
	void PopUpHidden(X11PopUp* popUp);

private:
	using Handler = void (X11Window::*)(const XEvent& event);
	static const std::array<Handler, LASTEvent>& Handlers();

	void HandleInput(const XEvent& event);
	void HandleFocus(const XEvent& event);
	void HandleConfigure(const XEvent& event);
	void HandleMap(const XEvent& event);
	void HandleUnmap(const XEvent& event);
	void HandleClientMessage(const XEvent& event);
	void HandleMapping(const XEvent& event);
	void HandleSelection(const XEvent& event);

	// The surface an event belongs to: this window or one of its pop-ups; null for another.
	BackendSurface* SurfaceFor(Window window);
	X11PopUp* PopUpFor(Window window);
	// Whether the window offers a window manager's close button.
	bool Closable() const;
	void TakeFocus();
	void NoteTime(const XEvent& event);
	void SetProperties(const WindowParams& params);
	void RequestActivation();
	// Moves the window, before it is mapped, so that it lies on the X screen with its frame
	// (`managed`: whether a window manager runs, which puts one around it).
	void KeepOnScreen(bool managed);
	// Maps and raises the window and gives it the keyboard once it is mapped.
	void RaiseAndFocus();

	std::shared_ptr<X11WindowList> fTopLevels;
	BackendEventSink& fSink;
	std::unique_ptr<X11Connection> fConnection;
	WindowKind fKind = WindowKind::Normal;
	uint32 fFlags = 0;
	BRect fFrame;
	Window fWindow = None;
	std::unique_ptr<X11Canvas> fCanvas;
	X11Input fInput;
	X11Selections fSelections;
	// Only for a modal window that holds the others back.
	std::unique_ptr<X11ModalShield> fShield;
	std::vector<X11PopUp*> fPopUps;
	std::vector<X11PopUp*> fShownPopUps;
	std::vector<X11PopUp*> fDismissed;

	bool fShown = false;
	bool fMapped = false;
	bool fFocused = false;
	bool fFocusOnMap = false;
	// The server time of the last event seen: selections are owned and asked for at the time
	// of the input that caused it.
	Time fLastTime = CurrentTime;
};

}  // namespace kit
