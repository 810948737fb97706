// The desktop's clipboard, for text: the selection that Copy fills and Paste reads, shared with
// every other program. Setting it is immediate; reading asks the program that holds it, so the
// text comes later, in a message to the window that asked.
#pragma once

#include <SupportDefs.h>

class BWindow;

class BClipboard {
public:
	// "system" is the desktop's clipboard, the only one there is.
	explicit BClipboard(const char* name = "system");

	// Offers `text` (UTF-8) as the clipboard's text, through `window`, which holds it from now on.
	void SetText(BWindow* window, const char* text);
	// Asks for the clipboard's text: `window` is sent a message with the code `what`, its bool
	// "found" false when nobody holds text, its string "text" the text. A request still waiting
	// is replaced by a later one of the same window, also by a paste into a text field.
	void RequestText(BWindow* window, uint32 what);
};
