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
};

void PrintTo(const RefusedMode& refused, std::ostream* out)
{
	*out << refused.name;
}

class RefusedModes : public RandRTest, public ::testing::WithParamInterface<RefusedMode> {
};

TEST_P(RefusedModes, ReportAndChangeNothing)
{
	const RefusedMode& refused = GetParam();
	ScreenSummary before = summarize(read_xrandr());
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		display_mode mode = applied_mode(refused.timing);
		EXPECT_EQ(screen.SetMode(&mode, true), refused.expected);
		EXPECT_FALSE(trial_running());
		EXPECT_EQ(CurrentMode(), StartMode());
	}
	EXPECT_EQ(summarize(read_xrandr()), before);
	EXPECT_FALSE(trial_running());
	EXPECT_FALSE(std::filesystem::exists(kit::LoginMode().ModePath()));
}

constexpr uint32 kPositive = B_POSITIVE_HSYNC | B_POSITIVE_VSYNC;

INSTANTIATE_TEST_SUITE_P(Modes, RefusedModes, ::testing::Values(
	RefusedMode{"ZeroClock", {0, 640, 656, 720, 840, 480, 481, 484, 500, kPositive},
		B_BAD_VALUE},
	RefusedMode{"SyncStartInsideTheLine", {31500, 640, 600, 720, 840, 480, 481, 484, 500,
		kPositive}, B_BAD_VALUE},
	RefusedMode{"FrameShorterThanItsSync", {31500, 640, 656, 720, 840, 480, 481, 484, 483,
		kPositive}, B_BAD_VALUE},
	RefusedMode{"NoVisibleColumns", {31500, 0, 16, 80, 200, 480, 481, 484, 500, kPositive},
		B_BAD_VALUE},
	RefusedMode{"WiderThanTheServerAllows", {900000, 40000, 40016, 40096, 40200, 480, 481, 484,
		500, kPositive}, B_BAD_VALUE},
	// Within the server's size range, but 16000 x 9000 pixels need more than the card's
	// 256000 kB: the server refuses the screen size with BadMatch.
	RefusedMode{"ScreenBeyondVideoMemory", {2000000, 16000, 16016, 16096, 16200, 9000, 9001,
		9004, 9010, kPositive}, B_MISMATCHED_VALUES}),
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
		BScreen screen(B_MAIN_SCREEN_ID);
		display_mode mode = preset_640x480();
		EXPECT_EQ(screen.SetMode(&mode), B_ENTRY_NOT_FOUND);
	}
	setenv("PATH", path.c_str(), 1);
	EXPECT_EQ(summarize(read_xrandr()), before);
}

}  // namespace
