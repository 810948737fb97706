/*
 * Reads the number of desktops and the current one from two properties of the root window, and
 * switches by sending the root a client message. Count and Current ask the server afresh on each
 * call; only the two atoms are kept. Activate checks the index, sends its request and hands over
 * to WaitForCurrent, because the message has no reply and only the changed property shows that the
 * switch happened.
 */
#include "EwmhDesktops.h"

#include "X11Connection.h"
#include "X11ErrorTrap.h"

#include <OS.h>

#include <X11/Xatom.h>

#include <algorithm>

#include <poll.h>

namespace kit {

namespace {

// A window manager may list many desktops; no screen needs more than this many workspaces.
constexpr long kMaxDesktops = 1024;

}  // namespace

EwmhDesktops::EwmhDesktops(X11Connection& connection)
	: fConnection(connection)
{
	fConnection.Intern({{"_NET_NUMBER_OF_DESKTOPS", &fNumberOfDesktops},
		{"_NET_CURRENT_DESKTOP", &fCurrentDesktop}});
}

int32 EwmhDesktops::Count()
{
	long count = 0;
	if (!fConnection.HasWindowManager() || !ReadCardinal(fNumberOfDesktops, &count) || count < 1)
		return 1;
	// Limited before the cast, so a huge property cannot wrap: 5000 desktops count as 1024.
	return static_cast<int32>(std::min(count, kMaxDesktops));
}

int32 EwmhDesktops::Current()
{
	long current = 0;
	if (!fConnection.HasWindowManager() || !ReadCardinal(fCurrentDesktop, &current))
		return 0;
	// The two properties are read separately and may disagree: desktop 7 with a count of 4 gives
	// 3.
	return static_cast<int32>(std::clamp(current, 0L, static_cast<long>(Count() - 1)));
}

status_t EwmhDesktops::Activate(int32 desktop, bigtime_t timeout)
{
	if (desktop < 0 || desktop >= Count())
		return B_BAD_INDEX;
	if (desktop == Current())
		return B_OK;

	Display* display = fConnection.Get();
	Window root = fConnection.Root();
	X11ErrorTrap trap(display);
	// Property changes on the root are only wanted while waiting: a desktop's root changes its
	// properties all the time, and nothing would read the events otherwise.
	XSelectInput(display, root, PropertyChangeMask);

	XEvent request{};
	request.xclient.type = ClientMessage;
	request.xclient.window = root;
	request.xclient.message_type = fCurrentDesktop;
	request.xclient.format = 32;
	request.xclient.data.l[0] = desktop;
	request.xclient.data.l[1] = CurrentTime;
	// These masks deliver the message to the client that manages the root's children, the window
	// manager.
	XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &request);
	status_t status = trap.Sync();

	bool switched = status == B_OK && WaitForCurrent(desktop, system_time() + timeout);

	// Also drops the events still queued on this connection, so late property changes do not pile
	// up.
	XSelectInput(display, root, NoEventMask);
	XSync(display, True);
	if (status != B_OK)
		return status;
	return switched ? B_OK : B_TIMED_OUT;
}

bool EwmhDesktops::WaitForCurrent(int32 desktop, bigtime_t deadline)
{
	Display* display = fConnection.Get();
	for (;;) {
		long current = -1;
		if (ReadCardinal(fCurrentDesktop, &current) && current == desktop)
			return true;
		bool changed = false;
		// Events Xlib has already read into its queue no longer wake poll, so the queue is emptied
		// before each wait.
		while (!changed) {
			while (XPending(display) > 0 && !changed) {
				XEvent event;
				XNextEvent(display, &event);
				changed = event.type == PropertyNotify && event.xproperty.atom == fCurrentDesktop;
			}
			if (changed)
				break;
			bigtime_t left = deadline - system_time();
			if (left <= 0)
				return false;
			pollfd connection{ConnectionNumber(display), POLLIN, 0};
			// Rounded up to whole milliseconds: 1 microsecond left waits 1 ms, where 0 would make
			// this loop spin.
			poll(&connection, 1, static_cast<int>((left + 999) / 1000));
		}
	}
}

bool EwmhDesktops::ReadCardinal(Atom property, long* value)
{
	Display* display = fConnection.Get();
	X11ErrorTrap trap(display);
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned long remaining = 0;
	unsigned char* data = nullptr;
	int result = XGetWindowProperty(display, fConnection.Root(), property, 0, 1, False, XA_CARDINAL,
		&type, &format, &count, &remaining, &data);
	// A missing property also returns Success, with type None, so the type, format and count must
	// be checked too.
	bool found = trap.Sync() == B_OK && result == Success && type == XA_CARDINAL && format == 32
		&& count == 1;
	if (found)
		*value = static_cast<long>(reinterpret_cast<unsigned long*>(data)[0]);
	if (data != nullptr)
		XFree(data);
	return found;
}

}  // namespace kit
