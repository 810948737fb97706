// A mode of ours left on the server by an earlier run (one that crashed, or a kept mode from
// before): reused when its timings fit, deleted and made again when they do not, and never the
// cause of a BadName.
#include "RandRTestSupport.h"

#include <Screen.h>
// After GoogleTest: Xlib's headers define None.
#include <x11/RandRModes.h>

namespace {

struct Leftover {
	const char* name;
	// The leftover's timings, as xrandr --newmode takes them.
	const char* timings;
	// Whether the leftover is on screen when the mode is applied.
	bool shown;
	bool reused;
	// What the applied mode is called.
	const char* suffix;
};

void PrintTo(const Leftover& leftover, std::ostream* out)
{
	*out << leftover.name;
}

class LeftoverModes : public RandRTest, public ::testing::WithParamInterface<Leftover> {};

TEST_P(LeftoverModes, AreReusedOrReplaced)
{
	const Leftover& leftover = GetParam();
	const display_mode preset = preset_640x480();
	const std::string name = kit::created_mode_name(preset.timing);
	ASSERT_TRUE(run_xrandr("--newmode " + name + " " + leftover.timings));
	if (leftover.shown) {
		ASSERT_TRUE(run_xrandr("--addmode DUMMY0 " + name));
		ASSERT_TRUE(run_xrandr("--output DUMMY0 --mode " + name));
	}
	std::vector<XrandrMode> before = read_xrandr().Named(name);
	ASSERT_EQ(before.size(), 1u);

	{
		BScreen screen(B_MAIN_SCREEN_ID);
		display_mode mode = preset;
		ASSERT_EQ(screen.SetMode(&mode), B_OK);
		XrandrMode current = read_xrandr().Current();
		EXPECT_EQ(current.name, name + leftover.suffix);
		EXPECT_EQ(current.id == before[0].id, leftover.reused);
		EXPECT_EQ(current.horizontal, "width 640 start 656 end 720 total 840");
		EXPECT_EQ(current.vertical, "height 480 start 481 end 484 total 500");
		EXPECT_EQ(current.summary.rfind("31.500MHz +HSync +VSync", 0), 0u) << current.summary;
	}
	EXPECT_EQ(CurrentMode().timing, preset.timing);
}

INSTANTIATE_TEST_SUITE_P(EarlierRuns, LeftoverModes,
	::testing::Values(Leftover{"SameTimings", "31.5 640 656 720 840 480 481 484 500 +hsync +vsync",
						  false, true, ""},
		Leftover{
			"OtherTimings", "31.5 640 664 728 840 480 482 485 500 -hsync -vsync", false, false, ""},
		Leftover{"OtherTimingsOnScreen", "31.5 640 664 728 840 480 482 485 500 -hsync -vsync", true,
			false, "-2"}),
	[](const ::testing::TestParamInfo<Leftover>& info) { return info.param.name; });

}  // namespace
