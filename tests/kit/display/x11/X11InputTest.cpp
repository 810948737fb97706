// A person's mouse and keyboard, injected with XTest, as the kit receives them.
#include "X11Fixture.h"

#include <AppDefs.h>
#include <InterfaceDefs.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <unistd.h>

namespace {

// A missing field reads as -999, which no test expects, so it cannot pass for a real 0 such as "no
// modifiers".
int32 Int(const BMessage& message, const char* name)
{
	return message.GetInt32(name, -999);
}

BPoint Where(const BMessage& message)
{
	BPoint where(-999, -999);
	message.FindPoint("where", &where);
	return where;
}

std::string Bytes(const BMessage& message)
{
	std::string bytes;
	message.FindString("bytes", &bytes);
	return bytes;
}

}  // namespace

class X11InputTest : public X11BackendTest {
protected:
	// The content starts at (100, 100) on the screen, so window coordinates in these tests are
	// screen coordinates less 100. Keys go to the focused window, hence the wait for focus before
	// any test types. Settling before the clear brings in the events of showing the window, so
	// that they are not counted in a test.
	void SetUp() override
	{
		X11BackendTest::SetUp();
		window = MakeWindow(BRect(100, 100, 400, 300), kit::WindowKind::Normal, "Input");
		handle = ShowAndFind(*window, "Input");
		ASSERT_NE(handle, None);
		ASSERT_TRUE(PumpUntil(*window, [&] { return client->Focus() == handle; }));
		ASSERT_TRUE(Settle(*window, handle));
		sink.Clear();
	}

	std::unique_ptr<kit::BackendWindow> window;
	Window handle = None;
};

// Screen (110, 120) less the window's origin (100, 100) gives the expected (10, 20). The first two
// clicks hit the same spot with the same button and count 1, then 2.
TEST_F(X11InputTest, ClicksReachTheWindowInItsCoordinatesAndAreCounted)
{
	input->Click(110, 120);
	input->Click(110, 120);
	input->Click(111, 121, Button3);
	input->Click(112, 122, Button2);
	ASSERT_TRUE(Settle(*window, handle));

	std::vector<SinkEvent> downs = sink.Inputs(B_MOUSE_DOWN);
	std::vector<SinkEvent> ups = sink.Inputs(B_MOUSE_UP);
	ASSERT_EQ(downs.size(), 4u);
	ASSERT_EQ(ups.size(), 4u);
	EXPECT_EQ(Where(downs[0].message), BPoint(10, 20));
	EXPECT_EQ(downs[0].surface, window.get());
	EXPECT_EQ(Int(downs[0].message, "buttons"), int32(B_PRIMARY_MOUSE_BUTTON));
	EXPECT_EQ(Int(downs[0].message, "modifiers"), 0);
	EXPECT_EQ(Int(downs[0].message, "clicks"), 1);
	EXPECT_EQ(Int(downs[1].message, "clicks"), 2);
	// "buttons" holds what is still down after the event, so a release of the only button reports
	// 0.
	EXPECT_EQ(Int(ups[1].message, "buttons"), 0);
	EXPECT_EQ(Int(downs[2].message, "buttons"), int32(B_SECONDARY_MOUSE_BUTTON));
	EXPECT_EQ(Int(downs[2].message, "clicks"), 1) << "another button starts a new count";
	EXPECT_EQ(Int(downs[3].message, "buttons"), int32(B_TERTIARY_MOUSE_BUTTON));
}

// The end point (250, 160) is (150, 60) in the window. Only the last move is checked, not how many
// arrived, and the single release has to lie at the same place.
TEST_F(X11InputTest, DragReportsHeldButtonAndEndsWhereThePointerStops)
{
	input->Drag(150, 150, 250, 160, 20);
	ASSERT_TRUE(Settle(*window, handle));
	std::vector<SinkEvent> moves = sink.Inputs(B_MOUSE_MOVED);
	ASSERT_FALSE(moves.empty());
	EXPECT_EQ(Int(moves.back().message, "buttons"), int32(B_PRIMARY_MOUSE_BUTTON));
	EXPECT_EQ(Where(moves.back().message), BPoint(150, 60));
	ASSERT_EQ(sink.Inputs(B_MOUSE_UP).size(), 1u);
	EXPECT_EQ(Where(sink.Inputs(B_MOUSE_UP)[0].message), BPoint(150, 60));
}

