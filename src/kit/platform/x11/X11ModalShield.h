// A modal window's hold on the process's other windows (see ModalGate.h for the rule).
//
// While the window is shown, each titled window of the process lies under an input-only window
// of the modal window's own connection: a person's clicks, wheel turns and drags on it reach the
// modal window's thread, which sounds the beep, while the window below (whose thread may be busy
// waiting for the modal window's answer) never sees them. Everything else a person sent to those
// windows meanwhile (keys, a window manager's close request) waits unread on their connections;
// when the modal window goes, the server's time of that moment is recorded, and each window drops
// the input it reads that is not later than it.
#pragma once

#include "X11Connection.h"
#include "X11WindowList.h"

#include <X11/Xlib.h>

#include <memory>
#include <vector>

namespace kit {

class X11ModalShield {
public:
	X11ModalShield(X11Connection& connection, Window window,
		std::shared_ptr<X11WindowList> topLevels);
	~X11ModalShield();

	X11ModalShield(const X11ModalShield&) = delete;
	X11ModalShield& operator=(const X11ModalShield&) = delete;

	// The modal window is shown, or has gone off the screen.
	void Raise();
	void Lower();
	// Whether `event` happened on a shield; it is then handled here.
	bool Handle(const XEvent& event);

private:
	// The server's time now: the time of a property change of the modal window.
	Time ServerTime();

	X11Connection& fConnection;
	Window fWindow;
	std::shared_ptr<X11WindowList> fTopLevels;
	std::vector<Window> fShields;
	bool fRaised = false;
};

// Whether `event` is a person's input (or a close request) that a modal window held back:
// it came no later than the moment the last one went.
bool held_back_by_modal(const X11WindowList& topLevels, const X11Atoms& atoms, const XEvent& event);

}  // namespace kit
