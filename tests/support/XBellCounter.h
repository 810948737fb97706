// Counts the bells rung on a test X server (XkbBellNotify), on a connection of its own.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace kit::testing {

class XBellCounter {
public:
	explicit XBellCounter(const std::string& displayName);
	~XBellCounter();

	XBellCounter(const XBellCounter&) = delete;
	XBellCounter& operator=(const XBellCounter&) = delete;

	bool Available() const { return fDisplay != nullptr; }
	// The bells rung since this counter was made, counted once the server has reported every
	// bell rung before the call.
	int Count();

private:
	Display* fDisplay = nullptr;
	int fEventBase = 0;
	int fCount = 0;
};

}  // namespace kit::testing