// X reports wheel turns as presses of buttons 4 (up) and 5 (down). Each press and release pair has
// to become one wheel message, +1 for down and -1 for up, and no B_MOUSE_DOWN.
TEST_F(X11InputTest, WheelTurnsAreNotches)
{
	input->MoveTo(150, 150);
	input->Press(5);
	input->Release(5);
	input->Press(4);
	input->Release(4);
	ASSERT_TRUE(Settle(*window, handle));
	std::vector<SinkEvent> turns = sink.Inputs(B_MOUSE_WHEEL_CHANGED);
	ASSERT_EQ(turns.size(), 2u);
	float delta = 0;
	turns[0].message.FindFloat("be:wheel_delta_y", &delta);
	EXPECT_EQ(delta, 1.0f);
	turns[1].message.FindFloat("be:wheel_delta_y", &delta);
	EXPECT_EQ(delta, -1.0f);
	EXPECT_TRUE(sink.Inputs(B_MOUSE_DOWN).empty());
}

// One key combination for XTest and the "byte", "bytes" and "modifiers" fields its B_KEY_DOWN has
// to carry.
struct KeyCase {
	const char* combination;
	int32 byte;
	const char* bytes;
	int32 modifiers;
};

class X11KeyTest : public X11InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(X11KeyTest, KeyArrivesAsTheKitNamesIt)
{
	const KeyCase& key = GetParam();
	input->Key(key.combination);
	ASSERT_TRUE(Settle(*window, handle));
	std::vector<SinkEvent> keys = sink.Inputs(B_KEY_DOWN);
	ASSERT_EQ(keys.size(), 1u);
	EXPECT_EQ(Int(keys[0].message, "byte"), key.byte);
	EXPECT_EQ(Bytes(keys[0].message), key.bytes);
	EXPECT_EQ(Int(keys[0].message, "modifiers"), key.modifiers);
	// The code differs from key to key, so it only has to be there: a missing field reads as -999
	// and fails too.
	EXPECT_GT(Int(keys[0].message, "key"), 0);
}

// Control and Alt leave the character alone and show only in the modifiers: ctrl+a gives "a", not
// the control code \x01, which is what Home sends. Shift does change letters, so ctrl+shift+v
// gives "V". Alt arrives as B_COMMAND_KEY.
INSTANTIATE_TEST_SUITE_P(Keys, X11KeyTest,
	::testing::Values(KeyCase{"a", 'a', "a", 0}, KeyCase{"shift+a", 'A', "A", B_SHIFT_KEY},
		KeyCase{"ctrl+a", 'a', "a", B_CONTROL_KEY}, KeyCase{"alt+c", 'c', "c", B_COMMAND_KEY},
		KeyCase{"ctrl+shift+v", 'V', "V", B_CONTROL_KEY | B_SHIFT_KEY},
		KeyCase{"minus", '-', "-", 0}, KeyCase{"space", ' ', " ", 0},
		KeyCase{"Return", B_RETURN, "\n", 0}, KeyCase{"KP_Enter", B_ENTER, "\n", 0},
		KeyCase{"Tab", B_TAB, "\t", 0}, KeyCase{"shift+Tab", B_TAB, "\t", B_SHIFT_KEY},
		KeyCase{"BackSpace", B_BACKSPACE, "\b", 0}, KeyCase{"Delete", B_DELETE, "\x7f", 0},
		KeyCase{"Escape", B_ESCAPE, "\x1b", 0}, KeyCase{"Left", B_LEFT_ARROW, "\x1c", 0},
		KeyCase{"shift+Right", B_RIGHT_ARROW, "\x1d", B_SHIFT_KEY},
		KeyCase{"Up", B_UP_ARROW, "\x1e", 0}, KeyCase{"Down", B_DOWN_ARROW, "\x1f", 0},
		KeyCase{"Home", B_HOME, "\x01", 0}, KeyCase{"End", B_END, "\x04", 0},
		KeyCase{"F5", B_FUNCTION_KEY, "\x10", 0}));

