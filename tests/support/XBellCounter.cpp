/*
 * Subscribes to XKB bell events on its own display connection and adds them up whenever Count()
 * drains the queue, so the total carries over between calls.
 */
#include "XBellCounter.h"

#include <X11/XKBlib.h>

namespace kit::testing {

XBellCounter::XBellCounter(const std::string& displayName)
{
	int major = XkbMajorVersion;
	int minor = XkbMinorVersion;
	int reason = 0;
	fDisplay = XkbOpenDisplay(const_cast<char*>(displayName.c_str()), &fEventBase, nullptr, &major,
		&minor, &reason);
	if (fDisplay != nullptr)
		XkbSelectEvents(fDisplay, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
	// The server has the selection before the constructor returns, so a bell rung afterwards is
	// reported.
	if (fDisplay != nullptr)
		XSync(fDisplay, False);
}

XBellCounter::~XBellCounter()
{
	if (fDisplay != nullptr)
		XCloseDisplay(fDisplay);
}

int XBellCounter::Count()
{
	if (fDisplay == nullptr)
		return 0;
	XSync(fDisplay, False);
	while (XPending(fDisplay) > 0) {
		XEvent event{};
		XNextEvent(fDisplay, &event);
		// XKB events share one event type; xkb_type tells them apart.
		if (event.type == fEventBase
			&& reinterpret_cast<XkbAnyEvent*>(&event)->xkb_type == XkbBellNotify)
			fCount++;
	}
	return fCount;
}

}  // namespace kit::testing
