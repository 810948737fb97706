// Catches the X errors of the requests made while it lives, so that a request that may fail (on a
// window another client may destroy at any moment, a selection requestor that is gone) reports its
// error to the code that made it instead of to the process-wide handler.
//
//	X11ErrorTrap trap(display);
//	XSendEvent(display, requestor, ...);
//	if (trap.Sync() != Success) ...  // the requestor went away: nothing to answer
//
// Errors are matched to a trap by thread and connection: every window thread has its own
// connection, and Xlib calls the error handler on the thread that reads the error.
#pragma once

#include <X11/Xlib.h>

namespace kit {

class X11ErrorTrap {
public:
	// Syncs first, so that an error of an earlier request is not caught here.
	explicit X11ErrorTrap(Display* display);
	~X11ErrorTrap();

	X11ErrorTrap(const X11ErrorTrap&) = delete;
	X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

	// Waits until the server has handled every request made so far and returns the code of the
	// first error caught (Success when there was none).
	int Sync();
	int ErrorCode() const { return fErrorCode; }
	int RequestCode() const { return fRequestCode; }

	// Called by the kit's error handler: true when the error belongs to the trap active on the
	// calling thread for `display` (it is then recorded there).
	static bool Catch(Display* display, const XErrorEvent& error);

private:
	Display* fDisplay = nullptr;
	X11ErrorTrap* fOuter = nullptr;
	int fErrorCode = Success;
	int fRequestCode = 0;
};

}  // namespace kit
