// Kit-internal: the seam between the interface kit and a display backend.
//
// The kit's classes hold all widget logic: layout, drawing (with cairo, into ARGB32 image
// surfaces that the kit owns), focus, menus, text editing. A backend only keeps and shows the
// kit's pixels and delivers a person's input. Two backends exist behind this seam: "headless"
// (tests, and wherever there is no display) and "x11" (real windows).
//
// Threads. A BackendWindow is created and used only on its BWindow's thread (the X11 backend
// opens one connection per window thread). It is destroyed on that thread too, or, when the
// window is quit from another thread, on that thread after the window's thread has ended (so
// never while the window's thread could still use it). Pop-ups are created by their owning
// window and used on the same thread; their events arrive through the owner's DispatchEvents.
// Only DisplayBackend::ScreenFrame and DisplayBackend::Beep may be called from any thread.
//
// The window's loop. Before the kit waits, it calls DispatchEvents (which must deliver every
// event the backend has already read), paints what changed and shows it with one ShowPixels,
// and then, as the last call before it blocks, PrepareToWait: when that says events wait already,
// the loop goes round again instead of waiting; otherwise it polls EventFd() (when it is not -1)
// beside its own message queue.
//
// Input. DispatchEvents hands a person's input to the sink as the kit's input messages:
//   B_MOUSE_DOWN   "where" (BPoint, in the coordinates of the surface it happened on: the
//                  window's content area or the pop-up), "buttons" (int32, the buttons down
//                  after the press: B_PRIMARY_MOUSE_BUTTON, ...), "modifiers" (int32),
//                  "clicks" (int32: 1 for a single click, 2 for a double click, ...)
//   B_MOUSE_UP     "where", "buttons" (the buttons still down after the release), "modifiers"
//   B_MOUSE_MOVED  "where", "buttons" (held buttons), "modifiers"
//   B_MOUSE_WHEEL_CHANGED  "where", "be:wheel_delta_y" (float: +1 per notch away from the
//                  person, that is downwards in a list), "modifiers"
//   B_KEY_DOWN     "byte" (int32: the key's code from InterfaceDefs.h, such as B_LEFT_ARROW,
//                  B_RETURN, B_TAB, or the character's first byte), "bytes" (string: the
//                  character typed, UTF-8; for a special key the one byte of its code), "key"
//                  (int32: for B_FUNCTION_KEY which key it is, B_F1_KEY to B_F12_KEY or
//                  B_CONTEXT_MENU_KEY; else the backend's raw key code, for information
//                  only), "modifiers"
//                  (int32: B_SHIFT_KEY, B_CONTROL_KEY, B_COMMAND_KEY for Alt, ...)
// A key with Control held delivers the plain letter in "byte"/"bytes" ('a', not 0x01), with
// B_CONTROL_KEY in "modifiers": the kit reads shortcuts from the modifiers.
// While a pop-up is open, the backend grabs the pointer (and the keyboard) for it: every mouse
// event then arrives for the pop-up's surface, even when it lies outside it (so that a click
// outside closes the menu), and keys arrive as usual.
#pragma once

#include <AppDefs.h>
#include <Message.h>
#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>

#include <cairo.h>

#include <memory>
#include <span>
#include <string>

// A turn of the mouse wheel, delivered like the other input messages.
enum : uint32 {
	B_MOUSE_WHEEL_CHANGED = '_MWH',
};

namespace kit {

class BackendSurface;

enum class WindowKind {
	// A titled top-level window.
	Normal,
	// A modal dialog: titled, kept above the application's other windows and transient for
	// them (the backend knows the windows it has created).
	Modal,
};

// The two text selections of a desktop: the clipboard (copy, cut, paste) and the primary
// selection (the text last selected, pasted with the middle button on X11).
enum class Selection {
	Clipboard,
	Primary,
};

struct WindowParams {
	WindowKind kind = WindowKind::Normal;
	// The content area in screen coordinates, inclusive: (0, 0, 400, 225) is 401 by 226 pixels.
	BRect frame;
	std::string title;
	// The window's flags (B_NOT_RESIZABLE, B_NOT_ZOOMABLE, ...) for the window manager's hints.
	uint32 flags = 0;
	// A modal window of modal-all or modal-app feel: while it is shown the process's other
	// windows take no input (see ModalGate.h), and the backend keeps a person's clicks off them.
	bool holdsOthersBack = false;
};

// What a backend reports to the kit: one sink per window, given to CreateWindow. Every call
// comes from inside a call of that window's BackendWindow methods (mostly DispatchEvents), on
// the window's thread, while the kit holds the window's lock.
class BackendEventSink {
public:
	virtual ~BackendEventSink() = default;

