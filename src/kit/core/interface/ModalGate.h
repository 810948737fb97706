// Kit-internal: while a modal window of modal-all or modal-app feel is shown, the process's other
// windows take no input from a person, and none of it takes effect once the window has gone.
//
// An era begins each time such a window is shown. Input is stamped with the era in which it
// reached its window, and so is a button's invocation with the era of the input that pressed it.
// Any other window handles a stamped message only when no such window is up and the era has not
// changed since the stamp: input that arrived during the modal window, or waited in a queue while
// it was up (a second click on a button whose first click shows one), is dropped. Messages that
// report a change already made (a text field's or a slider's modification, a radio button's
// choice) are not stamped: the window must still learn what its views show. Redraws are not
// input and are never held back.
//
// Any thread.
#pragma once

#include <Message.h>
#include <SupportDefs.h>

namespace kit {

struct MessageStamp {
	static uint64 Era(const BMessage& message) { return message.fModalEra; }
	static void Stamp(BMessage& message, uint64 era) { message.fModalEra = era; }
};

class ModalGate {
public:
	// The era now; never 0.
	static uint64 Era();
	// Whether such a window is shown.
	static bool Up();
	// Such a window was shown, or has gone (hidden or deleted).
	static void Opened();
	static void Closed();
	// Whether a window that does not hold the others back may handle `message` now.
	static bool Admits(const BMessage& message);
	// Stamps `message` as a person's input arriving now.
	static void StampInput(BMessage& message) { MessageStamp::Stamp(message, Era()); }
};

}  // namespace kit
