// The one mode-line formatter in each of its forms, with the numbers a mode being edited can hold.
#include <ModeLineText.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ModeLineText, WritesEachForm)
{
	const kit::mode_line_numbers vga{
		31.5, 640, 656, 720, 840, 480, 481, 484, 500, kit::kPositiveSyncs};
	kit::mode_line_numbers interlaced = vga;
	interlaced.flags = B_POSITIVE_HSYNC | B_TIMING_INTERLACED;
	// A mode being edited: a negative porch, a total beyond 16 bits, a clock no kHz count names.
	const kit::mode_line_numbers edited{-1.005, -3, 70000, 2147483647, -2147483648, 0, 0, 0, 0, 0};
	// The largest clock of a display_timing, kHz over 1000 with every digit.
	display_timing largest{};
	largest.pixel_clock = std::numeric_limits<uint32>::max();
	largest.flags = kit::kPositiveSyncs;

	struct Case {
		kit::mode_line_numbers numbers;
		kit::mode_line_form form;
		const char* written;
	};
	const Case cases[] = {
		{vga, {}, "31.500 640 656 720 840 480 481 484 500 +HSync +VSync"},
		{vga, {.name = "640x480", .clock_decimals = 2, .all_flags = false},
			"\"640x480\" 31.50 640 656 720 840 480 481 484 500"},
		{interlaced, {.name = "640x480", .clock_decimals = 2, .all_flags = false},
			"\"640x480\" 31.50 640 656 720 840 480 481 484 500 +HSync -VSync Interlace"},
		{edited, {.all_flags = false},
			"-1.005 -3 70000 2147483647 -2147483648 0 0 0 0 -HSync -VSync"},
		{kit::mode_line_numbers_of(largest), {}, "4294967.295 0 0 0 0 0 0 0 0 +HSync +VSync"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(kit::format_mode_line(c.numbers, c.form), c.written);
}

}  // namespace
