// The timing arithmetic and its texts, driven the way a refill drives the window: from the texts
// a catalogue entry puts into the fields, parsed back as the handlers parse them.
#include "catalogue/VideoMode.h"
#include "editor/FieldInput.h"
#include "editor/Refill.h"
#include "editor/Timing.h"
#include "editor/TimingText.h"

#include <ModeFixtures.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int32 kInt32Max = std::numeric_limits<int32>::max();
constexpr int32 kInt32Min = std::numeric_limits<int32>::min();

// What the window shows once every report of a refill has been handled.
struct shown {
	std::string horizontal;
	std::string vertical;
	std::string line;
};

shown after_refill(const video_mode& mode)
{
	const refill_texts texts = texts_of_mode(mode);
	timing_fields f;
	f.clock_mhz = parse_clock(texts[kClockField].c_str());
	f.xres = parse_integer(texts[kXField].c_str());
	f.yres = parse_integer(texts[kYField].c_str());
	f.sh1 = parse_integer(texts[kSH1Field].c_str());
	f.sh2 = parse_integer(texts[kSH2Field].c_str());
	f.hsync = parse_integer(texts[kHSyncField].c_str());
	f.sv1 = parse_integer(texts[kSV1Field].c_str());
	f.sv2 = parse_integer(texts[kSV2Field].c_str());
	f.vsync = parse_integer(texts[kVSyncField].c_str());
	const int32 h_total = line_total(f.xres, f.sh1, f.sh2, f.hsync);
	const int32 v_total = line_total(f.yres, f.sv1, f.sv2, f.vsync);
	return {horizontal_refresh_text(horizontal_refresh(f.clock_mhz, h_total).value()),
		vertical_refresh_text(vertical_refresh(f.clock_mhz, h_total, v_total).value()),
		mode_line(f)};
}

class PresetRefresh : public testing::TestWithParam<preset_row> {};

TEST_P(PresetRefresh, ShowsTheRatesOfTheTable)
{
	const shown s = after_refill(GetParam().mode);
	EXPECT_EQ(s.horizontal, GetParam().horizontal);
	EXPECT_EQ(s.vertical, GetParam().vertical);
}

INSTANTIATE_TEST_SUITE_P(BuiltInModes, PresetRefresh, testing::ValuesIn(kPresetTable));

// Both rates are formed in double precision and only then stored as floats: formed in float,
// these two modes show the last digit one off (about 1 in 2000 random modes does).
TEST(Rates, AreFormedInDoublePrecision)
{
	const shown h = after_refill(make_mode("test", 94076, 640, 200, 40, 928, 480, 10, 5, 895));
	EXPECT_EQ(h.horizontal, "Horizontal: 101.37 kHz");
	const shown v = after_refill(make_mode("test", 150181, 1024, 200, 40, 1376, 1024, 100, 5,
		1219));
	EXPECT_EQ(v.vertical, "Vertical: 89.54 Hz");
}

TEST(Refill, TextsAndModeLineOf640x480)
{
	const video_mode mode = make_mode("test", 31500, 640, 120, 16, 840, 480, 16, 1, 500);
	const refill_texts expected{"31.500", "640", "480", "120", "16", "64", "16", "1", "3"};
	EXPECT_EQ(texts_of_mode(mode), expected);
	EXPECT_EQ(after_refill(mode).line, "\"640x480\" 31.50 640 656 720 840 480 481 484 500");
}

TEST(Refill, ATotalBelowDisplayAndPorchesGivesANegativeSync)
{
	const refill_texts texts = texts_of_mode(make_mode("test", 25000, 640, 100, 68, 800, 480, 10,
		10, 490));
	EXPECT_EQ(texts[kHSyncField], "-8");
	EXPECT_EQ(texts[kVSyncField], "-10");
}

TEST(Refill, ClockTextsKeepThreeDecimalsUpToTheLargestCount)
{
	EXPECT_EQ(texts_of_mode(make_mode("test", 25175, 0, 0, 0, 0, 0, 0, 0, 0))[kClockField],
		"25.175");
	EXPECT_EQ(texts_of_mode(make_mode("test", 4294967295u, 0, 0, 0, 0, 0, 0, 0, 0))[kClockField],
		"4294967.295");
}

