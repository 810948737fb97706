// The built-in head: the seven presets and entry 0 taken from the screen's mode.
#include "catalogue/BuiltInModes.h"

#include <ModeFixtures.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace catalogue;

TEST(Presets, HoldTheirNamesAndTimingsAndGiveTheirRefreshRates)
{
	const struct {
		video_mode mode;
		int32 h_sync, v_sync;
		double khz, hz;
	} expected[] = {
		{make_mode("320 x 240", 16000, 320, 17, 19, 420, 240, 4, 2, 262), 64, 16, 38.095, 145.40},
		{make_mode("640 x 480", 31500, 640, 120, 16, 840, 480, 16, 1, 500), 64, 3, 37.500, 75.00},
		{make_mode("800 x 600", 49500, 800, 160, 16, 1056, 600, 21, 1, 625), 80, 3, 46.875, 75.00},
		{make_mode("1024 x 768", 78720, 1024, 176, 16, 1312, 768, 28, 1, 800), 96, 3, 60.000,
			75.00},
		{make_mode("1152 x 900", 105000, 1152, 256, 64, 1600, 900, 32, 1, 936), 128, 3, 65.625,
			70.11},
		{make_mode("1280 x 1024", 107960, 1280, 248, 48, 1688, 1024, 38, 1, 1066), 112, 3, 63.957,
			60.00},
		{make_mode("1600 x 1200", 151200, 1600, 304, 64, 2160, 1200, 46, 1, 1250), 192, 3, 70.000,
			56.00},
	};
	for (int i = 0; i < kPresetCount; i++) {
		const video_mode& p = preset_modes[i];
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
	screen.timing = {78750, 1024, 1040, 1136, 1312, 768, 769, 772, 800, 0};
	video_mode head[kHeadEntries];
	fill_head(head, screen);

	EXPECT_EQ(head[0], make_mode("Current", 78750, 1024, 176, 16, 1312, 768, 28, 1, 800));
	for (int i = 1; i <= kPresetCount; i++)
		EXPECT_EQ(head[i], preset_modes[i - 1]);
	EXPECT_EQ(head[8], video_mode{});

	// A sync end past the total gives a negative porch, not a wrapped 16-bit difference.
	screen.timing = {25175, 640, 656, 752, 700, 480, 490, 492, 65535, 0};
	EXPECT_EQ(current_mode_entry(screen),
		make_mode("Current", 25175, 640, -52, 16, 700, 480, 65043, 10, 65535));
}
