/*
 * Turns clicks, drags, text and key combinations into fake XTest events. Clicks and drags are
 * built from single moves, presses and releases, while text and named keys both end in KeySym,
 * which wraps one key stroke in its modifiers. Each of these steps ends with a sync, so the server
 * has processed the input before the next begins; whether the program has handled it is for the
 * caller to wait for.
 */
#include "XTestInput.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>

namespace kit::testing {

XTestInput::XTestInput(Display* display)
	: fDisplay(display)
{
	int eventBase = 0;
	int errorBase = 0;
	int major = 0;
	int minor = 0;
	fAvailable = XTestQueryExtension(fDisplay, &eventBase, &errorBase, &major, &minor) != 0;
}

void XTestInput::MoveTo(int x, int y)
{
	// Screen -1 means the one the pointer is on. The last argument of the XTest calls is a delay
	// in milliseconds, and CurrentTime is 0, so the event happens at once.
	XTestFakeMotionEvent(fDisplay, -1, x, y, CurrentTime);
	Sync();
}

void XTestInput::Press(unsigned int button)
{
	XTestFakeButtonEvent(fDisplay, button, True, CurrentTime);
	Sync();
}

void XTestInput::Release(unsigned int button)
{
	XTestFakeButtonEvent(fDisplay, button, False, CurrentTime);
	Sync();
}

void XTestInput::Click(int x, int y, unsigned int button)
{
	MoveTo(x, y);
	Press(button);
	Release(button);
}

void XTestInput::Drag(int fromX, int fromY, int toX, int toY, int steps)
{
	MoveTo(fromX, fromY);
	Press();
	for (int step = 1; step <= steps; step++) {
		// Multiplying before dividing makes the last step land exactly on the target: 0 to 25 in
		// 10 steps visits 2, 5, 7 and so on up to 25. With `steps` 0 the button is released where
		// it was pressed.
		MoveTo(fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
	}
	Release();
}

void XTestInput::Type(const std::string& text)
{
	for (char c : text) {
		// Printable ASCII characters have keysyms equal to their codes; newline and tab do not and
		// are mapped by hand.
		unsigned long keysym = static_cast<unsigned char>(c);
		if (c == '\n')
			keysym = XK_Return;
		else if (c == '\t')
			keysym = XK_Tab;
		KeyCode code = XKeysymToKeycode(fDisplay, keysym);
		// Characters before the one that fails have already been typed when this throws.
		if (code == 0)
			throw std::invalid_argument("no key types '" + std::string(1, c) + "'");
		// The keysym on the key's second level needs Shift.
		bool shift = XkbKeycodeToKeysym(fDisplay, code, 0, 0) != keysym;
		KeySym(keysym, shift, false, false);
	}
}

void XTestInput::Key(const std::string& combination)
{
	bool shift = false;
	bool control = false;
	bool alt = false;
	std::string rest = combination;
	// A plus at the very end is not taken as a separator. "ctrl+a" sets control and leaves "a";
	// "shift+" stays whole and fails as an unknown key.
	for (size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
		std::string modifier = rest.substr(0, plus);
		if (modifier == "shift")
			shift = true;
		else if (modifier == "ctrl")
			control = true;
		else if (modifier == "alt")
			alt = true;
		else
			throw std::invalid_argument("unknown modifier in \"" + combination + "\"");
		rest = rest.substr(plus + 1);
	}
	unsigned long keysym = XStringToKeysym(rest.c_str());
	if (keysym == NoSymbol)
		throw std::invalid_argument("unknown key in \"" + combination + "\"");
	// Shift comes from the "shift" prefix alone: unlike Type, this does not work out whether the
	// keysym needs it.
	KeySym(keysym, shift, control, alt);
}

void XTestInput::KeySym(unsigned long keysym, bool shift, bool control, bool alt)
{
	KeyCode code = XKeysymToKeycode(fDisplay, keysym);
	// Checked before anything is pressed, so the exception leaves no modifier held down.
	if (code == 0)
		throw std::invalid_argument("no key for keysym " + std::to_string(keysym));
	KeyCode shiftCode = XKeysymToKeycode(fDisplay, XK_Shift_L);
	KeyCode controlCode = XKeysymToKeycode(fDisplay, XK_Control_L);
	KeyCode altCode = XKeysymToKeycode(fDisplay, XK_Alt_L);
	if (shift)
		XTestFakeKeyEvent(fDisplay, shiftCode, True, CurrentTime);
	if (control)
		XTestFakeKeyEvent(fDisplay, controlCode, True, CurrentTime);
	if (alt)
		XTestFakeKeyEvent(fDisplay, altCode, True, CurrentTime);
	XTestFakeKeyEvent(fDisplay, code, True, CurrentTime);
	XTestFakeKeyEvent(fDisplay, code, False, CurrentTime);
	// Modifiers go up in the reverse of the order they went down, after the key itself, so the key
	// is pressed and released with all of them held.
	if (alt)
		XTestFakeKeyEvent(fDisplay, altCode, False, CurrentTime);
	if (control)
		XTestFakeKeyEvent(fDisplay, controlCode, False, CurrentTime);
	if (shift)
		XTestFakeKeyEvent(fDisplay, shiftCode, False, CurrentTime);
	Sync();
}

void XTestInput::Sync()
{
	// False keeps events that have arrived in the queue for the test to read.
	XSync(fDisplay, False);
}

}  // namespace kit::testing
