// One window's side of the X selections: as owner it answers other clients' requests for the
// text it offers (TARGETS, UTF8_STRING, STRING); as requestor it converts a selection to text and
// reports the answer when the owner has delivered it, in one property or in increments (INCR),
// up to kMaxPastedText bytes.
#pragma once

#include "X11Connection.h"

#include <DisplayBackend.h>

#include <string>

namespace kit {

// A paste is text for a field: more than this is refused as no text.
inline constexpr size_t kMaxPastedText = 1024 * 1024;

class X11Selections {
public:
	X11Selections(X11Connection& connection, Window window);

	// Takes ownership of `which` at `time` (a server timestamp of the event that caused it, or
	// CurrentTime) with `text` to offer. False when the server did not make this window the
	// owner.
	bool Own(Selection which, const std::string& text, Time time);
	// Asks the owner of `which` for its text; the answer reaches the sink in HandleEvent.
	void Request(Selection which, Time time);

	// Handles SelectionRequest, SelectionClear, SelectionNotify and the PropertyNotify of an
	// incremental transfer; false for any other event.
	bool HandleEvent(const XEvent& event, BackendEventSink& sink);

private:
	enum class Transfer { kNone, kReceiving, kDraining };

	struct Slot {
		bool owned = false;
		std::string text;
		// The target of the conversion asked for and not yet answered, or None.
		Atom pendingTarget = None;
		Time requestTime = CurrentTime;
		// An incremental transfer under way: its chunks arrive in `property` on our window.
		// kDraining once it was refused for its size: its chunks are deleted unread until the
		// owner's last one, so that the owner finishes.
		Transfer transfer = Transfer::kNone;
		Atom property = None;
		// The type of its chunks (UTF8_STRING or STRING), from the first one.
		Atom type = None;
		std::string received;
	};

	Atom SelectionAtom(Selection which) const;
	Slot* SlotFor(Atom selection, Selection* which);
	void Answer(const XSelectionRequestEvent& request);
	void Receive(const XSelectionEvent& notify, BackendEventSink& sink);
	void ReceiveChunk(const XPropertyEvent& change, BackendEventSink& sink);
	// Answers the paste of `which`: the text in `data` converted from `type` (UTF8_STRING or
	// STRING), or no text.
	void Deliver(Selection which, bool found, Atom type, const std::string& data,
		BackendEventSink& sink);

	X11Connection& fConnection;
	Window fWindow = None;
	Slot fSlots[2];
};

}  // namespace kit
