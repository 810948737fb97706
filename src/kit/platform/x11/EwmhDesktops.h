// Workspaces on an X server: the window manager's desktops (EWMH), or a single workspace when no
// window manager runs.
#pragma once

#include <SupportDefs.h>

#include <X11/Xlib.h>

namespace kit {

class X11Connection;

class EwmhDesktops {
public:
	explicit EwmhDesktops(X11Connection& connection);

	int32 Count();
	int32 Current();
	// Asks the window manager to switch and waits, at most `timeout` microseconds, until it has.
	// B_BAD_INDEX for a desktop that does not exist, B_TIMED_OUT when the switch never shows.
	status_t Activate(int32 desktop, bigtime_t timeout);

private:
	bool ReadCardinal(Atom property, long* value);
	bool WaitForCurrent(int32 desktop, bigtime_t deadline);

	X11Connection& fConnection;
	Atom fNumberOfDesktops = None;
	Atom fCurrentDesktop = None;
};

}  // namespace kit
