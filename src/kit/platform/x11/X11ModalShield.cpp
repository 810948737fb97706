#include "X11ModalShield.h"

#include "X11ErrorTrap.h"

#include <InterfaceDefs.h>

#include <X11/Xatom.h>

#include <algorithm>

namespace kit {
namespace {

// Larger than any window; the parent clips its shield to itself.
constexpr unsigned int kShieldSize = 32767;
constexpr long kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask
	| ButtonMotionMask;
// Buttons 4 to 7 are wheel turns, not clicks.
constexpr unsigned int kLastClickButton = Button3;

struct PropertyChange {
	Window window;
	Atom atom;
};

Bool IsPropertyChange(Display*, XEvent* event, XPointer argument)
{
	const auto* change = reinterpret_cast<const PropertyChange*>(argument);
	return event->type == PropertyNotify && event->xproperty.window == change->window
		&& event->xproperty.atom == change->atom;
}

// The server time of `event`, or CurrentTime for an event that carries none.
Time EventTime(const X11Atoms& atoms, const XEvent& event)
{
	switch (event.type) {
		case KeyPress:
		case KeyRelease:
			return event.xkey.time;
		case ButtonPress:
		case ButtonRelease:
			return event.xbutton.time;
		case MotionNotify:
			return event.xmotion.time;
		case ClientMessage:
			// WM_DELETE_WINDOW carries the time of the click on the close button.
			if (event.xclient.format == 32 && event.xclient.message_type == atoms.wmProtocols
				&& static_cast<Atom>(event.xclient.data.l[0]) == atoms.wmDeleteWindow)
				return static_cast<Time>(event.xclient.data.l[1]);
			return CurrentTime;
		default:
			return CurrentTime;
	}
}

}  // namespace

X11ModalShield::X11ModalShield(X11Connection& connection, Window window,
	std::shared_ptr<X11WindowList> topLevels)
	: fConnection(connection),
	  fWindow(window),
	  fTopLevels(std::move(topLevels))
{
}

X11ModalShield::~X11ModalShield()
{
	Lower();
}

void X11ModalShield::Raise()
{
	if (fRaised)
		return;
	fRaised = true;
	Display* display = fConnection.Get();
	XSetWindowAttributes attributes{};
	attributes.event_mask = ButtonPressMask | ButtonReleaseMask;
	attributes.do_not_propagate_mask = kPointerEvents;
	// A window may be destroyed by its own thread at any moment.
	X11ErrorTrap trap(display);
	for (Window window : fTopLevels->All()) {
		Window shield = XCreateWindow(display, window, 0, 0, kShieldSize, kShieldSize, 0, 0,
			InputOnly, CopyFromParent, CWEventMask | CWDontPropagate, &attributes);
		XMapWindow(display, shield);
		fShields.push_back(shield);
	}
	trap.Sync();
}

void X11ModalShield::Lower()
{
	if (!fRaised)
		return;
	fRaised = false;
	Display* display = fConnection.Get();
	{
		X11ErrorTrap trap(display);
		for (Window shield : fShields)
			XDestroyWindow(display, shield);
		trap.Sync();
	}
	fShields.clear();
	fTopLevels->ModalEnded(ServerTime());
}

bool X11ModalShield::Handle(const XEvent& event)
{
	if (std::find(fShields.begin(), fShields.end(), event.xany.window) == fShields.end())
		return false;
	if (event.type == ButtonPress && event.xbutton.button <= kLastClickButton)
		beep();
	return true;
}

Time X11ModalShield::ServerTime()
{
	Display* display = fConnection.Get();
	PropertyChange change{fWindow, fConnection.Atoms().timestamp};
	// Appending nothing changes nothing but makes the server report the time.
	XChangeProperty(display, fWindow, change.atom, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
	XEvent event{};
	XIfEvent(display, &event, IsPropertyChange, reinterpret_cast<XPointer>(&change));
	return event.xproperty.time;
}

bool held_back_by_modal(const X11WindowList& topLevels, const X11Atoms& atoms, const XEvent& event)
{
	const Time time = EventTime(atoms, event);
	return time != CurrentTime && topLevels.HeldBack(time);
}

}  // namespace kit
