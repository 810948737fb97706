// The screen's mode is read once and kept: a change another client makes must still be what the
// next GetMode gives, whether it is the output's mode or the screen's size.
#include "RandRTestSupport.h"

#include <Screen.h>

namespace {

struct OutsideChange {
	const char* name;
	// What the other client runs, as xrandr's arguments.
	const char* xrandr;
	std::function<bool(const display_mode&)> seen;
};

void PrintTo(const OutsideChange& change, std::ostream* out)
{
	*out << change.name;
}

class OutsideChanges : public RandRTest, public ::testing::WithParamInterface<OutsideChange> {};

TEST_P(OutsideChanges, AreSeenByTheNextRead)
{
	const OutsideChange& change = GetParam();
	BScreen screen(B_MAIN_SCREEN_ID);
	display_mode before;
	ASSERT_EQ(screen.GetMode(&before), B_OK);
	ASSERT_FALSE(change.seen(before));

	ASSERT_TRUE(run_xrandr(change.xrandr));
	display_mode after;
	ASSERT_EQ(screen.GetMode(&after), B_OK);
	EXPECT_TRUE(change.seen(after)) << after.timing.h_display << "x" << after.timing.v_display
									<< " on " << after.virtual_width << "x" << after.virtual_height;
}

INSTANTIATE_TEST_SUITE_P(ByXrandr, OutsideChanges,
	::testing::Values(OutsideChange{"OutputMode", "--output DUMMY0 --mode 640x480",
						  [](const display_mode& mode) { return mode.timing.h_display == 640; }},
		OutsideChange{"ScreenSize", "--fb 1280x1024",
			[](const display_mode& mode) { return mode.virtual_width == 1280; }}),
	[](const ::testing::TestParamInfo<OutsideChange>& info) { return info.param.name; });

}  // namespace
