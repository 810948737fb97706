// A connection of our own to an X server, for the screen services: its errors are trapped
// (XErrorTrap), and its loss leaves the process running with every later call failing.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <utility>

namespace kit {

class XConnection {
public:
	// Opens `displayName`, or $DISPLAY when it is null. Check IsOpen.
	explicit XConnection(const char* displayName = nullptr);
	~XConnection();

	XConnection(const XConnection&) = delete;
	XConnection& operator=(const XConnection&) = delete;

	// Open and not lost.
	bool IsOpen() const { return fDisplay != nullptr && !fLost.load(); }
	Display* XDisplay() const { return fDisplay; }
	Window Root() const { return fRoot; }
	// The display name the connection was opened on (":1"), to hand to another process.
	const std::string& Name() const { return fName; }
	// Interns every name of `atoms` in one round trip, setting the atom beside it (None when
	// the connection is not open).
	void Intern(std::initializer_list<std::pair<const char*, Atom*>> atoms);

private:
	static void Lost(Display* display, void* connection);

	Display* fDisplay = nullptr;
	Window fRoot = None;
	std::string fName;
	std::atomic<bool> fLost = false;
};

}  // namespace kit
