// A Wayland session for the tests of X programs under Xwayland: sway on its headless backend,
// with Xwayland started at once, on a display that wlroots picks itself. Started once, from a
// test binary's main before the tests run; DISPLAY names its Xwayland while they run, and the
// compositor and its Xwayland end with the binary.
//
// Sway refuses to run as root: run by root, it runs as the unprivileged uid 65534 in a directory
// of its own, and its Xwayland takes clients of any user (-ac), since the tests' connections
// come from root.
#pragma once

#include <Rect.h>

#include <string>

// Xlib's headers define None, which GoogleTest's must come before: the X client is named only.
namespace kit::testing {
class XClient;
}

namespace SwaySession {

// Starts the compositor, waits until its Xwayland takes connections and sets DISPLAY. False,
// with the compositor's log on standard error, when it does not get that far.
bool Start();
const std::string& Display();

// The compositor maps an X window before it places and focuses it, and tells the X server where
// it put it only after that. Waits until the compositor shows the X window `window` (its id)
// with the keyboard focus and the X server has it there, with the focus too: its inside in root
// coordinates then, or an invalid rect when that does not come within the tests' wait.
BRect WaitUntilPlaced(kit::testing::XClient& client, unsigned long window);

}  // namespace SwaySession
