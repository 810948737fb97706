// Modes the screen must not take: refused with an error status, and the screen, its modes and
// its trial state stay as they were. The dummy driver takes any timing, so these refusals are
// the driver's own, or the X server's when the screen would not fit the video memory.
#include "RandRTestSupport.h"

#include <Screen.h>
#include <x11/LoginMode.h>

#include <filesystem>

namespace {

struct RefusedMode {
	const char* name;
	display_timing timing;
	status_t expected;
	const char* reason;
};

void PrintTo(const RefusedMode& refused, std::ostream* out)
{
	*out << refused.name;
}

class RefusedModes : public RandRTest, public ::testing::WithParamInterface<RefusedMode> {};

TEST_P(RefusedModes, ReportAndChangeNothing)
{
	const RefusedMode& refused = GetParam();
	ScreenSummary before = summarize(read_xrandr());
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		display_mode mode = applied_mode(refused.timing);
		EXPECT_EQ(screen.SetMode(&mode, true), refused.expected);
		EXPECT_STREQ(screen.RefusalReason(), refused.reason);
		EXPECT_FALSE(trial_running());
		EXPECT_EQ(CurrentMode(), StartMode());
	}
	EXPECT_EQ(summarize(read_xrandr()), before);
	EXPECT_FALSE(trial_running());
	EXPECT_FALSE(std::filesystem::exists(kit::LoginMode().ModePath()));
}

constexpr uint32 kPositive = B_POSITIVE_HSYNC | B_POSITIVE_VSYNC;

INSTANTIATE_TEST_SUITE_P(Modes, RefusedModes,
	::testing::Values(RefusedMode{"ZeroClock",
						  {0, 640, 656, 720, 840, 480, 481, 484, 500, kPositive}, B_BAD_VALUE,
						  "the pixel clock is 0"},
		RefusedMode{"SyncStartInsideTheLine",
			{31500, 640, 600, 720, 840, 480, 481, 484, 500, kPositive}, B_BAD_VALUE,
			"the horizontal front porch is negative"},
		RefusedMode{"FrameShorterThanItsSync",
			{31500, 640, 656, 720, 840, 480, 481, 484, 483, kPositive}, B_BAD_VALUE,
			"the vertical back porch is negative"},
		RefusedMode{"NoVisibleColumns", {31500, 0, 16, 80, 200, 480, 481, 484, 500, kPositive},
			B_BAD_VALUE, "a screen of 0x480 is outside the server's range of 64x64 to 32767x32767"},
		RefusedMode{"WiderThanTheServerAllows",
			{900000, 40000, 40016, 40096, 40200, 480, 481, 484, 500, kPositive}, B_BAD_VALUE,
			"a screen of 40000x480 is outside the server's range of 64x64 to 32767x32767"},
		// Within the server's size range, but 16000 x 9000 pixels need more than the card's
		// 256000 kB: the server refuses the screen size with BadMatch.
		RefusedMode{"ScreenBeyondVideoMemory",
			{2000000, 16000, 16016, 16096, 16200, 9000, 9001, 9004, 9010, kPositive},
			B_MISMATCHED_VALUES, "no free video memory for 16000x9000 (BadMatch)"}),
	[](const ::testing::TestParamInfo<RefusedMode>& info) { return info.param.name; });

}  // namespace

namespace {

// Without its guard a trial could leave a black screen behind for good: no guard, no switch.
TEST_F(RandRTest, NoModeIsTriedWithoutTheGuard)
{
	ScreenSummary before = summarize(read_xrandr());
	std::string path = getenv("PATH");
	setenv("PATH", "/nonexistent", 1);
	{
		BScreenTrial trial;
		ASSERT_EQ(trial.InitCheck(), B_OK);
		display_mode mode = preset_640x480();
		EXPECT_EQ(trial.SetMode(&mode), B_ENTRY_NOT_FOUND);
		EXPECT_NE(std::string(trial.RefusalReason())
					  .find("scanwright-screen-guard is neither "
							"beside the program nor on PATH"),
			std::string::npos)
			<< trial.RefusalReason();
	}
	setenv("PATH", path.c_str(), 1);
	EXPECT_EQ(summarize(read_xrandr()), before);
}

}  // namespace
