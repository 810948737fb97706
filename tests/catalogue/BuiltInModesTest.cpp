// The built-in head: the seven presets and entry 0 taken from the screen's mode.
#include "catalogue/BuiltInModes.h"

#include <ModeFixtures.h>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

using namespace catalogue;

TEST(Presets, HoldTheirNamesAndTimingsAndGiveTheirRefreshRates)
{
	ASSERT_EQ(std::size(kPresetTable), size_t(kPresetCount));
	for (int i = 0; i < kPresetCount; i++) {
		const video_mode& p = preset_modes[i];
		const preset_row* expected = kPresetTable;
		EXPECT_EQ(p, expected[i].mode) << "preset " << i + 1;
		EXPECT_EQ(p.h_total - p.h_display - p.h_back_porch - p.h_front_porch, expected[i].h_sync);
		EXPECT_EQ(p.v_total - p.v_display - p.v_back_porch - p.v_front_porch, expected[i].v_sync);
		const double khz = double(p.pixel_clock) / p.h_total;
		EXPECT_NEAR(khz, expected[i].khz, 0.0005) << p.name;
		EXPECT_NEAR(khz * 1000.0 / p.v_total, expected[i].hz, 0.005) << p.name;
	}
}

TEST(Head, EntryZeroTurnsTheScreensSyncPositionsIntoPorches)
{
	display_mode screen;
	screen.timing = {
		78750, 1024, 1040, 1136, 1312, 768, 769, 772, 800, B_POSITIVE_HSYNC | B_POSITIVE_VSYNC};
	video_mode head[kHeadEntries];
	fill_head(head, screen);

	EXPECT_EQ(head[0], make_mode("Current", 78750, 1024, 176, 16, 1312, 768, 28, 1, 800));
	for (int i = 1; i <= kPresetCount; i++)
		EXPECT_EQ(head[i], preset_modes[i - 1]);
	EXPECT_EQ(head[8], video_mode{});

	// A sync end past the total gives a negative porch, not a wrapped 16-bit difference. The
	// entry carries the mode line's flags of the screen's mode, and no other.
	screen.timing = {25175, 640, 656, 752, 700, 480, 490, 492, 65535,
		B_POSITIVE_VSYNC | B_TIMING_INTERLACED | B_SYNC_ON_GREEN};
	video_mode expected = make_mode("Current", 25175, 640, -52, 16, 700, 480, 65043, 10, 65535);
	expected.flags = B_POSITIVE_VSYNC | B_TIMING_INTERLACED;
	EXPECT_EQ(current_mode_entry(screen), expected);
}
