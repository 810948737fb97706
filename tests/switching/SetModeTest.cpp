// Apply on the current workspace and on every workspace, answered in each way, or not at all.
#include "ApplyFixture.h"

#include <Button.h>
#include <OS.h>
#include <PopUpMenu.h>
#include <RadioButton.h>
#include <StringView.h>
#include <TextControl.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

using namespace kit::testing;

std::string countdown(int seconds)
{
	return "Reverting to old settings in " + std::to_string(seconds) + " seconds.";
}

// The virtual screen's boot file as it stands, byte for byte; nothing when there is none.
std::optional<std::string> read_boot_file()
{
	const std::string path = std::string(getenv("XDG_CONFIG_HOME")) + "/"
		+ kit::kVirtualScreenBootFile;
	std::ifstream file(path, std::ios::binary);
	if (!file)
		return std::nullopt;
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

enum class How { ClickKeep, Enter, ClickRevert, Escape };

void answer(TModalWindow* question, How how)
{
	switch (how) {
		case How::ClickKeep:
			ClickView(question->keep_button);
			break;
		case How::Enter:
			PressKey(question, B_ENTER);
			break;
		case How::ClickRevert:
			ClickView(question->revert_button);
			break;
		case How::Escape:
			PressKey(question, B_ESCAPE);
			break;
	}
}

bool is_revert(How how)
{
	return how == How::ClickRevert || how == How::Escape;
}

struct AnswerCase {
	const char* name;
	bool allWorkspaces;
	bool keepAcrossReboots;
	How how;
	// Where the question stands for the 1024 x 768 mode: centred on half the right and bottom
	// edges on the current workspace, on half the whole size in integers on all of them.
	BRect frame;
};

class Answered : public ApplyFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answered, KeepsOrRestoresTheModesAndTheirBootTimeModes)
{
	const AnswerCase& c = GetParam();
	OpenWindow();
	const std::optional<std::string> bootFile = read_boot_file();
	Edit1024x768();
	if (c.allWorkspaces)
		ChooseAllWorkspaces();
	if (c.keepAcrossReboots)
		TickKeepAcrossReboots();

	TModalWindow* question = Apply();
	ASSERT_NE(question, nullptr);
	EXPECT_EQ(questionFrame, c.frame);
	// While the question waits, the new mode is on the screen, whose active workspace is again
	// the one Apply started from.
	EXPECT_EQ(ScratchEnvironment::VirtualScreen().workspaces[kStartingWorkspace].current,
		applied_1024x768());
	EXPECT_EQ(ScratchEnvironment::VirtualScreen().active, kStartingWorkspace);
	answer(question, c.how);
	WaitForApply();

	const display_mode before = scratch_mode_800x600();
	const display_mode applied = applied_1024x768();
	const auto screen = ScratchEnvironment::VirtualScreen();
	EXPECT_EQ(screen.active, kStartingWorkspace);
	for (int32 i = 0; i < static_cast<int32>(screen.workspaces.size()); i++) {
		SCOPED_TRACE("workspace " + std::to_string(i));
		const auto& workspace = screen.workspaces[i];
		const bool switched = c.allWorkspaces || i == kStartingWorkspace;
		if (!switched) {
			EXPECT_EQ(workspace.current, before);
			EXPECT_FALSE(workspace.bootSet);
			continue;
		}
		EXPECT_EQ(workspace.current, is_revert(c.how) ? before : applied);
		// Only Keep with "Keep across reboots" makes a boot-time mode; Revert, ticked or not,
		// on either path, leaves every boot-time mode as it was.
		EXPECT_EQ(workspace.bootSet, !is_revert(c.how) && c.keepAcrossReboots);
		if (workspace.bootSet) {
			EXPECT_EQ(workspace.boot, applied);
		}
	}
	if (is_revert(c.how) || !c.keepAcrossReboots) {
		EXPECT_EQ(read_boot_file(), bootFile) << "the boot file was changed";
	}

	// Keep reloads the catalogue, so that "Current" describes the mode in force; the fields
	// stay as they were typed either way.
	ASSERT_NE(timings, nullptr);
	fWindow->Lock();
	const video_mode& current = timings[0];
	EXPECT_EQ(current.h_display, is_revert(c.how) ? 800 : 1024);
	EXPECT_EQ(current.pixel_clock, is_revert(c.how) ? 49500u : 78750u);
	EXPECT_STREQ(fWindow->xres_text->Text(), "1024");
	EXPECT_STREQ(fWindow->clock_text->Text(), "78.750");
	EXPECT_EQ(fWindow->workspace_choice, c.allWorkspaces ? 'allw' : 'curw');
	fWindow->Unlock();
}

constexpr BRect kCurrentFrame(361.5, 333.5, 661.5, 433.5);
constexpr BRect kAllFrame(361, 333, 661, 433);

