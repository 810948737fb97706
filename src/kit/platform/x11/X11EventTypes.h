// Xlib drops an extension's events until something tells it how to read them. libXrandr does so
// the first time it is used on a connection, at the cost of three round trips (its own query of
// the extension, and the generic event extension's two); a reader that needs no more than an
// event's type can have it without them.
#pragma once

#include <X11/Xlib.h>

namespace kit {

// From now on events of `type` on `display` are queued with their type (and serial and
// display), unless a reader of that type is in place already (libXrandr's, say), which stays.
// A library that sets its reader later takes over.
void keep_events_of_type(Display* display, int type);

}  // namespace kit