// Which function key it was comes in "key": Shift+F10 and the Menu key open a context menu.
TEST_F(X11InputTest, FunctionKeysSayWhichTheyAre)
{
	input->Key("shift+F10");
	input->Key("Menu");
	input->Key("F1");
	ASSERT_TRUE(Settle(*window, handle));
	std::vector<SinkEvent> keys = sink.Inputs(B_KEY_DOWN);
	ASSERT_EQ(keys.size(), 3u);
	// Pairs of "key" and "modifiers", in the order the keys were pressed above; "byte" is the same
	// for all three.
	const int32 expected[][2] = {{B_F10_KEY, B_SHIFT_KEY}, {B_CONTEXT_MENU_KEY, 0}, {B_F1_KEY, 0}};
	for (size_t i = 0; i < keys.size(); i++) {
		EXPECT_EQ(Int(keys[i].message, "byte"), B_FUNCTION_KEY);
		EXPECT_EQ(Int(keys[i].message, "key"), expected[i][0]);
		EXPECT_EQ(Int(keys[i].message, "modifiers"), expected[i][1]);
	}
}

// The texts of all key presses are joined, so the modifiers pressed alone at the end would show up
// here if they added any characters.
TEST_F(X11InputTest, TypedTextAndLoneModifiers)
{
	input->Type("12.5x");
	input->Key("Shift_L");
	input->Key("Control_L");
	ASSERT_TRUE(Settle(*window, handle));
	std::string typed;
	for (const SinkEvent& key : sink.Inputs(B_KEY_DOWN))
		typed += Bytes(key.message);
	EXPECT_EQ(typed, "12.5x");
}

TEST_F(X11InputTest, KeyboardRemappingIsFollowed)
{
	Display* display = client->Get();
	// Looked up before the remapping, since afterwards no key may carry q any more.
	KeyCode code = XKeysymToKeycode(display, XK_q);
	int perCode = 0;
	KeySym* saved = XGetKeyboardMapping(display, code, 1, &perCode);
	// The first keysym is the plain one, the second the shifted one, so the unshifted press below
	// has to give "z".
	KeySym remapped[] = {XK_z, XK_Z};
	XChangeKeyboardMapping(display, code, 2, remapped, 1);
	XSync(display, False);
	XTestFakeKeyEvent(display, code, True, CurrentTime);
	XTestFakeKeyEvent(display, code, False, CurrentTime);
	XSync(display, False);
	// The result is kept and asserted only after the old mapping is back: an assertion here would
	// return early and leave the changed keyboard to later tests on the same server.
	bool settled = Settle(*window, handle);
	XChangeKeyboardMapping(display, code, perCode, saved, 1);
	XFree(saved);
	XSync(display, False);
	ASSERT_TRUE(settled);
	ASSERT_EQ(sink.Inputs(B_KEY_DOWN).size(), 1u);
	EXPECT_EQ(Bytes(sink.Inputs(B_KEY_DOWN)[0].message), "z");
}