	// A person's input; see the message layout at the top of this file.
	virtual void InputEvent(BackendSurface& surface, const BMessage& message) = 0;
	// The window manager's close button (or its shortcut): the kit posts B_QUIT_REQUESTED.
	virtual void CloseRequested() = 0;
	// The window gained or lost the keyboard focus.
	virtual void FocusEvent(bool focused) = 0;
	// The content area's top-left corner now lies at `leftTop` in screen coordinates.
	virtual void FrameMoved(BPoint leftTop) = 0;
	// The pop-up lost its grab or was unmapped by someone else: the kit closes the menu.
	virtual void PopUpDismissed(BackendSurface& popUp) = 0;
	// The answer to RequestSelectionText: `found` is false when no one owns the selection or
	// its owner offers no text.
	virtual void SelectionText(Selection which, bool found, const std::string& text) = 0;
	// An outside client (a test driver) asks to be told once the window is idle. The kit calls
	// BackendWindow::SyncDone(token) after every message queued so far, and every message
	// their handling queued, has been handled and the result presented.
	virtual void SyncRequested(uint64 token) = 0;
};

// A rectangle of pixels on the screen: a window's content area or a pop-up.
class BackendSurface {
public:
	virtual ~BackendSurface() = default;

	// Map and unmap. A pop-up grabs the pointer and the keyboard while it is shown.
	virtual void Show() = 0;
	virtual void Hide() = 0;
	virtual void MoveTo(BPoint leftTop) = 0;
	// Inclusive, in screen coordinates; for a window, where its content area really is.
	virtual BRect Frame() const = 0;
	// The surface keeps the pixels it shows, so that the kit need not. PutPixels copies the
	// pixels of `rect` (whole pixels, in the surface's coordinates) from `pixels`, an ARGB32
	// cairo image surface whose top-left pixel lies at `origin` of the surface; nothing shows
	// before ShowPixels, which shows each rectangle of `shown` as last put, together. The first
	// ShowPixels comes after the whole surface has been put, and for a window before it is
	// shown. The surface goes on showing its pixels also where it is covered and uncovered
	// again: the kit shows only what changed.
	virtual void PutPixels(cairo_surface_t* pixels, BPoint origin, BRect rect) = 0;
	virtual void ShowPixels(std::span<const BRect> shown) = 0;
	// Puts and shows each rectangle of `dirty` of `image`, an image of the surface's whole size.
	void Present(cairo_surface_t* image, std::span<const BRect> dirty)
	{
		for (const BRect& rect : dirty)
			PutPixels(image, BPoint(0, 0), rect);
		ShowPixels(dirty);
	}
	void Present(cairo_surface_t* image, BRect dirty)
	{
		Present(image, std::span<const BRect>(&dirty, 1));
	}
	// The pixels the surface shows when it keeps them in this process (the headless backend),
	// else null; an image of its whole size, for tests that compare it with the window drawn
	// anew.
	virtual cairo_surface_t* ShownPixels() const { return nullptr; }
};

class BackendWindow : public BackendSurface {
public:
	virtual void SetTitle(const char* title) = 0;
	// Raises the window and gives it the keyboard focus.
	virtual void Activate() = 0;

	// A descriptor that becomes readable when native events arrive, or -1 (nothing to poll).
	virtual int EventFd() const = 0;
	// Reads every pending native event and reports it to the window's sink.
	virtual void DispatchEvents() = 0;
	// Sends buffered requests and tells whether anything is waiting for DispatchEvents already.
	// Talking to a display server may read what it has sent meanwhile, out of the reach of a
	// poll on EventFd; when this returns false, EventFd becomes readable for the next event.
	virtual bool PrepareToWait() = 0;

	// An undecorated surface for an open menu at `frame` (screen coordinates, inclusive),
	// above every window, hidden until Show. It must not outlive this window.
	virtual std::unique_ptr<BackendSurface> CreatePopUp(BRect frame) = 0;

	// Makes this window the owner of `which`, offering `text` (UTF-8) to anyone who asks.
	virtual void SetSelectionText(Selection which, const std::string& text) = 0;
	// Asks for the text of `which`; the answer comes later through BackendEventSink::SelectionText
	// (possibly from inside this call, for a backend that has the answer at hand).
	virtual void RequestSelectionText(Selection which) = 0;

	// The answer to BackendEventSink::SyncRequested.
	virtual void SyncDone(uint64 token) = 0;
};

class DisplayBackend {
public:
	virtual ~DisplayBackend() = default;

	// "headless" or "x11".
	virtual const char* Name() const = 0;
	// Called on the window's thread when its loop starts (after the first Show), hidden until
	// Show. `sink` outlives the window it is given to.
	virtual std::unique_ptr<BackendWindow> CreateWindow(const WindowParams& params,
		BackendEventSink& sink) = 0;
	// The screen's area, inclusive, in screen coordinates (menus are kept inside it). Any thread.
	virtual BRect ScreenFrame() = 0;
	// The system beep. Any thread.
	virtual void Beep() = 0;
};

// The process's backend, chosen once at the first call: SCANWRIGHT_DISPLAY=headless|x11 when set;
// otherwise x11 when DISPLAY is set and the X11 backend is built in. When none fits (no DISPLAY,
// an X server that cannot be reached, an unknown name) the reason goes to standard error and
// display_backend() ends the process with status 1; display_backend_available() tells first.
bool display_backend_available();
DisplayBackend& display_backend();

}  // namespace kit
