// Mode lines as people paste them, and what cannot be loaded.
#include <PastedModeLine.h>

#include <gtest/gtest.h>

namespace {

// Expected both when a line asks for +HSync and +VSync and when it names no flags at all.
constexpr uint32 kBoth = B_POSITIVE_HSYNC | B_POSITIVE_VSYNC;

// Each row goes in whole, with its command words, comment lines, prose and line ends, so the
// parser has to find the mode line itself. Digits in a name or in prose must not count as timings:
// "1920x1080_60.00" stands unquoted before the clock in the second row. Flags match in any case.
// Where the text holds two mode lines the first wins: the last row expects 78750, not 49500.
TEST(PastedModeLine, ReadsWhatPeoplePaste)
{
	const struct {
		const char* text;
		// The clock is written in MHz and held in kHz, so 25.175 becomes 25175. A negative sync
		// sets no bit, which is why -HSync -VSync gives flags of 0.
		display_timing timing;
	} cases[] = {
		{"xrandr --newmode \"1920x1080_59.96\" 173.000 1920 2048 2248 2576 1080 1083 1088 1120 "
		 "-HSync +VSync",
			{173000, 1920, 2048, 2248, 2576, 1080, 1083, 1088, 1120, B_POSITIVE_VSYNC}},
		{"--newmode 1920x1080_60.00 173.00 1920 2048 2248 2576 1080 1083 1088 1120 -hsync +vsync",
			{173000, 1920, 2048, 2248, 2576, 1080, 1083, 1088, 1120, B_POSITIVE_VSYNC}},
		{"    Modeline \"640x480\"  25.175  640 656 752 800  480 490 492 525  -HSync -VSync  "
		 "# VGA\r\n",
			{25175, 640, 656, 752, 800, 480, 490, 492, 525, 0}},
		// cvt's output, its comment line first.
		{"# 1920x1080 59.93 Hz (CVT 2.07M9-R) hsync: 66.59 kHz; pclk: 138.50 MHz\n"
		 "Modeline \"1920x1080R\"  138.50  1920 1968 2000 2080  1080 1083 1088 1111 +hsync "
		 "-vsync\n",
			{138500, 1920, 1968, 2000, 2080, 1080, 1083, 1088, 1111, B_POSITIVE_HSYNC}},
		// gtf's, with its blank lines and indentation.
		{"\n  # 1920x1080 @ 60.00 Hz (GTF) hsync: 67.08 kHz; pclk: 172.80 MHz\n"
		 "  Modeline \"1920x1080_60.00\"  172.80  1920 2040 2248 2576  1080 1081 1084 1118  "
		 "-HSync +Vsync\n\n",
			{172800, 1920, 2040, 2248, 2576, 1080, 1081, 1084, 1118, B_POSITIVE_VSYNC}},
		// cvt -i puts the scan flag first.
		{"Modeline \"720x480_60.00\"   28.00  720 744 808 896  480 483 493 522 interlace -hsync "
		 "+vsync",
			{28000, 720, 744, 808, 896, 480, 483, 493, 522,
				B_POSITIVE_VSYNC | B_TIMING_INTERLACED}},
		// Bare numbers: both syncs positive.
		{"31.5 640 656 720 840 480 481 484 500",
			{31500, 640, 656, 720, 840, 480, 481, 484, 500, kBoth}},
		{"12.6 320 328 376 400 240 245 246 262 DOUBLESCAN +HSYNC -VSYNC",
			{12600, 320, 328, 376, 400, 240, 245, 246, 262,
				B_POSITIVE_HSYNC | B_TIMING_DOUBLESCAN}},
		// Prose around it, a line with a few numbers before it.
		{"My monitor does 1024 x 768 at 75 Hz. Try this:\n"
		 "Modeline \"1024x768\" 78.75 1024 1040 1136 1312 768 769 772 800 +hsync +vsync\n"
		 "Modeline \"800x600\" 49.5 800 816 896 1056 600 601 604 625 +hsync +vsync\n",
			{78750, 1024, 1040, 1136, 1312, 768, 769, 772, 800, kBoth}},
	};
	for (const auto& c : cases) {
		const kit::pasted_mode_line parsed = kit::parse_pasted_mode_line(c.text);
		// A failed row does not stop the loop, and the refusal is printed to tell why the line was
		// turned down.
		EXPECT_EQ(parsed.status, B_OK) << c.text << ": " << parsed.refusal;
		EXPECT_EQ(parsed.timing, c.timing) << c.text;
	}
}

// The rows cover too few and too many numbers, the range of the clock and of each timing, totals
// below the visible size, and unknown flags. The clock's limit is the largest 32-bit count of kHz,
// 4294967295, written in MHz.
TEST(PastedModeLine, RefusesWhatCannotBeLoadedAndSaysWhy)
{
	const struct {
		const char* text;
		// The whole sentence as the user reads it. It is compared exactly, so a change of wording
		// in the parser has to be made here too.
		const char* refusal;
	} cases[] = {
		{"", "there is no mode line: no pixel clock and no timings"},
		{"Modeline \"640x480\" -hsync -vsync",
			"there is no mode line: no pixel clock and no timings"},
		{"Modeline \"640x480\" 25.175 640 656 752 800 480 490 492 -hsync",
			"there is no mode line: at most 8 numbers stand together, where a mode line has the "
			"clock and eight timings"},
		{"0 640 656 752 800 480 490 492 525", "the pixel clock is 0"},
		{"-25.175 640 656 752 800 480 490 492 525", "the pixel clock is negative"},
		{"9999999 640 656 752 800 480 490 492 525",
			"the pixel clock 9999999 MHz is beyond 4294967.295 MHz"},
		{"25.175 640 656 752 800 480 490 492 525 0",
			"the line has 10 numbers, more than a clock and eight timings"},
		{"25.175 640 656 752.5 800 480 490 492 525", "the timing 752.5 is not a whole number"},
		{"25.175 70000 656 752 800 480 490 492 525", "the timing 70000 is outside 0 to 65535"},
		{"25.175 640 -656 752 800 480 490 492 525", "the timing -656 is outside 0 to 65535"},
		{"25.175 640 656 752 600 480 490 492 525",
			"the horizontal total is smaller than the visible width"},
		{"25.175 640 656 752 800 480 490 492 400",
			"the vertical total is smaller than the visible height"},
		{"25.175 640 656 752 800 480 490 492 525 +CSync",
			"\"+CSync\" is not a flag of a mode line"},
	};
	for (const auto& c : cases) {
		const kit::pasted_mode_line parsed = kit::parse_pasted_mode_line(c.text);
		// Every refusal has the same status; only the text tells them apart.
		EXPECT_EQ(parsed.status, B_BAD_VALUE) << c.text;
		EXPECT_EQ(parsed.refusal, c.refusal) << c.text;
	}
}

}  // namespace
