// Turns a person's X input events into the kit's input messages (the layout is described in
// DisplayBackend.h): pointer positions, buttons and clicks, keys through the keyboard mapping,
// and the modifier keys as the kit names them.
#pragma once

#include <Message.h>

#include <X11/Xlib.h>

namespace kit {

class X11Input {
public:
	explicit X11Input(Display* display);

	// Fills `message` from a ButtonPress, ButtonRelease, MotionNotify, EnterNotify, LeaveNotify
	// or KeyPress event; false when the event carries nothing for the kit (a modifier key on
	// its own, a button the kit has no name for, a crossing caused by a grab).
	bool Translate(const XEvent& event, BMessage* message);
	// The keyboard mapping changed (MappingNotify): reread it.
	void MappingChanged(XMappingEvent& event);

	// The kit's modifier bits for an X event's state, by the modifier mapping read at the first
	// event Translate was given.
	uint32 Modifiers(unsigned int state) const;
	// The keysym that a KeyPress types, with Shift and Caps Lock applied.
	static KeySym LookUp(const XKeyEvent& event);

private:
	bool TranslateButton(const XButtonEvent& event, BMessage* message);
	bool TranslateKey(const XKeyEvent& event, BMessage* message);
	void ReadModifierMapping();

	Display* fDisplay = nullptr;
	bool fMappingRead = false;
	// The X modifier masks (Mod1Mask ...) that hold Alt and the logo keys on this keyboard.
	unsigned int fAltMask = Mod1Mask;
	unsigned int fSuperMask = Mod4Mask;
	// For counting clicks: the last press, where and when it happened.
	unsigned int fLastButton = 0;
	Time fLastPressTime = 0;
	int fLastPressX = 0;
	int fLastPressY = 0;
	int32 fClicks = 0;
};

}  // namespace kit
