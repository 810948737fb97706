// The confirmation window on its own: how it is built, how it is answered, and its countdown.
#include "switching/TModalWindow.h"

#include <AppDefs.h>
#include <Button.h>
#include <Font.h>
#include <KitTesting.h>
#include <StringView.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kit::testing;

std::string countdown(int seconds)
{
	return "Reverting to old settings in " + std::to_string(seconds) + " seconds.";
}

// A confirmation window as Apply makes it for an 800 x 600 screen, registered as Apply
// registers it; quit at the end of the test.
class ConfirmationWindow : public ::testing::Test {
protected:
	void SetUp() override
	{
		window = new TModalWindow(BRect(249.5, 249.5, 549.5, 349.5));
		modal_window = window;
	}

	void TearDown() override
	{
		global_modal_up = false;
		if (window->Lock())
			window->Quit();
	}

	void Show(bool waiting = true)
	{
		global_modal_up = waiting;
		window->Show();
		ASSERT_TRUE(WaitIdle(window));
	}

	// One countdown step, as the window's pulse takes it, then whatever it sent is handled.
	void Pulse()
	{
		window->Lock();
		window->modal_view->Pulse();
		window->Unlock();
		ASSERT_TRUE(WaitIdle(window));
	}

	struct State {
		std::string line;
		int32 secondsLeft;
		bool answered;
		bool revert;
		bool hidden;
	};

	State Read()
	{
		EXPECT_TRUE(WaitIdle(window));
		window->Lock();
		State state{text2->Text(), window->modal_view->seconds_left, window->answered.load(),
			window->revert.load(), window->IsHidden()};
		window->Unlock();
		return state;
	}

	TModalWindow* window = nullptr;
};

TEST_F(ConfirmationWindow, IsBuiltHiddenWithTheQuestionAndTwoButtons)
{
	window->Lock();
	EXPECT_STREQ(window->Title(), "Scanwright ModalWindow");
	EXPECT_EQ(window->Look(), B_MODAL_WINDOW_LOOK);
	EXPECT_EQ(window->Feel(), B_MODAL_ALL_WINDOW_FEEL);
	EXPECT_EQ(window->Flags(), B_NOT_RESIZABLE);
	EXPECT_EQ(window->PulseRate(), 1000000);
	EXPECT_EQ(window->Frame(), BRect(249.5, 249.5, 549.5, 349.5));
	EXPECT_TRUE(window->IsHidden());
	EXPECT_FALSE(window->answered.load());
	EXPECT_FALSE(window->revert.load());

	ASSERT_EQ(window->CountChildren(), 1);
	TView* view = window->modal_view;
	ASSERT_EQ(window->ChildAt(0), view);
	EXPECT_STREQ(view->Name(), "Scanwright MainView");
	EXPECT_EQ(view->Frame(), BRect(0, 0, 400, 195));
	EXPECT_EQ(view->Flags(), B_PULSE_NEEDED);
	EXPECT_EQ(view->ViewColor(), ui_color(B_PANEL_BACKGROUND_COLOR));
	EXPECT_EQ(view->seconds_left, 6);

	const float w = be_plain_font->StringWidth("Revert");
	struct Child {
		BView* view;
		const char* name;
		float left, top, right;
	};
	const std::vector<Child> children = {
		{window->revert_button, "button:revert", 150, 70, w + 180},
		{window->keep_button, "button:keep", 220, 70, w + 250},
		{window->warning_view, "view:warning", 10, 10, 210},
		{text2, "view:warning2", 10, 30, 220},
	};
	ASSERT_EQ(view->CountChildren(), static_cast<int32>(children.size()));
	for (size_t i = 0; i < children.size(); i++) {
		const Child& c = children[i];
		SCOPED_TRACE(c.name);
		EXPECT_EQ(view->ChildAt(static_cast<int32>(i)), c.view);
		EXPECT_STREQ(c.view->Name(), c.name);
		EXPECT_EQ(c.view->Frame().left, c.left);
		EXPECT_EQ(c.view->Frame().top, c.top);
		// A string view widens to fit its text; the buttons keep their width.
		if (dynamic_cast<BButton*>(c.view) != nullptr)
			EXPECT_EQ(c.view->Frame().right, c.right);
		else
			EXPECT_GE(c.view->Frame().right, c.right);
		EXPECT_EQ(c.view->ResizingMode(), B_FOLLOW_LEFT | B_FOLLOW_TOP);
	}

	EXPECT_STREQ(window->revert_button->Label(), "Revert");
	EXPECT_EQ(window->revert_button->Command(), static_cast<uint32>('rvrt'));
	EXPECT_STREQ(window->keep_button->Label(), "Keep");
	EXPECT_EQ(window->keep_button->Command(), static_cast<uint32>('keep'));
	EXPECT_EQ(window->DefaultButton(), window->keep_button);
	EXPECT_EQ(window->revert_button->Flags(), B_WILL_DRAW | B_NAVIGABLE);

	EXPECT_STREQ(window->warning_view->Text(), "Do you wish to keep these settings?");
	EXPECT_EQ(text2->Text(), countdown(6));
	for (BStringView* line : {window->warning_view, text2}) {
		BFont font;
		line->GetFont(&font);
		EXPECT_EQ(font, *be_bold_font);
		EXPECT_EQ(line->Flags(), B_WILL_DRAW);
	}
	window->Unlock();

	Show();
	EXPECT_TRUE(RenderToPng(window, OutputPath("confirmation-window.png")));
}

