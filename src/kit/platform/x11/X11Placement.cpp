/*
 * Finds the widths of a window manager's frame and computes where a window must go to fit on the
 * screen with it. frame_extents reads the property first; only when that fails does it send a
 * request to the root window and wait for the property to change, so it can hold up its caller for
 * about half a second. Its result and the rectangle from x_screen_frame feed place_on_screen,
 * which is arithmetic alone and moves nothing itself.
 */
#include "X11Placement.h"

#include <OS.h>

#include <X11/Xatom.h>

#include <algorithm>

#include <poll.h>

namespace kit {
namespace {

// A window manager answers a request for the extents at once; one that has not answered by
// then is not going to.
constexpr bigtime_t kExtentsWait = 500000;

struct ExtentsChange {
	Window window;
	Atom atom;
};

// Xlib calls this while it searches the event queue, so it must not call Xlib itself.
Bool IsExtentsChange(Display*, XEvent* event, XPointer argument)
{
	const auto* change = reinterpret_cast<const ExtentsChange*>(argument);
	return event->type == PropertyNotify && event->xproperty.window == change->window
		&& event->xproperty.atom == change->atom;
}

bool ReadExtents(X11Connection& connection, Window window, FrameExtents* extents)
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned long after = 0;
	unsigned char* data = nullptr;
	if (XGetWindowProperty(connection.Get(), window, connection.Atoms().netFrameExtents, 0, 4,
			False, XA_CARDINAL, &type, &format, &count, &after, &data)
		!= Success)
		return false;
	const bool found = type == XA_CARDINAL && format == 32 && count == 4;
	if (found) {
		// Xlib hands over format 32 items as longs, even where a long has 64 bits.
		const auto* values = reinterpret_cast<const long*>(data);
		extents->left = std::max(0L, values[0]);
		extents->right = std::max(0L, values[1]);
		extents->top = std::max(0L, values[2]);
		extents->bottom = std::max(0L, values[3]);
	}
	if (data != nullptr)
		XFree(data);
	return found;
}

}  // namespace

FrameExtents frame_extents(X11Connection& connection, Window window, bool managed)
{
	FrameExtents extents;
	if (!managed || ReadExtents(connection, window, &extents))
		return extents;
	Display* display = connection.Get();
	XEvent request{};
	request.xclient.type = ClientMessage;
	request.xclient.window = window;
	request.xclient.message_type = connection.Atoms().netRequestFrameExtents;
	request.xclient.format = 32;
	XSendEvent(display, connection.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
		&request);
	XFlush(display);

	ExtentsChange change{window, connection.Atoms().netFrameExtents};
	const bigtime_t deadline = system_time() + kExtentsWait;
	for (;;) {
		XEvent event{};
		// Takes only the matching event out of the queue; others stay there for the window's
		// normal event handling.
		if (XCheckIfEvent(display, &event, IsExtentsChange, reinterpret_cast<XPointer>(&change))) {
			ReadExtents(connection, window, &extents);
			return extents;
		}
		const bigtime_t left = deadline - system_time();
		if (left <= 0)
			return extents;
		pollfd socket{connection.Fd(), POLLIN, 0};
		// Rounded up, so that 1 microsecond left waits 1 ms instead of spinning with a zero
		// timeout.
		poll(&socket, 1, static_cast<int>((left + 999) / 1000));
	}
}

BRect x_screen_frame(X11Connection& connection)
{
	Window root = None;
	int x = 0;
	int y = 0;
	unsigned int width = 0;
	unsigned int height = 0;
	unsigned int border = 0;
	unsigned int depth = 0;
	XGetGeometry(connection.Get(), connection.Root(), &root, &x, &y, &width, &height, &border,
		&depth);
	return BRect(0, 0, static_cast<float>(width) - 1, static_cast<float>(height) - 1);
}

BPoint place_on_screen(BRect content, const FrameExtents& extents, BRect screen)
{
	const BRect outer(content.left - extents.left, content.top - extents.top,
		content.right + extents.right, content.bottom + extents.bottom);
	auto shift = [](float low, float high, float screenLow, float screenHigh) {
		float by = 0;
		if (high > screenHigh)
			by = screenHigh - high;
		// Tested last, so the low edge wins: on a screen 0 to 1919, a span 100 to 2100 first gets
		// -181, which would put its start at -81, and then -100 instead.
		if (low + by < screenLow)
			by = screenLow - low;
		return by;
	};
	return BPoint(content.left + shift(outer.left, outer.right, screen.left, screen.right),
		content.top + shift(outer.top, outer.bottom, screen.top, screen.bottom));
}

}  // namespace kit
