// A test's own client of a test X server: finds the program's windows from outside, reads what a
// person (or the window manager) could see of them, and waits until a window has handled what was
// sent to it (the ping barrier of display/x11/X11Ping.h).
#pragma once

#include <Rect.h>

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kit {
class X11Connection;
}

namespace kit::testing {

// How long a test waits for the program before it fails: long enough for a loaded machine
// under a sanitizer, short enough that a hang fails instead of blocking the suite.
constexpr int kXWaitTimeoutMs = 20000;

class XClient {
public:
	explicit XClient(const std::string& displayName);
	~XClient();

	bool Connected() const { return fConnection != nullptr; }
	const std::string& Error() const { return fError; }
	Display* Get() const;
	Window Root() const;

	// The mapped top-level window titled `title` whose _NET_WM_PID is `pid` (any pid for 0), or
	// None. Wait... polls until one appears or the timeout passes.
	Window FindWindow(const std::string& title, pid_t pid = 0) const;
	Window WaitForWindow(const std::string& title, pid_t pid = 0,
		int timeoutMs = kXWaitTimeoutMs) const;
	// The mapped override-redirect windows (open menus) of `pid`, topmost last.
	std::vector<Window> PopUps(pid_t pid) const;
	Window WaitForPopUp(pid_t pid, int timeoutMs = kXWaitTimeoutMs) const;
	// Polls until `window` is viewable, or no longer viewable (unmapped or destroyed).
	bool WaitUntilMapped(Window window, int timeoutMs = kXWaitTimeoutMs) const;
	bool WaitUntilGone(Window window, int timeoutMs = kXWaitTimeoutMs) const;

	// Sends `window` a ping and waits for its answer: true once the window has handled every
	// event and message that came before, false on timeout or when the window went away.
	bool Ping(Window window, int timeoutMs = kXWaitTimeoutMs);
	// Waits until the window manager, when one runs, has handled everything the server sent it
	// before now: true at once without one (or with one that cannot be asked), false on
	// timeout. A click-to-focus window manager
	// holds each click on a window it manages (its passive grab freezes the pointer) until it
	// has handled the press and lets it through; a ping to the window does not wait for that.
	bool SyncWithWindowManager(int timeoutMs = kXWaitTimeoutMs);

	bool IsMapped(Window window) const;
	// The window's inside (without any border) in root coordinates, inclusive.
	BRect Frame(Window window) const;
	// WM_NAME, WM_CLASS (instance, class), WM_TRANSIENT_FOR, and a format-32 property's items
	// whatever its type.
	std::string Title(Window window) const;
	std::pair<std::string, std::string> Class(Window window) const;
	Window TransientFor(Window window) const;
	std::vector<long> Property32(Window window, const char* name) const;
	std::vector<std::string> AtomProperty(Window window, const char* name) const;
	// The window that has the keyboard focus (None, PointerRoot as X reports them).
	Window Focus() const;
	// The server's time now, as an event sent now would carry it.
	Time ServerTime();
	// The mapped top-level windows (a window manager's frames among them) from bottom to top, as
	// the server stacks them.
	std::vector<Window> Stacking() const;

private:
	// Sends the next ping; false when the window is gone.
	bool SendPing(Window window);

	std::unique_ptr<X11Connection> fConnection;
	std::string fError;
	unsigned long fNextPing = 1;
};

}  // namespace kit::testing
