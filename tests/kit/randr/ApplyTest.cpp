// Applying modes on the real X server, checked with xrandr: the shown timings, the screen size
// growing and shrinking with the mode, Revert and Keep at the end of a trial.
#include "RandRTestSupport.h"

#include <Screen.h>
#include <GraphicsDefs.h>

namespace {

// One case of ApplyAndRevert: the mode to set and what xrandr has to print for it.
struct AppliedMode {
	const char* name;
	display_mode mode;
	// Whether the server has no mode with these timings, so that the driver creates one.
	bool created;
	// Compared as a prefix, since xrandr may add further marks after "*current"; the two lines
	// below have to match in full.
	const char* summary;
	const char* horizontal;
	const char* vertical;
};

// GoogleTest calls this to describe the parameter; without it a failure would show the raw bytes
// of the structure.
void PrintTo(const AppliedMode& applied, std::ostream* out)
{
	*out << applied.name;
}

class ApplyAndRevert : public RandRTest, public ::testing::WithParamInterface<AppliedMode> {};

TEST_P(ApplyAndRevert, ShowsTheTimingsThenBringsTheStartModeBack)
{
	const AppliedMode& applied = GetParam();
	// Taken before the trial exists, to be compared once it is gone.
	ScreenSummary before = summarize(read_xrandr());
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		BScreenTrial trial;
		// SetMode takes a pointer to a mutable mode, while the parameter is const.
		display_mode mode = applied.mode;
		ASSERT_EQ(trial.SetMode(&mode, false), B_OK);
		EXPECT_TRUE(trial_running());

		XrandrReport report = read_xrandr();
		XrandrMode current = report.Current();
		EXPECT_EQ(current.summary.rfind(applied.summary, 0), 0u) << current.summary;
		EXPECT_EQ(current.horizontal, applied.horizontal);
		EXPECT_EQ(current.vertical, applied.vertical);
		// Modes made by the driver carry this prefix. Comparing the two truth values catches both
		// a needless new mode and a server mode taken where none should match.
		EXPECT_EQ(current.name.rfind("scanwright-", 0) == 0, applied.created) << current.name;
		EXPECT_EQ(report.width, applied.mode.timing.h_display);
		EXPECT_EQ(report.height, applied.mode.timing.v_display);

		display_mode shown;
		ASSERT_EQ(screen.GetMode(&shown), B_OK);
		EXPECT_EQ(shown.timing, applied.mode.timing);
		EXPECT_EQ(shown.space, B_RGB32);
		EXPECT_EQ(shown.virtual_width, applied.mode.timing.h_display);
		EXPECT_EQ(shown.virtual_height, applied.mode.timing.v_display);
		// A BRect includes its right and bottom edges, so a width of 640 ends at 639.
		EXPECT_EQ(screen.Frame(),
			BRect(0, 0, applied.mode.timing.h_display - 1, applied.mode.timing.v_display - 1));

		trial.Revert();
	}
	EXPECT_FALSE(trial_running());
	EXPECT_EQ(summarize(read_xrandr()), before);
}

// Clocks are given in kHz and printed by xrandr in MHz: 25175 becomes 25.175MHz. A sync without
// its positive flag shows as negative, so flags of 0 give -HSync -VSync. The names become part of
// the test names and must be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(Modes, ApplyAndRevert,
	::testing::Values(AppliedMode{"Preset640x480Shrinks", preset_640x480(), true,
						  "31.500MHz +HSync +VSync *current",
						  "width 640 start 656 end 720 total 840",
						  "height 480 start 481 end 484 total 500"},
		AppliedMode{"Larger1280x1024Grows", mode_1280x1024(), false,
			"108.000MHz +HSync +VSync *current", "width 1280 start 1328 end 1440 total 1688",
			"height 1024 start 1025 end 1028 total 1066"},
		AppliedMode{"ServersOwn640x480WithNegativeSyncs",
			applied_mode({25175, 640, 656, 752, 800, 480, 490, 492, 525, 0}), false,
			"25.175MHz -HSync -VSync *current", "width 640 start 656 end 752 total 800",
			"height 480 start 490 end 492 total 525"},
		AppliedMode{"Interlaced720x480",
			applied_mode({13500, 720, 739, 801, 858, 480, 488, 494, 525, B_TIMING_INTERLACED}),
			true, "13.500MHz -HSync -VSync Interlace *current",
			"width 720 start 739 end 801 total 858", "height 480 start 488 end 494 total 525"},
		AppliedMode{"DoubleScanned320x240",
			applied_mode({12600, 320, 328, 376, 400, 240, 245, 246, 262,
				B_POSITIVE_HSYNC | B_POSITIVE_VSYNC | B_TIMING_DOUBLESCAN}),
			true, "12.600MHz +HSync +VSync DoubleScan *current",
			"width 320 start 328 end 376 total 400", "height 240 start 245 end 246 total 262"}),
	[](const ::testing::TestParamInfo<AppliedMode>& info) { return info.param.name; });

TEST_F(RandRTest, KeepLeavesTheModeOnScreenAfterTheTrial)
{
	{
		BScreenTrial trial;
		display_mode mode = preset_640x480();
		ASSERT_EQ(trial.SetMode(&mode, false), B_OK);
		// Without this call the end of the block would not be a fair test: the mode has to outlast
		// the trial object.
		trial.Keep();
	}
	EXPECT_FALSE(trial_running());
	XrandrReport report = read_xrandr();
	EXPECT_EQ(report.Current().horizontal, "width 640 start 656 end 720 total 840");
	EXPECT_EQ(CurrentMode().timing, preset_640x480().timing);
}

TEST_F(RandRTest, AModeTheServerHasIsUsedAsItIs)
{
	XrandrReport before = read_xrandr();
	XrandrMode start = before.Current();
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		display_mode mode = preset_640x480();
		// Moves away from the start mode first, so that the second call has a real change to make.
		ASSERT_EQ(screen.SetMode(&mode, false), B_OK);
		// The start mode given back by its timings alone finds the server's own mode again.
		display_mode start = StartMode();
		// Colour space and flags are altered on purpose: the match has to rest on the timings.
		start.space = B_RGBA32;
		start.flags = 15;
		ASSERT_EQ(screen.SetMode(&start, false), B_OK);
	}
	XrandrMode after = read_xrandr().Current();
	EXPECT_EQ(after.name, start.name);
	// The id tells the server's own mode from a new one with equal timings.
	EXPECT_EQ(after.id, start.id);
}

}  // namespace
