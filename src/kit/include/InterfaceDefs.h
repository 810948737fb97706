// Constants and free functions of the interface kit.
#pragma once

#include <GraphicsDefs.h>
#include <SupportDefs.h>

// Resizing modes of views.
enum : uint32 {
	B_FOLLOW_NONE = 0,
	B_FOLLOW_LEFT = 0x0001,
	B_FOLLOW_RIGHT = 0x0002,
	B_FOLLOW_LEFT_RIGHT = 0x0003,
	B_FOLLOW_H_CENTER = 0x0004,
	B_FOLLOW_TOP = 0x0010,
	B_FOLLOW_BOTTOM = 0x0020,
	B_FOLLOW_TOP_BOTTOM = 0x0030,
	B_FOLLOW_V_CENTER = 0x0040,
	B_FOLLOW_ALL = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM,
	B_FOLLOW_ALL_SIDES = B_FOLLOW_ALL,
};

// View flags.
enum : uint32 {
	B_FULL_UPDATE_ON_RESIZE = 1u << 31,
	B_WILL_DRAW = 1u << 29,
	B_PULSE_NEEDED = 1u << 28,
	B_NAVIGABLE_JUMP = 1u << 27,
	B_FRAME_EVENTS = 1u << 26,
	B_NAVIGABLE = 1u << 25,
};

// Border styles of boxes.
enum border_style {
	B_PLAIN_BORDER,
	B_FANCY_BORDER,
	B_NO_BORDER,
};

// Colours of the user interface.
enum color_which {
	B_PANEL_BACKGROUND_COLOR = 1,
	B_MENU_BACKGROUND_COLOR = 2,
	B_MENU_SELECTION_BACKGROUND_COLOR = 6,
	B_MENU_ITEM_TEXT_COLOR = 7,
	B_MENU_SELECTED_ITEM_TEXT_COLOR = 8,
	B_KEYBOARD_NAVIGATION_COLOR = 13,
	B_PANEL_TEXT_COLOR = 10,
	B_DOCUMENT_BACKGROUND_COLOR = 11,
	B_DOCUMENT_TEXT_COLOR = 12,
	B_CONTROL_TEXT_COLOR = 14,
	B_CONTROL_BACKGROUND_COLOR = 15,
	B_CONTROL_BORDER_COLOR = 16,
	B_CONTROL_HIGHLIGHT_COLOR = 17,
	B_SHINE_COLOR = 20,
	B_SHADOW_COLOR = 21,
};

rgb_color ui_color(color_which which);
// Sounds the system beep (X11: XBell; headless: counted, see kit::testing::BeepCount).
void beep();

// Key codes in the "byte" field of B_KEY_DOWN.
enum : uint8 {
	B_BACKSPACE = 0x08,
	B_RETURN = 0x0a,
	B_ENTER = 0x0a,
	B_SPACE = 0x20,
	B_TAB = 0x09,
	B_ESCAPE = 0x1b,
	B_LEFT_ARROW = 0x1c,
	B_RIGHT_ARROW = 0x1d,
	B_UP_ARROW = 0x1e,
	B_DOWN_ARROW = 0x1f,
	B_INSERT = 0x05,
	B_DELETE = 0x7f,
	B_HOME = 0x01,
	B_END = 0x04,
	B_PAGE_UP = 0x0b,
	B_PAGE_DOWN = 0x0c,
	B_FUNCTION_KEY = 0x10,
};

// Which key a B_KEY_DOWN with B_FUNCTION_KEY in "byte" is, in its "key" field: F1 to F12, and
// the Menu key of PC keyboards (which asks for the focused view's context menu).
enum : int32 {
	B_F1_KEY = 0x02,
	B_F2_KEY,
	B_F3_KEY,
	B_F4_KEY,
	B_F5_KEY,
	B_F6_KEY,
	B_F7_KEY,
	B_F8_KEY,
	B_F9_KEY,
	B_F10_KEY,
	B_F11_KEY,
	B_F12_KEY,
	B_CONTEXT_MENU_KEY = 0x68,
};

// Modifier bits in the "modifiers" field of input messages.
enum : uint32 {
	B_SHIFT_KEY = 0x00000001,
	B_COMMAND_KEY = 0x00000002,  // Alt on a PC keyboard
	B_CONTROL_KEY = 0x00000004,
	B_CAPS_LOCK = 0x00000008,
	B_OPTION_KEY = 0x00000040,
	B_MENU_KEY = 0x00000080,
};

// Mouse buttons in the "buttons" field of mouse messages.
enum : uint32 {
	B_PRIMARY_MOUSE_BUTTON = 0x01,
	B_SECONDARY_MOUSE_BUTTON = 0x02,
	B_TERTIARY_MOUSE_BUTTON = 0x04,
};

// Transit codes of B_MOUSE_MOVED.
enum : uint32 {
	B_ENTERED_VIEW = 0,
	B_INSIDE_VIEW,
	B_EXITED_VIEW,
	B_OUTSIDE_VIEW,
};

// Workspaces argument of windows.
constexpr uint32 B_CURRENT_WORKSPACE = 0;
constexpr uint32 B_ALL_WORKSPACES = 0xffffffff;
