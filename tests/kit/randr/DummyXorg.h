// A real Xorg server on the dummy video driver for the tests of this binary: started once, on a
// free display it picks itself (-displayfd), from a configuration written to a temporary
// directory; DISPLAY names it while the tests run.
#pragma once

#include <string>

namespace DummyXorg {

// Starts the server and sets DISPLAY. False, with the server's log on standard error, when it
// does not start. The server is stopped at exit, after the kit's screen driver has closed its
// connection to it.
bool Start();
const std::string& Display();

}  // namespace DummyXorg
