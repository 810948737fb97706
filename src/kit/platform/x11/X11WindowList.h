// The titled windows of the process that exist, oldest first, so that a modal dialog can be
// made transient for the newest, and the moment the last window that held them back went
// (X11ModalShield.h). Shared by the backend and its windows: a window that is
// destroyed after the backend (its thread still ending while the process exits) still finds it.
#pragma once

#include <SupportDefs.h>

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
	std::vector<Window> All() const;

	// A window that held the others back went off the screen at server time `time`.
	void ModalEnded(Time time);
	// Whether input of server time `time` came while such a window was up, or before one
	// and was left waiting through it: no later than the moment the last one went.
	bool HeldBack(Time time) const;

private:
	mutable std::mutex fMutex;
	std::vector<Window> fWindows;
	bool fModalEnded = false;
	Time fModalEnd = CurrentTime;
	// When it went, by this machine's clock (system_time).
	bigtime_t fModalEndedAt = 0;
};

}  // namespace kit
