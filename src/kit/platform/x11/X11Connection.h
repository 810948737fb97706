// One thread's connection to the X server. Every window thread opens its own, so that no two
// threads read events from the same connection and an X error reaches the thread that caused it.
#pragma once

#include "X11Atoms.h"

#include <Rect.h>

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace kit {

class X11Connection {
public:
	// Opens the display `name` (null: $DISPLAY). Returns null and says why in `error` when the
	// display cannot be opened.
	static std::unique_ptr<X11Connection> Open(const char* name, std::string* error);
	~X11Connection();

	X11Connection(const X11Connection&) = delete;
	X11Connection& operator=(const X11Connection&) = delete;

	// Readies Xlib for the kit, once per process and before any other Xlib call: XInitThreads,
	// SIGPIPE ignored, and the kit's error handlers in place of Xlib's, which end the process on
	// any error. An
	// X error then goes to the X11ErrorTrap that waits for it, or is reported in one line; a lost
	// connection ends the program with one line on standard error. Open calls it; anything else
	// in the kit that talks to the X server calls it before its first XOpenDisplay.
	static void PrepareXlib();

	Display* Get() const { return fDisplay; }
	int Fd() const { return ConnectionNumber(fDisplay); }
	Window Root() const { return DefaultRootWindow(fDisplay); }
	const X11Atoms& Atoms() const { return fAtoms; }

	// Whether an EWMH window manager runs on the screen now (it may come and go).
	bool HasWindowManager() const;
	// The screen's area, inclusive, as it is now (a mode switch may change it).
	BRect ScreenFrame() const;

private:
	explicit X11Connection(Display* display);

	Display* fDisplay = nullptr;
	X11Atoms fAtoms;
};

}  // namespace kit
