/*
 * Checks the two conversions behind Apply, from a clock in MHz to whole kHz and from the editor's
 * fields to a display_mode, by calling them directly, with no window or screen. Tables of cases
 * feed two parameterized tests, one for the clock and one for the sync positions and totals. A
 * last test fills in one complete mode and checks the members that the tables leave out. The cases
 * lean on the edges: rounding, negative and infinite clocks, and sums too large for 16 bits.
 */
#include "switching/MakeDisplayMode.h"

#include "editor/Timing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

struct ClockCase {
	float mhz;
	uint32 khz;
};

class PixelClock : public testing::TestWithParam<ClockCase> {};

TEST_P(PixelClock, IsRoundedToWholeKilohertz)
{
	EXPECT_EQ(clock_to_khz(GetParam().mhz), GetParam().khz) << GetParam().mhz;
}

constexpr float kInf = std::numeric_limits<float>::infinity();

// The last two finite clocks are neighbouring floats on either side of the limit: 4294967.0 MHz is
// 4294967000 kHz and fits, while 4294967.5 would be 4294967500, above 4294967295, and gives the
// largest value.
INSTANTIATE_TEST_SUITE_P(Clocks, PixelClock,
	testing::Values(
		// The float nearest 25.175 lies just below it; rounding still gives 25175 kHz.
		ClockCase{25.175f, 25175}, ClockCase{6.7f, 6700}, ClockCase{108.0f, 108000},
		ClockCase{78.75f, 78750}, ClockCase{0.0009f, 1}, ClockCase{0.0004f, 0}, ClockCase{0.0f, 0},
		ClockCase{-0.0004f, 0},
		// Out of the 32-bit range: no undefined conversion, a value the screen check refuses
		// (zero) or the largest clock.
		ClockCase{-25.0f, 0}, ClockCase{std::nanf(""), 0}, ClockCase{-kInf, 0},
		ClockCase{1e7f, UINT32_MAX}, ClockCase{kInf, UINT32_MAX},
		ClockCase{4294967.0f, 4294967000u}, ClockCase{4294967.5f, UINT32_MAX}));

// The expected numbers are uint16, so a sum that does not fit is listed as its remainder modulo
// 65536.
struct GeometryCase {
	const char* what;
	mode_fields fields;
	uint16 display, syncStart, syncEnd, total;
};

class Geometry : public testing::TestWithParam<GeometryCase> {};

// The horizontal and the vertical fields are built alike: each case is checked both ways.
TEST_P(Geometry, HorizontalAndVerticalTimings)
{
	const GeometryCase& c = GetParam();
	mode_fields vertical;
	vertical.yres = c.fields.xres;
	vertical.sv2 = c.fields.sh2;
	vertical.vsync = c.fields.hsync;
	vertical.v_total = c.fields.h_total;

	const display_mode h = make_display_mode(c.fields);
	EXPECT_EQ(h.timing.h_display, c.display);
	EXPECT_EQ(h.timing.h_sync_start, c.syncStart);
	EXPECT_EQ(h.timing.h_sync_end, c.syncEnd);
	EXPECT_EQ(h.timing.h_total, c.total);
	EXPECT_EQ(h.virtual_width, c.display);

	const display_mode v = make_display_mode(vertical);
	EXPECT_EQ(v.timing.v_display, c.display);
	EXPECT_EQ(v.timing.v_sync_start, c.syncStart);
	EXPECT_EQ(v.timing.v_sync_end, c.syncEnd);
	EXPECT_EQ(v.timing.v_total, c.total);
	EXPECT_EQ(v.virtual_height, c.display);
}

mode_fields horizontal(int32 xres, int32 sh2, int32 hsync, int32 total)
{
	// No back porch is given: the total comes in ready-made, and the sync positions need only the
	// other three.
	mode_fields f;
	f.xres = xres;
	f.sh2 = sh2;
	f.hsync = hsync;
	f.h_total = total;
	return f;
}

// In "sumWraps" 65535 + 2 = 65537 leaves 1 and 3 more gives 4; in "negative" -1 - 2 = -3 becomes
// 65533, and 5 more gives 2.
INSTANTIATE_TEST_SUITE_P(Timings, Geometry,
	testing::Values(GeometryCase{"vesa1024", horizontal(1024, 16, 96, 1312), 1024, 1040, 1136,
						1312},
		GeometryCase{"vga480", horizontal(480, 10, 2, 525), 480, 490, 492, 525},
		// The totals are taken as the last recomputation left them, even when they disagree.
		GeometryCase{"staleTotal", horizontal(800, 40, 128, 0), 800, 840, 968, 0},
		GeometryCase{"beyond16Bits", horizontal(70000, 0, 0, 70000), 4464, 4464, 4464, 4464},
		GeometryCase{"sumWraps", horizontal(65535, 2, 3, 65540), 65535, 1, 4, 4},
		GeometryCase{"negative", horizontal(-1, -2, 5, -1312), 65535, 65533, 2, 64224},
		GeometryCase{"int32Overflow", horizontal(INT32_MAX, 1, INT32_MAX, 0), 65535, 0, 65535, 0}),
	[](const testing::TestParamInfo<GeometryCase>& info) { return info.param.what; });

// Width and height differ, so that a mix-up of the two axes would show in the virtual size.
TEST(MakeDisplayMode, FixedFieldsAndColourSpace)
{
	mode_fields f = horizontal(1024, 16, 96, 1312);
	f.clock_mhz = 78.75f;
	f.yres = 768;
	f.sv2 = 1;
	f.vsync = 3;
	f.v_total = 800;
	f.color_space = 0x2008;

	const display_mode m = make_display_mode(f);
	EXPECT_EQ(m.timing.pixel_clock, 78750u);
	EXPECT_EQ(m.timing.flags, 0x60000000u);
	EXPECT_EQ(m.space, 0x2008u);
	EXPECT_EQ(m.h_display_start, 0);
	EXPECT_EQ(m.v_display_start, 0);
	EXPECT_EQ(m.flags, 15u);
	EXPECT_EQ(m.virtual_width, 1024);
	EXPECT_EQ(m.virtual_height, 768);
}

}  // namespace