// Positions are relative to the pop-up's origin (150, 150), also outside it: a click at (120, 120)
// gives (-30, -30), one at (160, 170) gives (10, 20). Once the pop-up is hidden, the same (120,
// 120) belongs to the window and gives (20, 20).
TEST_F(X11InputTest, OpenPopUpTakesEveryClickAndKeyUntilHidden)
{
	auto popUp = window->CreatePopUp(BRect(150, 150, 250, 250));
	popUp->Show();
	Window popUpHandle = client->WaitForPopUp(getpid());
	ASSERT_NE(popUpHandle, None);
	EXPECT_EQ(client->Frame(popUpHandle), BRect(150, 150, 250, 250));

	input->Click(120, 120);
	input->Click(160, 170);
	input->Key("Down");
	ASSERT_TRUE(Settle(*window, popUpHandle));
	std::vector<SinkEvent> downs = sink.Inputs(B_MOUSE_DOWN);
	ASSERT_EQ(downs.size(), 2u);
	EXPECT_EQ(downs[0].surface, popUp.get()) << "a click outside the menu goes to the menu";
	EXPECT_EQ(Where(downs[0].message), BPoint(-30, -30));
	EXPECT_EQ(downs[1].surface, popUp.get());
	EXPECT_EQ(Where(downs[1].message), BPoint(10, 20));
	ASSERT_EQ(sink.Inputs(B_KEY_DOWN).size(), 1u);
	EXPECT_EQ(sink.Inputs(B_KEY_DOWN)[0].surface, popUp.get());

	// Later counts start from zero, and the focus check at the end covers what happens from Hide
	// on.
	sink.Clear();
	popUp->Hide();
	// The clicks wait until the server has taken the pop-up away, or they could still land in it.
	EXPECT_TRUE(client->WaitUntilGone(popUpHandle));
	input->Click(120, 120);
	input->Key("Down");
	ASSERT_TRUE(Settle(*window, handle));
	ASSERT_EQ(sink.Inputs(B_MOUSE_DOWN).size(), 1u);
	EXPECT_EQ(sink.Inputs(B_MOUSE_DOWN)[0].surface, window.get());
	EXPECT_EQ(Where(sink.Inputs(B_MOUSE_DOWN)[0].message), BPoint(20, 20));
	ASSERT_EQ(sink.Inputs(B_KEY_DOWN).size(), 1u);
	EXPECT_EQ(sink.Inputs(B_KEY_DOWN)[0].surface, window.get());
	EXPECT_TRUE(sink.Of(SinkEvent::Focus).empty()) << "the menu's grab is no loss of focus";
}

TEST_F(X11InputTest, PopUpTakenOffTheScreenBySomeoneElseIsDismissed)
{
	auto popUp = window->CreatePopUp(BRect(150, 150, 250, 250));
	popUp->Show();
	Window popUpHandle = client->WaitForPopUp(getpid());
	ASSERT_NE(popUpHandle, None);
	// The test client unmaps the window behind the backend's back, without Hide, so the backend
	// can learn of it only from the server.
	XUnmapWindow(client->Get(), popUpHandle);
	XSync(client->Get(), False);
	ASSERT_TRUE(PumpUntil(*window, [&] { return !sink.Of(SinkEvent::Dismissed).empty(); }));
	EXPECT_EQ(sink.Of(SinkEvent::Dismissed)[0].surface, popUp.get());
}

TEST_F(X11InputTest, FocusGoesAndComesBack)
{
	Window other = XCreateSimpleWindow(client->Get(), client->Root(), 500, 500, 50, 50, 0, 0, 0);
	XMapWindow(client->Get(), other);
	XSync(client->Get(), False);
	// The server refuses the focus to a window that is not viewable, so the mapping is awaited
	// first.
	ASSERT_TRUE(client->WaitUntilMapped(other));
	XSetInputFocus(client->Get(), other, RevertToParent, CurrentTime);
	XSync(client->Get(), False);
	ASSERT_TRUE(PumpUntil(*window, [&] { return !sink.Of(SinkEvent::Focus).empty(); }));
	EXPECT_FALSE(sink.Of(SinkEvent::Focus).back().flag);

	window->Activate();
	// The sink is not cleared in between: the loss is the first record, the return the second, and
	// a further focus event would make the count miss 2.
	ASSERT_TRUE(PumpUntil(*window, [&] { return sink.Of(SinkEvent::Focus).size() == 2; }));
	EXPECT_TRUE(sink.Of(SinkEvent::Focus).back().flag);
	XDestroyWindow(client->Get(), other);
	XSync(client->Get(), False);
}