// Each way a person answers, with the mouse or the keyboard alone.
struct AnswerCase {
	const char* name;
	std::vector<uint8> keys;  // pressed in turn; none means a click
	bool clickRevert;  // the button clicked when no key is pressed
	bool revert;
};

class Answer : public ConfirmationWindow, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answer, SetsTheAnswerAndHidesTheWindow)
{
	const AnswerCase& c = GetParam();
	Show();
	if (c.keys.empty())
		ClickView(c.clickRevert ? window->revert_button : window->keep_button);
	for (uint8 key : c.keys)
		PressKey(window, key);

	const State state = Read();
	EXPECT_TRUE(state.answered);
	EXPECT_EQ(state.revert, c.revert);
	EXPECT_TRUE(state.hidden);
}

INSTANTIATE_TEST_SUITE_P(ByMouseAndKeyboard, Answer,
	::testing::Values(AnswerCase{"ClickRevert", {}, true, true},
		AnswerCase{"ClickKeep", {}, false, false},
		// Enter invokes the default button, Keep; Escape answers Revert.
		AnswerCase{"Enter", {B_ENTER}, false, false}, AnswerCase{"Escape", {B_ESCAPE}, false, true},
		// Tab reaches Revert first, then Keep; Enter or Space answers the focused button.
		AnswerCase{"TabEnter", {B_TAB, B_ENTER}, false, true},
		AnswerCase{"TabTabEnter", {B_TAB, B_TAB, B_ENTER}, false, false},
		AnswerCase{"TabSpace", {B_TAB, B_SPACE}, false, true},
		AnswerCase{"TabTabTabSpace", {B_TAB, B_TAB, B_TAB, B_SPACE}, false, true},
		AnswerCase{"EscapeAfterTabs", {B_TAB, B_TAB, B_ESCAPE}, false, true}),
	[](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(ConfirmationWindow, IgnoresEveryOtherMessageKeyAndCloseRequest)
{
	Show();
	window->PostMessage('butn');
	window->PostMessage('null');
	PressKey(window, 'k');
	PressKey(window, B_BACKSPACE);
	// Apply holds on to the question until it is answered: it refuses to close.
	PressKey(window, 'w', B_CONTROL_KEY);

	const State state = Read();
	EXPECT_FALSE(state.answered);
	EXPECT_FALSE(state.hidden);
}

TEST_F(ConfirmationWindow, CountsDownAndAnswersRevertAtTheSixthPulse)
{
	// Pulses are taken one by one here, not by the clock.
	window->SetPulseRate(0);
	Show();
	for (int pulse = 1; pulse <= 5; pulse++) {
		Pulse();
		const State state = Read();
		EXPECT_EQ(state.line, countdown(6 - pulse)) << "pulse " << pulse;
		EXPECT_FALSE(state.answered) << "pulse " << pulse;
	}
	Pulse();
	State state = Read();
	EXPECT_EQ(state.line, countdown(0));
	EXPECT_TRUE(state.answered);
	EXPECT_TRUE(state.revert);
	EXPECT_TRUE(state.hidden);

	// While Apply has not yet seen the answer, each pulse answers Revert again, even over a
	// later Keep, and the count stays at 0.
	window->PostMessage(MSG_KEEP_MODE);
	ASSERT_FALSE(Read().revert);
	Pulse();
	state = Read();
	EXPECT_EQ(state.secondsLeft, 0);
	EXPECT_EQ(state.line, countdown(0));
	EXPECT_TRUE(state.revert);

	// Once Apply has seen it, pulses change nothing.
	global_modal_up = false;
	window->PostMessage(MSG_KEEP_MODE);
	Pulse();
	state = Read();
	EXPECT_EQ(state.secondsLeft, 0);
	EXPECT_FALSE(state.revert);
}

TEST_F(ConfirmationWindow, StandsStillWhileNoApplyWaits)
{
	window->SetPulseRate(0);
	Show(false);
	for (int pulse = 0; pulse < 7; pulse++)
		Pulse();
	const State state = Read();
	EXPECT_EQ(state.line, countdown(6));
	EXPECT_EQ(state.secondsLeft, 6);
	EXPECT_FALSE(state.answered);
}

TEST_F(ConfirmationWindow, KeepBeforeTheEndStopsTheCountOnceSeen)
{
	window->SetPulseRate(0);
	Show();
	Pulse();
	Pulse();
	PressKey(window, B_ENTER);
	State state = Read();
	EXPECT_TRUE(state.answered);
	EXPECT_FALSE(state.revert);

	global_modal_up = false;
	for (int pulse = 0; pulse < 6; pulse++)
		Pulse();
	state = Read();
	EXPECT_EQ(state.line, countdown(4));
	EXPECT_FALSE(state.revert);
}

}  // namespace
