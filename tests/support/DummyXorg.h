// A real Xorg server on the dummy video driver, for a test binary whose tests need a screen that
// really switches modes: started once, from main before the tests run, on a free display it
// picks itself (-displayfd), from a configuration written to a temporary directory; DISPLAY
// names it while the tests run. Xorg may need root; a server that does not start fails the
// binary, with its log.
#pragma once

#include <string>

namespace DummyXorg {

// Starts the server and sets DISPLAY. False, with the server's log on standard error, when it
// does not start. The server is stopped at exit, after the kit's screen driver has closed its
// connection to it.
bool Start();
const std::string& Display();
// Makes the process's screen driver the randr one, and lets it find its guard command among the
// build's binaries (SCANWRIGHT_BIN_DIR) on PATH. Before the first use of the screen.
void UseRandRScreen();

}  // namespace DummyXorg
