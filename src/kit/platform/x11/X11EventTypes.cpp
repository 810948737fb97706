#include "X11EventTypes.h"

#include <X11/Xlibint.h>

namespace kit {

namespace {

Bool keep_type(Display* display, XEvent* event, xEvent* wire)
{
	event->xany.type = wire->u.u.type & 0x7f;
	event->xany.send_event = (wire->u.u.type & 0x80) != 0;
	event->xany.serial = LastKnownRequestProcessed(display);
	event->xany.display = display;
	event->xany.window = None;
	return True;
}

}  // namespace

void keep_events_of_type(Display* display, int type)
{
	// Asked with no reader, Xlib puts back its own, the one that drops the event; setting the
	// reader before back tells which one that is.
	auto* const before = XESetWireToEvent(display, type, nullptr);
	auto* const dropper = XESetWireToEvent(display, type, before);
	if (before == dropper)
		XESetWireToEvent(display, type, keep_type);
}

}  // namespace kit
