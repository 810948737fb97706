// Catches the X errors of the requests a thread makes on one connection, so that a failed request
// becomes a status of the call that made it instead of reaching Xlib's error handler (which exits).
#pragma once

#include <SupportDefs.h>

#include <X11/Xlib.h>

#include <string>

namespace kit {

class XErrorTrap {
public:
	// Routes every error of `display` to the trap of the thread that reads it. Called once for each
	// connection, right after it is opened; errors outside a trap are reported on standard error
	// and dropped.
	static void Install(Display* display);

	explicit XErrorTrap(Display* display);
	// Syncs first, so that no error of the trapped requests can arrive after the trap is gone.
	~XErrorTrap();

	XErrorTrap(const XErrorTrap&) = delete;
	XErrorTrap& operator=(const XErrorTrap&) = delete;

	// Waits until the server has handled every request sent so far (without a round trip when
	// it has answered the last one already). B_OK when none of those sent since the trap was
	// set failed, else the status that matches the first error.
	status_t Sync();
	bool Failed() const { return fFailed; }
	unsigned char ErrorCode() const { return fErrorCode; }
	// "BadMatch (invalid parameter attributes) in request 140.7", or empty without an error.
	std::string Describe() const;
	// The error's name alone ("BadMatch"), or empty without an error.
	std::string Name() const;

private:
	friend struct XErrorTrapHook;

	void Record(unsigned char errorCode, unsigned char major, unsigned char minor);

	Display* fDisplay = nullptr;
	XErrorTrap* fOuter = nullptr;
	bool fFailed = false;
	unsigned char fErrorCode = 0;
	unsigned char fMajor = 0;
	unsigned char fMinor = 0;
};

}  // namespace kit
