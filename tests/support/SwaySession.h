// A Wayland session for the tests of X programs under Xwayland: sway on its headless backend,
// with Xwayland started at once, on a display that wlroots picks itself. Started once, from a
// test binary's main before the tests run; DISPLAY names its Xwayland while they run, and the
// compositor and its Xwayland end with the binary.
//
// Sway refuses to run as root: run by root, it runs as the unprivileged uid 65534 in a directory
// of its own, and its Xwayland takes clients of any user (-ac), since the tests' connections
// come from root.
#pragma once

#include <string>

namespace SwaySession {

// Starts the compositor, waits until its Xwayland takes connections and sets DISPLAY. False,
// with the compositor's log on standard error, when it does not get that far.
bool Start();
const std::string& Display();

}  // namespace SwaySession
