// The atoms the X11 backend uses, interned in one round trip per connection.
#pragma once

#include <X11/Xlib.h>

namespace kit {

struct X11Atoms {
	// Fills every field from `display`.
	void Load(Display* display);

	Atom wmProtocols = None;
	Atom wmDeleteWindow = None;
	Atom wmTakeFocus = None;
	// Set by XSetWMProperties, which interns it itself: interned here with the rest, it is in
	// Xlib's cache by then, and the window's properties cost no round trip of their own.
	Atom wmLocaleName = None;
	Atom netWmName = None;
	Atom netWmPid = None;
	Atom netWmWindowType = None;
	Atom netWmWindowTypeNormal = None;
	Atom netWmWindowTypeDialog = None;
	Atom netWmWindowTypePopupMenu = None;
	Atom netWmState = None;
	Atom netWmStateModal = None;
	Atom netActiveWindow = None;
	Atom netSupportingWmCheck = None;
	Atom netFrameExtents = None;
	Atom netRequestFrameExtents = None;
	Atom motifWmHints = None;
	Atom utf8String = None;
	Atom clipboard = None;
	Atom targets = None;
	Atom incr = None;
	// The test barrier: see X11Ping.h.
	Atom ping = None;
	Atom pingAnswer = None;
	// Changed to learn the server's time.
	Atom timestamp = None;
};

}  // namespace kit
