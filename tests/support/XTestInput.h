// Real input for a test X server through the XTest extension: the server treats it as a person's
// mouse and keyboard, so it reaches whichever window a person's input would reach.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace kit::testing {

class XTestInput {
public:
	// `display` is the test's own connection (XClient::Get); it must outlive this object.
	explicit XTestInput(Display* display);

	// Whether the server offers XTest.
	bool Available() const { return fAvailable; }

	// Positions are in root coordinates. Every call waits until the server has taken the input.
	void MoveTo(int x, int y);
	void Press(unsigned int button = Button1);
	void Release(unsigned int button = Button1);
	void Click(int x, int y, unsigned int button = Button1);
	// Press at the start, move there in `steps` even steps, release at the end.
	void Drag(int fromX, int fromY, int toX, int toY, int steps = 10);

	// Types printable ASCII text key by key, with Shift where the keyboard needs it.
	void Type(const std::string& text);
	// A key with modifiers, named as "Return", "Tab", "shift+Tab", "ctrl+a", "alt+w", "Escape",
	// "Down" (X keysym names, joined by '+' to any of shift, ctrl, alt).
	void Key(const std::string& combination);

private:
	void KeySym(unsigned long keysym, bool shift, bool control, bool alt);
	void Sync();

	Display* fDisplay = nullptr;
	bool fAvailable = false;
};

}  // namespace kit::testing