// 25.175 MHz is just above the float nearest to it, which the mode line shows; the clock saved
// is rounded to the 25175 kHz that were typed.
TEST(TypedClock, TwentyFivePointOneSevenFive)
{
	timing_fields f{parse_clock("25.175"), 640, 48, 16, 96, 480, 33, 10, 2};
	const int32 h_total = line_total(f.xres, f.sh1, f.sh2, f.hsync);
	const int32 v_total = line_total(f.yres, f.sv1, f.sv2, f.vsync);
	ASSERT_EQ(h_total, 800);
	ASSERT_EQ(v_total, 525);
	const float v_refresh = vertical_refresh(f.clock_mhz, h_total, v_total).value();
	EXPECT_EQ(horizontal_refresh_text(horizontal_refresh(f.clock_mhz, h_total).value()),
		"Horizontal: 31.47 kHz");
	EXPECT_EQ(vertical_refresh_text(v_refresh), "Vertical: 59.94 Hz");
	EXPECT_EQ(mode_line(f), "\"640x480\" 25.17 640 656 752 800 480 490 492 525");
	EXPECT_EQ(clock_to_khz(f.clock_mhz), 25175u);
	EXPECT_EQ(save_name(f.xres, f.yres, refresh_for_name(v_refresh).value()), "640x480x59Hz");
}

// The flags follow the numbers in X11's words, except for the progressive mode with both syncs
// positive, whose line is as it always was.
TEST(ModeLineFlags, FollowTheNumbersUnlessBothSyncsArePositive)
{
	const struct {
		uint32 flags;
		const char* tail;
	} cases[] = {
		{B_POSITIVE_HSYNC | B_POSITIVE_VSYNC, ""},
		{B_POSITIVE_VSYNC, " -HSync +VSync"},
		{B_POSITIVE_HSYNC, " +HSync -VSync"},
		{0, " -HSync -VSync"},
		{B_POSITIVE_HSYNC | B_POSITIVE_VSYNC | B_TIMING_INTERLACED, " +HSync +VSync Interlace"},
		{B_TIMING_INTERLACED | B_TIMING_DOUBLESCAN, " -HSync -VSync Interlace DoubleScan"},
		{B_POSITIVE_HSYNC | B_POSITIVE_VSYNC | B_SYNC_ON_GREEN, ""},
	};
	for (const auto& c : cases) {
		timing_fields f{31.5f, 640, 120, 16, 64, 480, 16, 1, 3, c.flags};
		EXPECT_EQ(mode_line(f),
			std::string("\"640x480\" 31.50 640 656 720 840 480 481 484 500") + c.tail);
	}
}

TEST(Totals, ZeroTotalsGiveNoRate)
{
	EXPECT_FALSE(horizontal_refresh(25.0f, 0).has_value());
	EXPECT_FALSE(vertical_refresh(25.0f, 800, 0).has_value());
	// A zero line total makes the frame's pixel count zero as well.
	EXPECT_FALSE(vertical_refresh(25.0f, 0, 525).has_value());
	EXPECT_EQ(mode_line({25.0f, 0, 0, 0, 0, 480, 33, 10, 2}),
		"\"0x480\" 25.00 0 0 0 0 480 490 492 525");
}

TEST(Totals, NegativeValuesAreUsedAsTheyCome)
{
	EXPECT_EQ(line_total(-20, 48, 16, 96), 140);
	EXPECT_EQ(horizontal_refresh(25.0f, -800).value(), -31.25f);
}

// Sums and products beyond 32 bits wrap as 32-bit arithmetic would, without undefined
// behaviour (the sanitizer builds check that).
TEST(Totals, ExtremeValuesWrap)
{
	EXPECT_EQ(line_total(kInt32Max, 1, 0, 0), kInt32Min);
	EXPECT_EQ(line_total(kInt32Min, -1, 0, 0), kInt32Max);
	EXPECT_EQ(sync_width(kInt32Min, 1, 0, 0), kInt32Max);
	EXPECT_FALSE(vertical_refresh(25.0f, 65536, 65536).has_value());
	// 65536 × 65537 = 2^32 + 65536, which wraps to 65536.
	EXPECT_EQ(vertical_refresh(1.0f, 65536, 65537).value(), 1e6f / 65536);
	EXPECT_EQ(mode_line({0, kInt32Max, 0, 1, 0, 0, 0, 0, 0}),
		"\"2147483647x0\" 0.00 2147483647 -2147483648 -2147483648 -2147483648 0 0 0 0");
}

TEST(Texts, DecimalText)
{
	EXPECT_EQ(decimal_text(-5), "-5");
	EXPECT_EQ(decimal_text(0), "0");
	EXPECT_EQ(decimal_text(kInt32Min), "-2147483648");
}

}  // namespace
