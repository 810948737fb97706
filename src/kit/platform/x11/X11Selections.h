// One window's side of the X selections: as owner it answers other clients' requests for the
// text it offers (TARGETS, UTF8_STRING, STRING); as requestor it converts a selection to text and
// reports the answer when the owner has delivered it.
#pragma once

#include "X11Connection.h"

#include <DisplayBackend.h>

#include <string>

namespace kit {

class X11Selections {
public:
	X11Selections(X11Connection& connection, Window window);

	// Takes ownership of `which` at `time` (a server timestamp of the event that caused it, or
	// CurrentTime) with `text` to offer. False when the server did not make this window the
	// owner.
	bool Own(Selection which, const std::string& text, Time time);
	// Asks the owner of `which` for its text; the answer reaches the sink in HandleEvent.
	void Request(Selection which, Time time);

	// Handles SelectionRequest, SelectionClear and SelectionNotify; false for any other event.
	bool HandleEvent(const XEvent& event, BackendEventSink& sink);

private:
	struct Slot {
		bool owned = false;
		std::string text;
		// The target of the conversion asked for and not yet answered, or None.
		Atom pendingTarget = None;
		Time requestTime = CurrentTime;
	};

	Atom SelectionAtom(Selection which) const;
	Slot* SlotFor(Atom selection, Selection* which);
	void Answer(const XSelectionRequestEvent& request);
	void Receive(const XSelectionEvent& notify, BackendEventSink& sink);

	X11Connection& fConnection;
	Window fWindow = None;
	Slot fSlots[2];
};

}  // namespace kit
