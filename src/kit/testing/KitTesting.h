// Acting on windows as a person would, for tests.
//
// Every action here is injected into the window's input path: it posts the same B_MOUSE_DOWN,
// B_MOUSE_MOVED, B_MOUSE_UP, B_MOUSE_WHEEL_CHANGED and B_KEY_DOWN messages that a display backend
// delivers, so the window routes them to its views, its focus, its default button and its open
// menu exactly as it routes a real click or key. Nothing calls a control's setters.
//
// Tests run headless: unless SCANWRIGHT_DISPLAY is set, linking this library makes the process
// choose the headless display backend, whatever DISPLAY says.
//
// Rules of use:
// - The window must have been shown (its thread runs); input for a hidden window is handled
//   but reaches no open menu, and a window never shown handles nothing.
// - Call these from the test's thread without holding the window's lock; they lock it only to
//   read geometry.
// - Input is asynchronous: after acting, call WaitIdle before looking at the result. The helpers
//   that need the window's reaction to go on (ChooseMenuItem, OpenMenu) wait by themselves.
// - Points are in the window's coordinates (its content area's top-left is (0, 0)); the *View
//   helpers take points in the view's own coordinates.
//
// A typical test:
//
//     window->Show();
//     kit::testing::ClickView(textControl);                // focus the field
//     kit::testing::PressKey(window, 'a', B_CONTROL_KEY);  // select all
//     kit::testing::TypeText(window, "1024");              // and replace it
//     kit::testing::PressKey(window, B_TAB);
//     kit::testing::DragSlider(slider, 640);
//     kit::testing::ChooseMenuItem(menuField, 3);
//     ASSERT_TRUE(kit::testing::WaitIdle(window));
//     kit::testing::RenderToPng(window, kit::testing::OutputPath("window.png"));
#pragma once

#include <InterfaceDefs.h>
#include <Rect.h>
#include <SupportDefs.h>

#include <string>

class BMenuField;
class BSlider;
class BView;
class BWindow;

namespace kit::testing {

// How long WaitIdle waits before it fails the test: a hang fails instead of blocking.
constexpr bigtime_t kIdleTimeout = 10000000;

// Returns once every message queued for `window` so far, and every message that their handling
// queued in turn, has been handled. On timeout it records a test failure (ADD_FAILURE) and
// returns false; for a window that was never shown it fails at once. A window that quits
// meanwhile counts as idle.
bool WaitIdle(BWindow* window, bigtime_t timeout = kIdleTimeout);

// Mouse input. `buttons` are B_PRIMARY_MOUSE_BUTTON and the others; `clicks` counts the presses
// of a multiple click (2 for a double click).
void MouseDown(BWindow* window, BPoint where, uint32 buttons = B_PRIMARY_MOUSE_BUTTON,
	int32 clicks = 1, uint32 modifiers = 0);
void MouseMove(BWindow* window, BPoint where, uint32 buttons = 0, uint32 modifiers = 0);
void MouseUp(BWindow* window, BPoint where, uint32 modifiers = 0);
// A press and a release at `where`.
void Click(BWindow* window, BPoint where, int32 clicks = 1, uint32 modifiers = 0,
	uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
// Press at `from`, move in `steps` even steps to `to` with the button held, release there.
void Drag(BWindow* window, BPoint from, BPoint to, int32 steps = 8);
// A turn of the wheel: positive `notches` scroll down.
void Wheel(BWindow* window, BPoint where, float notches);

// The same on a view: `where` in the view's coordinates, its middle when left out.
void ClickView(BView* view, int32 clicks = 1, uint32 modifiers = 0);
void ClickView(BView* view, BPoint where, int32 clicks = 1, uint32 modifiers = 0);
void DragInView(BView* view, BPoint from, BPoint to, int32 steps = 8);
// A point of `view` (its coordinates) in its window's coordinates.
BPoint ToWindow(const BView* view, BPoint where);

// Keyboard input. PressKey sends one key: a code from InterfaceDefs.h (B_TAB, B_ENTER,
// B_LEFT_ARROW, B_BACKSPACE, ...) or a character ('a'); for shortcuts pass the plain letter with
// B_CONTROL_KEY or B_COMMAND_KEY (Alt), as a keyboard does. TypeText sends one key per UTF-8
// character of `text`.
void PressKey(BWindow* window, uint8 key, uint32 modifiers = 0);
// A function key (B_F1_KEY to B_F12_KEY) or the Menu key (B_CONTEXT_MENU_KEY).
void PressFunctionKey(BWindow* window, int32 key, uint32 modifiers = 0);
void TypeText(BWindow* window, const char* text);

// Moves a slider's thumb to `value` as a person would: presses on the thumb, drags it to where
// `value` lies and releases it. The slider sends its modification message along the way.
void DragSlider(BSlider* slider, int32 value);

// Opens the field's menu with a click on it and waits until it shows; false (and a failure)
// when no menu opened.
bool OpenMenu(BMenuField* field);
// Opens the field's menu, scrolls item `index` into view with the wheel when the menu is taller
// than the screen, and clicks the item. Choosing a separator or a disabled item leaves the menu
// open, as it would for a person. Returns false (and records a failure) when the menu did not
// open or the item does not exist.
bool ChooseMenuItem(BMenuField* field, int32 index);
// Clicks item `index` of the menu open in `window` (a menu field's or a context menu), scrolling
// it into view first where the menu scrolls; false (and a failure) when no menu is open or the
// item does not exist.
bool ChooseOpenMenuItem(BWindow* window, int32 index);
// Whether a menu of `window` is open, and the item highlighted in it (-1 when none, or when no
// menu is open).
bool IsMenuOpen(BWindow* window);
int32 HighlightedMenuItem(BWindow* window);
// The open menu's frame in screen coordinates (invalid when no menu is open).
BRect OpenMenuFrame(BWindow* window);

// Draws the window (or its open menu) as it shows now into a PNG file; false when the file
// cannot be written (or no menu is open).
bool RenderToPng(BWindow* window, const std::string& path);
bool RenderMenuToPng(BWindow* window, const std::string& path);
// Waits until the window has painted every change into its own image, then tells whether that
// image is exactly what drawing the whole window anew gives: repainting only the changed parts
// must leave nothing behind. A difference (or a paint that never comes) records a failure, with
// both images in OutputPath(name + "-painted.png") and name + "-drawn.png".
bool PaintedAsDrawnAnew(BWindow* window, const std::string& name);

// A path under the build tree for the images tests write: <build dir>/test-output/<name>; the
// directory is created.
std::string OutputPath(const std::string& name);

// How many times beep() has sounded in this process.
int32 BeepCount();

// The headless clipboard and primary selection, as another program would see or set them.
std::string ClipboardText();
void SetClipboardText(const std::string& text);
std::string PrimarySelectionText();

}  // namespace kit::testing
