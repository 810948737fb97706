// Catches the X errors of the requests a thread makes on one connection while the trap lives, so
// that a request that may fail (on a window another client may destroy at any moment, a mode the
// server refuses) reports its error to the code that made it instead of to the process-wide
// handler, which reports it and carries on.
//
//	X11ErrorTrap trap(display);
//	XSendEvent(display, requestor, ...);
//	if (trap.Sync() != B_OK) ...  // the requestor went away: nothing to answer
//
// A trap catches the errors of the requests sent after it was set, matched by their serial
// number, so setting one costs no round trip; traps nest, the innermost one that was set before
// the failed request catching it. Errors are matched by thread and connection: every window
// thread has its own connection, and Xlib calls the error handler on the thread that reads the
// error.
#pragma once

#include <SupportDefs.h>

#include <X11/Xlib.h>

#include <string>

namespace kit {

class X11ErrorTrap {
public:
	explicit X11ErrorTrap(Display* display);
	// Syncs first, so that no error of the trapped requests can arrive after the trap is gone.
	~X11ErrorTrap();

	X11ErrorTrap(const X11ErrorTrap&) = delete;
	X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

	// Waits until the server has handled every request sent so far (without a round trip when
	// it has answered the last one already). B_OK when none of those sent since the trap was
	// set failed, else the status that matches the first error.
	status_t Sync();
	bool Failed() const { return fFailed; }
	unsigned char ErrorCode() const { return fErrorCode; }
	// The major opcode of the request that failed first.
	unsigned char RequestCode() const { return fMajor; }
	// The error's name as Xlib gives it ("BadMatch"), or empty without an error.
	std::string Name() const;
	// "BadMatch (invalid parameter attributes) in request 140.7", or empty without an error.
	std::string Describe() const;

	// Called by the kit's error handler: true when the error belongs to a trap active on the
	// calling thread for `display` (it is then recorded there).
	static bool Catch(Display* display, const XErrorEvent& error);

private:
	void Record(const XErrorEvent& error);

	Display* fDisplay = nullptr;
	X11ErrorTrap* fOuter = nullptr;
	unsigned long fFirstRequest = 0;
	bool fFailed = false;
	unsigned char fErrorCode = 0;
	unsigned char fMajor = 0;
	unsigned char fMinor = 0;
};

}  // namespace kit
