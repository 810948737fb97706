// The titled windows of the process that exist, oldest first, so that a modal dialog can be
// made transient for the newest. Shared by the backend and its windows: a window that is
// destroyed after the backend (its thread still ending while the process exits) still finds it.
#pragma once

#include <X11/Xlib.h>

#include <mutex>
#include <vector>

namespace kit {

class X11WindowList {
public:
	// Any thread.
	void Add(Window window);
	void Remove(Window window);
	// None when there is no titled window.
	Window Newest() const;

private:
	mutable std::mutex fMutex;
	std::vector<Window> fWindows;
};

}  // namespace kit