INSTANTIATE_TEST_SUITE_P(BothPaths, Answered,
	::testing::Values(AnswerCase{"CurrentClickKeep", false, false, How::ClickKeep, kCurrentFrame},
		AnswerCase{"CurrentTickedEnter", false, true, How::Enter, kCurrentFrame},
		AnswerCase{"CurrentClickRevert", false, false, How::ClickRevert, kCurrentFrame},
		AnswerCase{"CurrentTickedEscape", false, true, How::Escape, kCurrentFrame},
		AnswerCase{"AllEnter", true, false, How::Enter, kAllFrame},
		AnswerCase{"AllTickedClickKeep", true, true, How::ClickKeep, kAllFrame},
		AnswerCase{"AllEscape", true, false, How::Escape, kAllFrame},
		AnswerCase{"AllTickedClickRevert", true, true, How::ClickRevert, kAllFrame}),
	[](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(ApplyFixture, TypedClockIsAppliedAsTyped)
{
	OpenWindow();
	Type(fWindow->xres_text, "640");
	Type(fWindow->sh1_text, "48");
	Type(fWindow->sh2_text, "16");
	Type(fWindow->hsync_text, "96");
	Type(fWindow->yres_text, "480");
	Type(fWindow->sv1_text, "33");
	Type(fWindow->sv2_text, "10");
	Type(fWindow->vsync_text, "2");
	Type(fWindow->clock_text, "25.175");

	TModalWindow* question = Apply();
	ASSERT_NE(question, nullptr);
	answer(question, How::Enter);
	WaitForApply();

	const display_timing timing =
		ScratchEnvironment::VirtualScreen().workspaces[kStartingWorkspace].current.timing;
	const display_timing expected = {
		25175, 640, 656, 752, 800, 480, 490, 492, 525, B_POSITIVE_HSYNC | B_POSITIVE_VSYNC};
	EXPECT_EQ(timing, expected);
}

// Revert rebuilds nothing: the preset chosen before Apply stays marked, and the button reads
// as it did.
TEST_F(ApplyFixture, RevertLeavesTheMenuAndTheButtonAsTheyWere)
{
	OpenWindow();
	ChooseMode(2);
	TModalWindow* question = Apply();
	ASSERT_NE(question, nullptr);
	answer(question, How::Escape);
	WaitForApply();
	EXPECT_EQ(Locked([](TWindow& w) {
		return w.video_popup->IndexOf(w.video_popup->FindMarked());
	}),
		2);
	EXPECT_EQ(SaveLabel(), "Save");
	EXPECT_EQ(Locked([](TWindow& w) { return w.selected_mode; }), 2);
}

// A screen at 32 bits without alpha ticks none of the depth buttons: Apply keeps its colour
// space until a depth is chosen.
TEST_F(ApplyFixture, KeepsTheScreensColourSpaceUntilADepthIsChosen)
{
	display_mode rgb32 = scratch_mode_800x600();
	rgb32.space = B_RGB32;
	OpenWindow(4, kStartingWorkspace, rgb32);
	const auto applied_space = [&] {
		TModalWindow* question = Apply();
		EXPECT_NE(question, nullptr);
		if (question != nullptr)
			answer(question, How::Enter);
		WaitForApply();
		return ScratchEnvironment::VirtualScreen().workspaces[kStartingWorkspace].current.space;
	};
	EXPECT_EQ(applied_space(), uint32{B_RGB32});
	Click(fWindow->radio16);
	EXPECT_EQ(applied_space(), uint32{B_RGB16});
}

TEST_F(ApplyFixture, SingleWorkspaceOnTheAllWorkspacesPath)
{
	OpenWindow(1, 0);
	Edit1024x768();
	ChooseAllWorkspaces();

	TModalWindow* question = Apply();
	ASSERT_NE(question, nullptr);
	EXPECT_EQ(questionFrame, kAllFrame);
	answer(question, How::ClickRevert);
	WaitForApply();
	auto screen = ScratchEnvironment::VirtualScreen();
	ASSERT_EQ(screen.workspaces.size(), 1u);
	EXPECT_EQ(screen.active, 0);
	EXPECT_EQ(screen.workspaces[0].current, scratch_mode_800x600());
	EXPECT_FALSE(screen.workspaces[0].bootSet);

	question = Apply();
	ASSERT_NE(question, nullptr);
	answer(question, How::Enter);
	WaitForApply();
	screen = ScratchEnvironment::VirtualScreen();
	EXPECT_EQ(screen.active, 0);
	EXPECT_EQ(screen.workspaces[0].current, applied_1024x768());
	EXPECT_FALSE(screen.workspaces[0].bootSet);
}

// No answer: the question counts down one step per pulse and answers Revert at the sixth.
TEST_F(ApplyFixture, UnansweredQuestionRevertsAtTheSixthPulse)
{
	OpenWindow();
	Edit1024x768();
	TickKeepAcrossReboots();

	TModalWindow* question = Apply();
	ASSERT_NE(question, nullptr);
	StopClock(question);
	question->Lock();
	const int32 left = question->modal_view->seconds_left;
	EXPECT_EQ(text2->Text(), countdown(left));
	question->Unlock();
	// A pulse of the clock may have come before it was stopped.
	ASSERT_GE(left, 5);
	for (int32 shown = left - 1; shown >= 0; shown--)
		EXPECT_EQ(Pulse(question), countdown(shown));
	WaitForApply();

	// Ticked or not, the mode that timed out does not become the boot-time mode.
	const auto workspace = ScratchEnvironment::VirtualScreen().workspaces[kStartingWorkspace];
	EXPECT_EQ(workspace.current, scratch_mode_800x600());
	EXPECT_FALSE(workspace.bootSet);
}

// The one test that waits for the clock: six pulses of a second each.
TEST_F(ApplyFixture, UnansweredQuestionRevertsEveryWorkspaceAfterSixSeconds)
{
	OpenWindow();
	Edit1024x768();
	ChooseAllWorkspaces();

	const bigtime_t start = system_time();
	ASSERT_NE(Apply(), nullptr);
	WaitForApply(20000000);
	EXPECT_GE(system_time() - start, 5000000);
	EXPECT_LT(system_time() - start, 9000000);

	for (const auto& workspace : ScratchEnvironment::VirtualScreen().workspaces) {
		EXPECT_EQ(workspace.current, scratch_mode_800x600());
		EXPECT_FALSE(workspace.bootSet);
	}
	EXPECT_EQ(ScratchEnvironment::VirtualScreen().active, kStartingWorkspace);
}

}  // namespace
