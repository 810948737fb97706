#include "X11Input.h"

#include <AppDefs.h>
#include <DisplayBackend.h>
#include <InterfaceDefs.h>

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <string>

namespace kit {
namespace {

// Two presses of the same button count as one double click when they come this close in time
// (milliseconds, X server time) and place (pixels in either direction).
constexpr Time kMultiClickTime = 500;
constexpr int kMultiClickDistance = 4;

struct SpecialKey {
	KeySym keysym;
	uint8 code;
};

// Keys that type no character: the kit knows them by a control code.
constexpr SpecialKey kSpecialKeys[] = {
	{XK_BackSpace, B_BACKSPACE},
	{XK_Tab, B_TAB},
	{XK_ISO_Left_Tab, B_TAB},
	{XK_KP_Tab, B_TAB},
	{XK_Return, B_RETURN},
	{XK_KP_Enter, B_ENTER},
	{XK_Escape, B_ESCAPE},
	{XK_Left, B_LEFT_ARROW},
	{XK_KP_Left, B_LEFT_ARROW},
	{XK_Right, B_RIGHT_ARROW},
	{XK_KP_Right, B_RIGHT_ARROW},
	{XK_Up, B_UP_ARROW},
	{XK_KP_Up, B_UP_ARROW},
	{XK_Down, B_DOWN_ARROW},
	{XK_KP_Down, B_DOWN_ARROW},
	{XK_Insert, B_INSERT},
	{XK_KP_Insert, B_INSERT},
	{XK_Delete, B_DELETE},
	{XK_KP_Delete, B_DELETE},
	{XK_Home, B_HOME},
	{XK_KP_Home, B_HOME},
	{XK_End, B_END},
	{XK_KP_End, B_END},
	{XK_Prior, B_PAGE_UP},
	{XK_KP_Prior, B_PAGE_UP},
	{XK_Next, B_PAGE_DOWN},
	{XK_KP_Next, B_PAGE_DOWN},
};

// The character a keysym types, or 0. Keypad keys type their ASCII character; the Unicode
// keysyms (0x01000000 + code point) and Latin-1 keysyms (the code point itself) type theirs.
uint32 CodePoint(KeySym keysym)
{
	if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
		return '0' + static_cast<uint32>(keysym - XK_KP_0);
	switch (keysym) {
		case XK_KP_Space:
			return ' ';
		case XK_KP_Decimal:
			return '.';
		case XK_KP_Separator:
			return ',';
		case XK_KP_Add:
			return '+';
		case XK_KP_Subtract:
			return '-';
		case XK_KP_Multiply:
			return '*';
		case XK_KP_Divide:
			return '/';
		case XK_KP_Equal:
			return '=';
		default:
			break;
	}
	if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
		return static_cast<uint32>(keysym);
	if ((keysym & 0xff000000) == 0x01000000) {
		uint32 code = static_cast<uint32>(keysym & 0x00ffffff);
		bool valid = code <= 0x10ffff && (code < 0xd800 || code > 0xdfff) && code >= 0x20;
		return valid ? code : 0;
	}
	return 0;
}

std::string Utf8(uint32 code)
{
	std::string text;
	if (code < 0x80) {
		text += static_cast<char>(code);
	} else if (code < 0x800) {
		text += static_cast<char>(0xc0 | code >> 6);
		text += static_cast<char>(0x80 | (code & 0x3f));
	} else if (code < 0x10000) {
		text += static_cast<char>(0xe0 | code >> 12);
		text += static_cast<char>(0x80 | (code >> 6 & 0x3f));
		text += static_cast<char>(0x80 | (code & 0x3f));
	} else {
		text += static_cast<char>(0xf0 | code >> 18);
		text += static_cast<char>(0x80 | (code >> 12 & 0x3f));
		text += static_cast<char>(0x80 | (code >> 6 & 0x3f));
		text += static_cast<char>(0x80 | (code & 0x3f));
	}
	return text;
}

uint32 KitButton(unsigned int button)
{
	switch (button) {
		case Button1:
			return B_PRIMARY_MOUSE_BUTTON;
		case Button2:
			return B_TERTIARY_MOUSE_BUTTON;
		case Button3:
			return B_SECONDARY_MOUSE_BUTTON;
		default:
			return 0;
	}
}

uint32 HeldButtons(unsigned int state)
{
	uint32 buttons = 0;
	if ((state & Button1Mask) != 0)
		buttons |= B_PRIMARY_MOUSE_BUTTON;
	if ((state & Button2Mask) != 0)
		buttons |= B_TERTIARY_MOUSE_BUTTON;
	if ((state & Button3Mask) != 0)
		buttons |= B_SECONDARY_MOUSE_BUTTON;
	return buttons;
}

// The wheel turns as presses of buttons 4 (away from the person) and 5 (towards).
constexpr unsigned int kWheelAway = 4;
constexpr unsigned int kWheelTowards = 5;

}  // namespace

X11Input::X11Input(Display* display)
	: fDisplay(display)
{
}

bool X11Input::Translate(const XEvent& event, BMessage* message)
{
	// Read at the first event rather than with the window: two round trips (one for the whole
	// keyboard map) that a window shown to ask a question would otherwise wait for.
	if (!fMappingRead)
		ReadModifierMapping();
	switch (event.type) {
		case ButtonPress:
		case ButtonRelease:
			return TranslateButton(event.xbutton, message);
		case MotionNotify:
			*message = BMessage(B_MOUSE_MOVED);
			message->AddPoint("where", BPoint(event.xmotion.x, event.xmotion.y));
			message->AddInt32("buttons", static_cast<int32>(HeldButtons(event.xmotion.state)));
			message->AddInt32("modifiers", static_cast<int32>(Modifiers(event.xmotion.state)));
			return true;
		case EnterNotify:
		case LeaveNotify:
			// A crossing that a grab causes is no movement of the pointer.
			if (event.xcrossing.mode != NotifyNormal)
				return false;
			*message = BMessage(B_MOUSE_MOVED);
			message->AddPoint("where", BPoint(event.xcrossing.x, event.xcrossing.y));
			message->AddInt32("buttons", static_cast<int32>(HeldButtons(event.xcrossing.state)));
			message->AddInt32("modifiers", static_cast<int32>(Modifiers(event.xcrossing.state)));
			return true;
		case KeyPress:
			return TranslateKey(event.xkey, message);
		default:
			return false;
	}
}

bool X11Input::TranslateButton(const XButtonEvent& event, BMessage* message)
{
	BPoint where(event.x, event.y);
	int32 modifiers = static_cast<int32>(Modifiers(event.state));
	if (event.button == kWheelAway || event.button == kWheelTowards) {
		if (event.type != ButtonPress)
			return false;
		*message = BMessage(B_MOUSE_WHEEL_CHANGED);
		message->AddPoint("where", where);
		message->AddFloat("be:wheel_delta_y", event.button == kWheelTowards ? 1.0f : -1.0f);
		message->AddInt32("modifiers", modifiers);
		return true;
	}
	uint32 button = KitButton(event.button);
	if (button == 0)
		return false;
	// The event's state holds the buttons as they were before this press or release.
	uint32 held = HeldButtons(event.state);
	if (event.type == ButtonPress) {
		bool again = event.button == fLastButton && event.time - fLastPressTime <= kMultiClickTime
			&& std::abs(event.x_root - fLastPressX) <= kMultiClickDistance
			&& std::abs(event.y_root - fLastPressY) <= kMultiClickDistance;
		fClicks = again ? fClicks + 1 : 1;
		fLastButton = event.button;
		fLastPressTime = event.time;
		fLastPressX = event.x_root;
		fLastPressY = event.y_root;
		*message = BMessage(B_MOUSE_DOWN);
		message->AddPoint("where", where);
		message->AddInt32("buttons", static_cast<int32>(held | button));
		message->AddInt32("modifiers", modifiers);
		message->AddInt32("clicks", fClicks);
	} else {
		*message = BMessage(B_MOUSE_UP);
		message->AddPoint("where", where);
		message->AddInt32("buttons", static_cast<int32>(held & ~button));
		message->AddInt32("modifiers", modifiers);
	}
	return true;
}

bool X11Input::TranslateKey(const XKeyEvent& event, BMessage* message)
{
	KeySym keysym = LookUp(event);
	std::string bytes;
	uint8 code = 0;
	for (const SpecialKey& key : kSpecialKeys) {
		if (key.keysym == keysym) {
			code = key.code;
			bytes = std::string(1, static_cast<char>(code));
			break;
		}
	}
	// Function keys say which they are in "key"; every other key gives its X key code there.
	int32 key = static_cast<int32>(event.keycode);
	if (bytes.empty() && ((keysym >= XK_F1 && keysym <= XK_F35) || keysym == XK_Menu)) {
		code = B_FUNCTION_KEY;
		bytes = std::string(1, static_cast<char>(code));
		if (keysym == XK_Menu)
			key = B_CONTEXT_MENU_KEY;
		else if (keysym <= XK_F12)
			key = B_F1_KEY + static_cast<int32>(keysym - XK_F1);
	}
	if (bytes.empty()) {
		uint32 character = CodePoint(keysym);
		if (character == 0)
			return false;
		bytes = Utf8(character);
		code = static_cast<uint8>(bytes[0]);
	}
	*message = BMessage(B_KEY_DOWN);
	message->AddInt32("byte", code);
	message->AddString("bytes", bytes);
	message->AddInt32("key", key);
	message->AddInt32("modifiers", static_cast<int32>(Modifiers(event.state)));
	return true;
}

KeySym X11Input::LookUp(const XKeyEvent& event)
{
	XKeyEvent copy = event;
	char buffer[16];
	KeySym keysym = NoSymbol;
	XLookupString(&copy, buffer, sizeof buffer, &keysym, nullptr);
	return keysym;
}

uint32 X11Input::Modifiers(unsigned int state) const
{
	uint32 modifiers = 0;
	if ((state & ShiftMask) != 0)
		modifiers |= B_SHIFT_KEY;
	if ((state & ControlMask) != 0)
		modifiers |= B_CONTROL_KEY;
	if ((state & fAltMask) != 0)
		modifiers |= B_COMMAND_KEY;
	if ((state & LockMask) != 0)
		modifiers |= B_CAPS_LOCK;
	if ((state & fSuperMask) != 0)
		modifiers |= B_OPTION_KEY;
	return modifiers;
}

void X11Input::MappingChanged(XMappingEvent& event)
{
	XRefreshKeyboardMapping(&event);
	if (fMappingRead && (event.request == MappingModifier || event.request == MappingKeyboard))
		ReadModifierMapping();
}

void X11Input::ReadModifierMapping()
{
	fMappingRead = true;
	XModifierKeymap* map = XGetModifierMapping(fDisplay);
	if (map == nullptr)
		return;
	unsigned int alt = 0;
	unsigned int super = 0;
	// Rows 0 to 2 are Shift, Lock and Control; rows 3 to 7 are Mod1 to Mod5.
	for (int row = 3; row < 8; row++) {
		for (int column = 0; column < map->max_keypermod; column++) {
			KeyCode code = map->modifiermap[row * map->max_keypermod + column];
			if (code == 0)
				continue;
			KeySym keysym = XkbKeycodeToKeysym(fDisplay, code, 0, 0);
			if (keysym == XK_Alt_L || keysym == XK_Alt_R || keysym == XK_Meta_L
				|| keysym == XK_Meta_R)
				alt |= 1u << row;
			if (keysym == XK_Super_L || keysym == XK_Super_R)
				super |= 1u << row;
		}
	}
	XFreeModifiermap(map);
	fAltMask = alt != 0 ? alt : Mod1Mask;
	fSuperMask = super != 0 ? super : Mod4Mask;
}

}  // namespace kit
