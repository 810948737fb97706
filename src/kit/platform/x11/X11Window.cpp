#include "X11Window.h"

#include "X11ErrorTrap.h"
#include "X11Ping.h"
#include "X11Placement.h"
#include "X11PopUp.h"

#include <InterfaceDefs.h>
#include <KitIdentity.h>
#include <OS.h>
#include <Window.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace kit {
namespace {

// No exposures: the server repaints an exposed part from the window's background, which holds the
// last image (X11Canvas.h).
constexpr long kContentEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask
	| PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask | StructureNotifyMask
	| PropertyChangeMask;

// _MOTIF_WM_HINTS: which of the window manager's functions the window offers.
constexpr long kMotifHintsFunctions = 1;
constexpr long kMotifFunctionMove = 4;
constexpr long kMotifFunctionMinimize = 8;
constexpr long kMotifFunctionClose = 32;

// _NET_ACTIVE_WINDOW's source indication. A second start of the program asks the first to come
// forward on a person's behalf, as a pager or task bar does; window managers honour that source
// even when their focus-stealing prevention would hold back a plain application's request.
constexpr long kActivationByPager = 2;

// Kit frames may lie on half pixels (the confirmation window is centred with a factor of 0.5);
// the X window goes to the nearest pixel, its size from the rounded width and height plus one.
BRect PixelFrame(BRect frame)
{
	float left = std::round(frame.left);
	float top = std::round(frame.top);
	float width = std::max(1.0f, std::round(frame.Width()) + 1);
	float height = std::max(1.0f, std::round(frame.Height()) + 1);
	return BRect(left, top, left + width - 1, top + height - 1);
}

Window CreateContentWindow(X11Connection& connection, BRect frame)
{
	XSetWindowAttributes attributes{};
	// No background until the canvas holds a whole image (X11Canvas.h): nothing to clear first.
	attributes.background_pixmap = None;
	attributes.bit_gravity = NorthWestGravity;
	attributes.event_mask = kContentEvents;
	return XCreateWindow(connection.Get(), connection.Root(), static_cast<int>(frame.left),
		static_cast<int>(frame.top), static_cast<unsigned int>(frame.Width() + 1),
		static_cast<unsigned int>(frame.Height() + 1), 0, CopyFromParent, InputOutput,
		CopyFromParent, CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
}

void SetUtf8Property(Display* display, Window window, Atom property, Atom utf8,
	const std::string& text)
{
	XChangeProperty(display, window, property, utf8, 8, PropModeReplace,
		reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

void SetTitleProperties(X11Connection& connection, Window window, const std::string& title)
{
	Display* display = connection.Get();
	const bool ascii = std::all_of(title.begin(), title.end(),
		[](char c) { return static_cast<unsigned char>(c) < 0x80; });
	if (ascii) {
		// What the conversion below makes of ASCII, without loading Xlib's locale tables.
		XTextProperty name{};
		name.value = reinterpret_cast<unsigned char*>(const_cast<char*>(title.c_str()));
		name.encoding = XA_STRING;
		name.format = 8;
		name.nitems = title.size();
		XSetWMName(display, window, &name);
		XSetWMIconName(display, window, &name);
	} else {
		char* list[] = {const_cast<char*>(title.c_str())};
		XTextProperty name{};
		if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &name) >= Success) {
			XSetWMName(display, window, &name);
			XSetWMIconName(display, window, &name);
			XFree(name.value);
		}
	}
	SetUtf8Property(display, window, connection.Atoms().netWmName, connection.Atoms().utf8String,
		title);
}

}  // namespace

X11Window::X11Window(std::shared_ptr<X11WindowList> topLevels,
	std::unique_ptr<X11Connection> connection, const WindowParams& params, BackendEventSink& sink)
	: fTopLevels(std::move(topLevels)),
	  fSink(sink),
	  fConnection(std::move(connection)),
	  fKind(params.kind),
	  fFlags(params.flags),
	  fFrame(PixelFrame(params.frame)),
	  fWindow(CreateContentWindow(*fConnection, fFrame)),
	  fCanvas(std::make_unique<X11Canvas>(fConnection->Get(), fWindow,
		  static_cast<int>(fFrame.Width() + 1), static_cast<int>(fFrame.Height() + 1))),
	  fInput(fConnection->Get()),
	  fSelections(*fConnection, fWindow)
{
	SetProperties(params);
	if (params.holdsOthersBack)
		fShield = std::make_unique<X11ModalShield>(*fConnection, fWindow, fTopLevels);
	if (fKind == WindowKind::Normal)
		fTopLevels->Add(fWindow);
	XFlush(fConnection->Get());
}

X11Window::~X11Window()
{
	if (fKind == WindowKind::Normal)
		fTopLevels->Remove(fWindow);
	fShield.reset();
	fCanvas.reset();
	XDestroyWindow(fConnection->Get(), fWindow);
	XFlush(fConnection->Get());
}

void X11Window::SetProperties(const WindowParams& params)
{
	Display* display = fConnection->Get();
	const X11Atoms& atoms = fConnection->Atoms();

	// The kit lays a window out once; it never resizes one, so no window offers resizing.
	XSizeHints* size = XAllocSizeHints();
	size->flags = PPosition | USPosition | PMinSize | PMaxSize | PWinGravity;
	size->x = static_cast<int>(fFrame.left);
	size->y = static_cast<int>(fFrame.top);
	size->min_width = size->max_width = static_cast<int>(fFrame.Width() + 1);
	size->min_height = size->max_height = static_cast<int>(fFrame.Height() + 1);
	size->win_gravity = StaticGravity;
	XWMHints* hints = XAllocWMHints();
	hints->flags = InputHint | StateHint;
	hints->input = (fFlags & B_AVOID_FOCUS) == 0;
	hints->initial_state = NormalState;
	XSetWMProperties(display, fWindow, nullptr, nullptr, nullptr, 0, size, hints, nullptr);
	XFree(size);
	XFree(hints);
	SetTitleProperties(*fConnection, fWindow, params.title);

	Atom protocols[] = {atoms.wmDeleteWindow};
	XSetWMProtocols(display, fWindow, protocols, 1);
	SetIdentity(fWindow,
		fKind == WindowKind::Modal ? atoms.netWmWindowTypeDialog : atoms.netWmWindowTypeNormal);

	long functions = kMotifFunctionMove;
	if (Closable())
		functions |= kMotifFunctionClose;
	if (fKind == WindowKind::Normal && (fFlags & B_NOT_MINIMIZABLE) == 0)
		functions |= kMotifFunctionMinimize;
	long motif[5] = {kMotifHintsFunctions, functions, 0, 0, 0};
	XChangeProperty(display, fWindow, atoms.motifWmHints, atoms.motifWmHints, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(motif), 5);

	if (fKind == WindowKind::Modal) {
		long state[] = {static_cast<long>(atoms.netWmStateModal)};
		XChangeProperty(display, fWindow, atoms.netWmState, XA_ATOM, 32, PropModeReplace,
			reinterpret_cast<unsigned char*>(state), 1);
		Window leader = fTopLevels->Newest();
		if (leader != None)
			XSetTransientForHint(display, fWindow, leader);
	}
}

void X11Window::SetIdentity(Window window, Atom type)
{
	Display* display = fConnection->Get();
	const X11Atoms& atoms = fConnection->Atoms();
	XClassHint names{};
	names.res_name = const_cast<char*>(kAppName);
	names.res_class = const_cast<char*>(kAppName);
	XSetClassHint(display, window, &names);
	long pid = getpid();
	XChangeProperty(display, window, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(&pid), 1);
	long windowType = static_cast<long>(type);
	XChangeProperty(display, window, atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(&windowType), 1);
}

void X11Window::Show()
{
	fShown = true;
	const bool managed = fConnection->HasWindowManager();
	KeepOnScreen(managed);
	// Without a window manager nobody gives a new window the keyboard; it takes it itself
	// once it is mapped, as a window manager with click-to-focus would give it.
	if ((fFlags & B_AVOID_FOCUS) == 0 && !managed)
		RaiseAndFocus();
	else
		XMapRaised(fConnection->Get(), fWindow);
	if (fShield != nullptr)
		fShield->Raise();
	XFlush(fConnection->Get());
}

void X11Window::Hide()
{
	Display* display = fConnection->Get();
	fShown = false;
	fFocusOnMap = false;
	XWithdrawWindow(display, fWindow, DefaultScreen(display));
	if (fShield != nullptr)
		fShield->Lower();
	// A dialog that goes hands the keyboard back to the window it belonged to, which is what a
	// window manager would do.
	if (fKind == WindowKind::Modal && fFocused && !fConnection->HasWindowManager()) {
		Window leader = fTopLevels->Newest();
		X11ErrorTrap trap(display);
		if (leader != None)
			XSetInputFocus(display, leader, RevertToParent, CurrentTime);
	}
	XFlush(display);
}

void X11Window::MoveTo(BPoint leftTop)
{
	BRect moved = PixelFrame(fFrame.OffsetByCopy(leftTop.x - fFrame.left, leftTop.y - fFrame.top));
	fFrame = moved;
	XMoveWindow(fConnection->Get(), fWindow, static_cast<int>(moved.left),
		static_cast<int>(moved.top));
	XFlush(fConnection->Get());
}

void X11Window::PutPixels(cairo_surface_t* pixels, BPoint origin, BRect rect)
{
	fCanvas->Put(pixels, origin, rect);
}

void X11Window::ShowPixels(std::span<const BRect> shown)
{
	fCanvas->Show(shown);
}

void X11Window::SetTitle(const char* title)
{
	SetTitleProperties(*fConnection, fWindow, title != nullptr ? title : "");
	XFlush(fConnection->Get());
}

void X11Window::Activate()
{
	if (!fShown)
		return;
	if (fConnection->HasWindowManager())
		RequestActivation();
	else
		RaiseAndFocus();
	XFlush(fConnection->Get());
}

void X11Window::KeepOnScreen(bool managed)
{
	const BPoint place = place_on_screen(fFrame, frame_extents(*fConnection, fWindow, managed),
		x_screen_frame(*fConnection));
	if (place == fFrame.LeftTop())
		return;
	fFrame.OffsetTo(place);
	XMoveWindow(fConnection->Get(), fWindow, static_cast<int>(place.x), static_cast<int>(place.y));
	fSink.FrameMoved(place);
}

void X11Window::RaiseAndFocus()
{
	XMapRaised(fConnection->Get(), fWindow);
	if (fMapped)
		TakeFocus();
	else
		fFocusOnMap = true;
}

void X11Window::RequestActivation()
{
	Display* display = fConnection->Get();
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.window = fWindow;
	event.xclient.message_type = fConnection->Atoms().netActiveWindow;
	event.xclient.format = 32;
	event.xclient.data.l[0] = kActivationByPager;
	event.xclient.data.l[1] = static_cast<long>(fLastTime);
	XSendEvent(display, fConnection->Root(), False,
		SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void X11Window::TakeFocus()
{
	Display* display = fConnection->Get();
	// The window may have been unmapped again by now; the request then fails harmlessly.
	X11ErrorTrap trap(display);
	XSetInputFocus(display, fWindow, RevertToParent, CurrentTime);
}

std::unique_ptr<BackendSurface> X11Window::CreatePopUp(BRect frame)
{
	return std::make_unique<X11PopUp>(*this, PixelFrame(frame));
}

void X11Window::SetSelectionText(Selection which, const std::string& text)
{
	fSelections.Own(which, text, fLastTime);
	XFlush(fConnection->Get());
}

void X11Window::RequestSelectionText(Selection which)
{
	fSelections.Request(which, fLastTime);
}

void X11Window::SyncDone(uint64 token)
{
	Display* display = fConnection->Get();
	Window window = static_cast<Window>(token >> 32);
	long sequence = static_cast<long>(token & 0xffffffffu);
	// A pop-up that was pinged may be gone by the time the window is idle.
	X11ErrorTrap trap(display);
	XChangeProperty(display, window, fConnection->Atoms().pingAnswer, XA_CARDINAL, 32,
		PropModeReplace, reinterpret_cast<unsigned char*>(&sequence), 1);
	trap.Sync();
}

void X11Window::PopUpCreated(X11PopUp* popUp)
{
	fPopUps.push_back(popUp);
}

void X11Window::PopUpDestroyed(X11PopUp* popUp)
{
	std::erase(fPopUps, popUp);
	std::erase(fShownPopUps, popUp);
	std::erase(fDismissed, popUp);
}

bool X11Window::PopUpShown(X11PopUp* popUp)
{
	Display* display = fConnection->Get();
	fShownPopUps.push_back(popUp);
	// Another client's grab (a window manager's key binding in progress) may hold the pointer
	// for a moment; the menu waits a little for it before it gives up.
	constexpr int kGrabAttempts = 20;
	constexpr bigtime_t kGrabRetryDelay = 10000;
	bool grabbed = false;
	for (int attempt = 0; attempt < kGrabAttempts && !grabbed; attempt++) {
		if (attempt > 0)
			snooze(kGrabRetryDelay);
		int pointer = XGrabPointer(display, popUp->Handle(), False,
			ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask
				| LeaveWindowMask,
			GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
		int keyboard = pointer == GrabSuccess ? XGrabKeyboard(display, popUp->Handle(), False,
						   GrabModeAsync, GrabModeAsync, CurrentTime)
											  : pointer;
		grabbed = pointer == GrabSuccess && keyboard == GrabSuccess;
		if (!grabbed && pointer == GrabSuccess)
			XUngrabPointer(display, CurrentTime);
		if (pointer == GrabNotViewable || keyboard == GrabNotViewable || pointer == GrabInvalidTime
			|| keyboard == GrabInvalidTime)
			break;
	}
	// A menu that cannot hold the pointer would miss the click that closes it.
	if (!grabbed)
		fDismissed.push_back(popUp);
	return grabbed;
}

void X11Window::PopUpHidden(X11PopUp* popUp)
{
	Display* display = fConnection->Get();
	std::erase(fShownPopUps, popUp);
	std::erase(fDismissed, popUp);
	XUngrabKeyboard(display, CurrentTime);
	XUngrabPointer(display, CurrentTime);
	if (!fShownPopUps.empty()) {
		X11PopUp* newest = fShownPopUps.back();
		fShownPopUps.pop_back();
		PopUpShown(newest);
	}
	XFlush(display);
}

bool X11Window::PrepareToWait()
{
	Display* display = fConnection->Get();
	XFlush(display);
	// Xlib reads what the server has sent whenever it talks to it (XCB watches the socket for
	// input while it writes, and a flush goes on to read): events read so far, by this flush or
	// any call before, have left the socket and would not wake the wait. QueuedAfterReading
	// reads the rest into the queue too and writes nothing, so nothing is read after it.
	return !fDismissed.empty() || XEventsQueued(display, QueuedAfterReading) > 0;
}

void X11Window::DispatchEvents()
{
	Display* display = fConnection->Get();
	std::vector<X11PopUp*> dismissed;
	dismissed.swap(fDismissed);
	for (X11PopUp* popUp : dismissed) {
		// The kit may close (and destroy) any pop-up when told of one.
		if (std::find(fPopUps.begin(), fPopUps.end(), popUp) != fPopUps.end())
			fSink.PopUpDismissed(*popUp);
	}

	const auto& handlers = Handlers();
	while (XPending(display) > 0) {
		XEvent event{};
		XNextEvent(display, &event);
		NoteTime(event);
		if (fShield != nullptr ? fShield->Handle(event)
							   : held_back_by_modal(*fTopLevels, fConnection->Atoms(), event))
			continue;
		if (event.type >= 0 && event.type < LASTEvent && handlers[event.type] != nullptr)
			(this->*handlers[event.type])(event);
	}
}

const std::array<X11Window::Handler, LASTEvent>& X11Window::Handlers()
{
	static const std::array<Handler, LASTEvent> table = [] {
		std::array<Handler, LASTEvent> handlers{};
		handlers[ButtonPress] = &X11Window::HandleInput;
		handlers[ButtonRelease] = &X11Window::HandleInput;
		handlers[MotionNotify] = &X11Window::HandleInput;
		handlers[EnterNotify] = &X11Window::HandleInput;
		handlers[LeaveNotify] = &X11Window::HandleInput;
		handlers[KeyPress] = &X11Window::HandleInput;
		handlers[FocusIn] = &X11Window::HandleFocus;
		handlers[FocusOut] = &X11Window::HandleFocus;
		handlers[ConfigureNotify] = &X11Window::HandleConfigure;
		handlers[MapNotify] = &X11Window::HandleMap;
		handlers[UnmapNotify] = &X11Window::HandleUnmap;
		handlers[ClientMessage] = &X11Window::HandleClientMessage;
		handlers[MappingNotify] = &X11Window::HandleMapping;
		handlers[SelectionRequest] = &X11Window::HandleSelection;
		handlers[SelectionClear] = &X11Window::HandleSelection;
		handlers[SelectionNotify] = &X11Window::HandleSelection;
		// The chunks of a paste that comes in increments.
		handlers[PropertyNotify] = &X11Window::HandleSelection;
		return handlers;
	}();
	return table;
}

void X11Window::HandleInput(const XEvent& event)
{
	BackendSurface* surface = SurfaceFor(event.xany.window);
	if (surface == nullptr)
		return;
	XEvent latest = event;
	// A drag produces motion faster than a window redraws; only the newest position counts.
	if (event.type == MotionNotify) {
		Display* display = fConnection->Get();
		while (XEventsQueued(display, QueuedAlready) > 0) {
			XEvent next{};
			XPeekEvent(display, &next);
			if (next.type != MotionNotify || next.xmotion.window != latest.xmotion.window
				|| next.xmotion.state != latest.xmotion.state)
				break;
			XNextEvent(display, &latest);
			NoteTime(latest);
		}
	}
	BMessage message;
	if (fInput.Translate(latest, &message))
		fSink.InputEvent(*surface, message);
}

void X11Window::HandleFocus(const XEvent& event)
{
	const XFocusChangeEvent& change = event.xfocus;
	// An open menu's keyboard grab moves the focus for a moment; the window keeps it.
	if (change.window != fWindow || change.mode == NotifyGrab || change.mode == NotifyUngrab
		|| change.detail == NotifyInferior)
		return;
	bool focused = event.type == FocusIn;
	if (focused == fFocused)
		return;
	fFocused = focused;
	fSink.FocusEvent(focused);
}

void X11Window::HandleConfigure(const XEvent& event)
{
	if (event.xconfigure.window != fWindow)
		return;
	// A window manager's frame makes the event's position relative to the frame; where the
	// content lies on the screen is asked of the server.
	Display* display = fConnection->Get();
	int x = 0;
	int y = 0;
	Window child = None;
	X11ErrorTrap trap(display);
	if (!XTranslateCoordinates(display, fWindow, fConnection->Root(), 0, 0, &x, &y, &child)
		|| trap.Sync() != B_OK)
		return;
	if (x == static_cast<int>(fFrame.left) && y == static_cast<int>(fFrame.top))
		return;
	fFrame.OffsetTo(x, y);
	fSink.FrameMoved(BPoint(x, y));
}

void X11Window::HandleMap(const XEvent& event)
{
	if (event.xmap.window != fWindow)
		return;
	fMapped = true;
	if (fFocusOnMap) {
		fFocusOnMap = false;
		TakeFocus();
	}
}

void X11Window::HandleUnmap(const XEvent& event)
{
	if (event.xunmap.window == fWindow) {
		fMapped = false;
		return;
	}
	// A pop-up that someone else took off the screen is closed by the kit.
	X11PopUp* popUp = PopUpFor(event.xunmap.window);
	if (popUp != nullptr && popUp->IsShown())
		fSink.PopUpDismissed(*popUp);
}

void X11Window::HandleClientMessage(const XEvent& event)
{
	const XClientMessageEvent& message = event.xclient;
	const X11Atoms& atoms = fConnection->Atoms();
	if (message.format != 32)
		return;
	if (message.message_type == atoms.wmProtocols
		&& static_cast<Atom>(message.data.l[0]) == atoms.wmDeleteWindow) {
		// The kit decides: a dialog that waits for its answer refuses.
		if (message.window == fWindow)
			fSink.CloseRequested();
		return;
	}
	if (message.message_type == atoms.ping && SurfaceFor(message.window) != nullptr) {
		uint64 sequence = static_cast<uint64>(message.data.l[0]) & 0xffffffffu;
		fSink.SyncRequested(static_cast<uint64>(message.window) << 32 | sequence);
	}
}

void X11Window::HandleMapping(const XEvent& event)
{
	XMappingEvent mapping = event.xmapping;
	fInput.MappingChanged(mapping);
}

void X11Window::HandleSelection(const XEvent& event)
{
	fSelections.HandleEvent(event, fSink);
}

BackendSurface* X11Window::SurfaceFor(Window window)
{
	if (window == fWindow)
		return this;
	return PopUpFor(window);
}

X11PopUp* X11Window::PopUpFor(Window window)
{
	for (X11PopUp* popUp : fPopUps) {
		if (popUp->Handle() == window)
			return popUp;
	}
	return nullptr;
}

bool X11Window::Closable() const
{
	return fKind == WindowKind::Normal && (fFlags & B_NOT_CLOSABLE) == 0;
}

void X11Window::NoteTime(const XEvent& event)
{
	switch (event.type) {
		case KeyPress:
		case KeyRelease:
			fLastTime = event.xkey.time;
			break;
		case ButtonPress:
		case ButtonRelease:
			fLastTime = event.xbutton.time;
			break;
		case MotionNotify:
			fLastTime = event.xmotion.time;
			break;
		case EnterNotify:
		case LeaveNotify:
			fLastTime = event.xcrossing.time;
			break;
		case PropertyNotify:
			fLastTime = event.xproperty.time;
			break;
		default:
			break;
	}
}

}  // namespace kit
