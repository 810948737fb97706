// Workspaces on an X server: the window manager's desktops (EWMH), or a single workspace when no
// window manager runs.
#pragma once

#include <SupportDefs.h>

#include <X11/Xlib.h>

namespace kit {

class XConnection;

class EwmhDesktops {
public:
	explicit EwmhDesktops(XConnection& connection);

	int32 Count();
	int32 Current();
	// Asks the window manager to switch and waits, at most `timeout` microseconds, until it has.
	// B_BAD_INDEX for a desktop that does not exist, B_TIMED_OUT when the switch never shows.
	status_t Activate(int32 desktop, bigtime_t timeout);

private:
	bool WindowManagerRunning();
	bool ReadCardinal(Atom property, long* value);
	bool ReadWindow(Window window, Atom property, Window* value);
	bool WaitForCurrent(int32 desktop, bigtime_t deadline);

	XConnection& fConnection;
	Atom fSupportingCheck = None;
	Atom fNumberOfDesktops = None;
	Atom fCurrentDesktop = None;
};

}  // namespace kit
