// A connection to the X server, and the one place where the kit's use of Xlib is set up. Every
// window thread opens its own, so that no two threads read events from the same connection and an
// X error reaches the thread that caused it; the screen driver, its guard and the kit's commands
// open theirs the same way.
//
// Losing the server follows one rule: the process says so in one line on standard error and
// ends, since nothing it shows or sets means anything any more. The trial guard, which must put
// the previous mode back whatever became of the connection it watched with, makes its restore on
// a connection it opens for it.
#pragma once

#include "X11Atoms.h"

#include <Rect.h>

#include <X11/Xlib.h>

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace kit {

class X11Connection {
public:
	// Whether the connection reads keys. One that does not opens without the keyboard
	// extension, which takes two round trips at the open, but waits while any other connection
	// of the process opens (Xlib's switch for it is process-wide).
	enum class Keyboard {
		kRead,
		kNotRead,
	};

	// Opens the display `name` (null: $DISPLAY). Returns null and says why in `error` when the
	// display cannot be opened.
	static std::unique_ptr<X11Connection> Open(const char* name, std::string* error,
		Keyboard keyboard = Keyboard::kRead);
	~X11Connection();

	X11Connection(const X11Connection&) = delete;
	X11Connection& operator=(const X11Connection&) = delete;

	// Readies Xlib for the kit, once per process and before any other Xlib call: XInitThreads,
	// SIGPIPE ignored, and the kit's error handler in place of Xlib's, which ends the process on
	// any error: an X error then goes to the X11ErrorTrap that waits for it, or is reported in
	// one line. Open calls it; a client of the server that opens its display itself (a test's)
	// calls it first.
	static void PrepareXlib();

	Display* Get() const { return fDisplay; }
	int Fd() const { return ConnectionNumber(fDisplay); }
	Window Root() const { return DefaultRootWindow(fDisplay); }
	// The display name the connection was opened on (":1"), to hand to another process.
	const std::string& Name() const { return fName; }
	// The atoms the windows use, interned in one round trip at the first call.
	const X11Atoms& Atoms() const;
	// Interns every name of `atoms` in one round trip, setting the atom beside it.
	void Intern(std::initializer_list<std::pair<const char*, Atom*>> atoms);

	// Whether an EWMH window manager runs on the screen now (it may come and go).
	bool HasWindowManager() const;
	// The screen's area, inclusive, as it is now (a mode switch may change it).
	BRect ScreenFrame() const;

private:
	explicit X11Connection(Display* display);

	Display* fDisplay = nullptr;
	std::string fName;
	mutable std::once_flag fAtomsLoaded;
	mutable X11Atoms fAtoms;
};

}  // namespace kit
