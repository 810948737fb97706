// "Current" on the real screen: the mode xrandr shows at the moment it is chosen, with its sync
// polarities, which Apply sends back as they are.
#include <MainWindowFixture.h>
#include <XrandrReport.h>

#include "switching/TModalWindow.h"

#include <OS.h>
#include <Screen.h>

namespace {

using namespace kit::testing;

constexpr int32 kCurrent = 0;
constexpr int32 kPreset640x480 = 2;
constexpr bigtime_t kQuestionTimeout = 10'000'000;

// 1280 x 720 as `cvt 1280 720` prints it: negative horizontal sync.
constexpr const char* kCvtName = "editor-test-1280x720";
constexpr const char* kCvtTimings = "74.50 1280 1344 1472 1664 720 723 728 748 -hsync +vsync";
const std::vector<std::string> kCvtTexts{
	"74.500", "1280", "720", "192", "64", "128", "20", "3", "5"};

class CurrentOnXorg : public MainWindowFixture {
protected:
	void SetUp() override
	{
		MainWindowFixture::SetUp();
		StartMode();
		ASSERT_TRUE(run_xrandr(std::string("--newmode ") + kCvtName + " " + kCvtTimings));
		ASSERT_TRUE(run_xrandr(std::string("--addmode DUMMY0 ") + kCvtName));
	}

	void TearDown() override
	{
		if (global_modal_up.load())
			modal_window->PostMessage(MSG_REVERT_MODE);
		MainWindowFixture::TearDown();
		global_modal_up = false;
		{
			BScreen screen(B_MAIN_SCREEN_ID);
			display_mode start = StartMode();
			EXPECT_EQ(screen.SetMode(&start, false), B_OK);
		}
		run_xrandr(std::string("--delmode DUMMY0 ") + kCvtName);
		run_xrandr(std::string("--rmmode ") + kCvtName);
		EXPECT_TRUE(read_xrandr().Named("scanwright-").empty());
	}

	static const display_mode& StartMode()
	{
		static const display_mode start = [] {
			BScreen screen(B_MAIN_SCREEN_ID);
			display_mode mode;
			EXPECT_EQ(screen.GetMode(&mode), B_OK);
			return mode;
		}();
		return start;
	}

	void OpenWindow()
	{
		WriteSettings("");
		fWindow = new TWindow(_window_size);
		fWindow->Show();
		EXPECT_TRUE(WaitIdle(fWindow));
	}

	std::string ModeLine() { return Text(fWindow->mode_line_text); }

	// Apply, then Keep once the question shows.
	void ApplyAndKeep()
	{
		ClickView(fWindow->apply_button);
		const bigtime_t deadline = system_time() + kQuestionTimeout;
		while (!global_modal_up.load() || modal_window->IsHidden()) {
			ASSERT_LT(system_time(), deadline) << "Apply asked nothing";
			snooze(1000);
		}
		TModalWindow* question = modal_window;
		ASSERT_TRUE(WaitIdle(question));
		ClickView(question->keep_button);
		ASSERT_TRUE(WaitIdle(fWindow));
		EXPECT_FALSE(global_modal_up.load());
	}
};

TEST_F(CurrentOnXorg, IsTheModeOnScreenWhenChosen)
{
	OpenWindow();
	ASSERT_TRUE(run_xrandr(std::string("--output DUMMY0 --mode ") + kCvtName));
	ChooseMode(kCurrent);
	EXPECT_EQ(EditTexts(), kCvtTexts);
	EXPECT_EQ(ModeLine(), "\"1280x720\" 74.50 1280 1344 1472 1664 720 723 728 748 -HSync +VSync");
}

TEST_F(CurrentOnXorg, KeepsItsSyncPolaritiesThroughAnEditAndApply)
{
	ASSERT_TRUE(run_xrandr(std::string("--output DUMMY0 --mode ") + kCvtName));
	OpenWindow();
	ChooseMode(kPreset640x480);
	ChooseMode(kCurrent);
	EXPECT_EQ(EditTexts(), kCvtTexts);

	// Applied as it is, the screen shows the same timings (the server's own 1280x720 may stand
	// for them).
	ApplyAndKeep();
	XrandrMode current = read_xrandr().Current();
	EXPECT_EQ(current.horizontal, "width 1280 start 1344 end 1472 total 1664");
	EXPECT_EQ(current.vertical, "height 720 start 723 end 728 total 748");
	EXPECT_EQ(current.summary.rfind("74.500MHz -HSync +VSync", 0), 0u) << current.summary;

	// Edited, it becomes a new mode with the same polarities.
	Type(fWindow->sh1_text, "200");
	EXPECT_EQ(ModeLine(), "\"1280x720\" 74.50 1280 1344 1472 1672 720 723 728 748 -HSync +VSync");
	ApplyAndKeep();
	current = read_xrandr().Current();
	EXPECT_EQ(current.horizontal, "width 1280 start 1344 end 1472 total 1672");
	EXPECT_EQ(current.summary.rfind("74.500MHz -HSync +VSync", 0), 0u) << current.summary;
}

}  // namespace
