// The mode list file as text: name forms, the clock, one line, a whole file and its rewrite.
#include "catalogue/ModeList.h"

#include <ModeFixtures.h>

#include <TimingFlags.h>

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace catalogue;

namespace {

// Rewrites `text` as the program does: read it, then compose it again from what was read.
std::string rewrite(const std::string& text, std::optional<size_t> leave_out = std::nullopt,
	const video_mode* appended = nullptr)
{
	// The index in leave_out counts modes, not lines of the file, so a kept line can't be left out
	// this way.
	const ModeList list = parse_mode_list(text);
	return compose_mode_list(list.modes, list.kept, leave_out, appended);
}

// After the clock in kHz come display, back porch, front porch and total, first horizontal, then
// vertical. The sync width is what remains: 1312 - 1024 - 176 - 16 = 96.
const video_mode kModeA = make_mode("1024 x 768 ~ 75Hz", 78720, 1024, 176, 16, 1312, 768, 28, 1,
	800);
const video_mode kModeB = make_mode("640 x 480 ~ 75Hz", 31500, 640, 120, 16, 840, 480, 16, 1, 500);

}  // namespace

// The display form keeps the word's characters; the name written back is the three integers
// read from its start with "%d x %d ~ %dHz", printed with "%dx%dx%dHz".
TEST(NameForms, DisplayFormKeepsTheWordAndTheFileFormIsItsThreeIntegers)
{
	// A display form may have 19 characters, as "12345 x 12345 ~ 1Hz" has. "1234567 x 1234 ~ 12"
	// has 19 as well, but with the "Hz" that writing back adds it would need 21, so it has no file
	// form.
	const struct {
		const char* word;
		const char* display;
		// Empty when the display form can't be turned back into a name for the file.
		std::optional<std::string> written;
	} cases[] = {
		{"1024x768x75Hz", "1024 x 768 ~ 75Hz", "1024x768x75Hz"},
		{"12345x12345x1Hz", "12345 x 12345 ~ 1Hz", "12345x12345x1Hz"},
		{"01024x768x75", "01024 x 768 ~ 75", "1024x768x75Hz"},
		{"+800x600x60Hz", "+800 x 600 ~ 60Hz", "800x600x60Hz"},
		{"800x600x60hz", "800 x 600 ~ 60hz", "800x600x60Hz"},
		{"-1x-2x-3Hz", "-1 x -2 ~ -3Hz", "-1x-2x-3Hz"},
		{"800x600x60Hz!?", "800 x 600 ~ 60Hz!?", "800x600x60Hz"},
		// Not three integers at the start, or no room for "Hz": no name to write back.
		{"x768x75Hz", " x 768 ~ 75Hz", std::nullopt},
		{"640x480x", "640 x 480 ~ ", std::nullopt},
		{"axbxcxd", "a x b ~ cxd", std::nullopt},
		{"1e3x480x60Hz", "1e3 x 480 ~ 60Hz", std::nullopt},
		{"++1x2x3Hz", "++1 x 2 ~ 3Hz", std::nullopt},
		{"9999999999x1x1", "9999999999 x 1 ~ 1", std::nullopt},
		{"1234567x1234x12", "1234567 x 1234 ~ 12", std::nullopt},
		{"2147483647x1x1", "2147483647 x 1 ~ 1", std::nullopt},
		{"1x1x1x1", "1 x 1 ~ 1x1", "1x1x1Hz"},
		{"1x1x+", "1 x 1 ~ +", std::nullopt},
		{"1x+x1", "1 x + ~ 1", std::nullopt},
		{"-x1x1", "- x 1 ~ 1", std::nullopt},
		{"1x1x+-1", "1 x 1 ~ +-1", std::nullopt},
		{"1x2ax3", "1 x 2a ~ 3", std::nullopt},
	};
	// A line is read as a mode exactly when its name has a form to be written back in.
	const std::string groups = "\t31.500\t640 120 16 840\t\t480 16 1 500";
	for (const auto& c : cases) {
		EXPECT_EQ(display_form(c.word), c.display) << c.word;
		EXPECT_EQ(file_form(c.display), c.written) << c.display;
		// The groups are well formed and the same for each word, so the name alone decides whether
		// the line is read.
		EXPECT_EQ(parse_mode_line(c.word + groups).has_value(), c.written.has_value()) << c.word;
	}
}

// A name read back as another one is read as a mode and written back in the form that Save
// gives; a name without three integers stays a line kept as it stands.
TEST(NameForms, ARewriteWritesTheNamesBackInTheirFileForm)
{
	const std::string groups = "\t31.500\t640 120 16 840\t\t480 16 1 500\n";
	// The second and third names become equal once written back, and both lines stay: modes of the
	// same name are not merged.
	EXPECT_EQ(rewrite("01024x768x75" + groups + "+800x600x60Hz" + groups + "800x600x60hz" + groups),
		"1024x768x75Hz" + groups + "800x600x60Hz" + groups + "800x600x60Hz" + groups);
	const ModeList list = parse_mode_list("640x480x" + groups + "1234567x1234x12" + groups);
	EXPECT_TRUE(list.modes.empty());
	EXPECT_EQ(list.kept.size(), 2u);
}

TEST(NameForms, RefusesWordsWithoutTwoXOrTooLong)
{
	// The last word needs its explicit length of 7, because a plain literal would end at the
	// embedded null and lose both x's. "12345x12345x12Hz" is refused for its length: its display
	// form would take 20 characters.
	const std::string cases[] = {
		"", "1024", "1024x768", "12345x12345x12Hz", std::string("10\0x2x3", 7)};
	for (const std::string& word : cases) {
		EXPECT_EQ(display_form(word), std::nullopt) << word;
		EXPECT_FALSE(is_storable_name(word)) << word;
	}
	EXPECT_FALSE(is_storable_name("1 x 2 ~ 3Hz"));
	// This word has a display form, yet it would be written back as 1024x768x75Hz. A storable name
	// must already be in the form that the file gets.
	EXPECT_FALSE(is_storable_name("01024x768x75Hz"));
	EXPECT_TRUE(is_storable_name("1024x768x75Hz"));
}

TEST(Clock, WritesThreeDecimalsAndReadsBackToTheNearestKilohertz)
{
	// The row of 30333333 shows the loss: near 30333 MHz neighbouring floats are 1/512 apart, and
	// the nearest one to 30333.333 prints as 30333.332.
	const struct {
		uint32 khz;
		const char* text;
	} written[] = {{25175, "25.175"}, {107960, "107.960"}, {151200, "151.200"}, {0, "0.000"},
		{78720, "78.720"},
		// Through a 32-bit float, which above 2^14 MHz no longer holds every kHz.
		{30333333, "30333.332"}};
	for (const auto& c : written)
		EXPECT_EQ(format_clock(c.khz), c.text);
	for (const auto& c : written) {
		// From 16384000 kHz on, the text may name another count than the one written, so no exact
		// way back is expected.
		if (c.khz < 16384000) {
			EXPECT_EQ(parse_clock(c.text), c.khz) << c.text;
		}
	}

	// The value is rounded, not cut: 25.1749 MHz is 25174.9 kHz and gives 25175. A minus sign
	// alone is no reason to refuse, as -0.0004 rounds to 0. The last row is close under the 32-bit
	// limit of 4294967295 kHz.
	const struct {
		const char* text;
		uint32 khz;
	} read[] = {{"25.1749", 25175}, {"+31.5", 31500}, {"1e2", 100000}, {"0.0004", 0},
		{"-0.0004", 0}, {"4294967.0", 4294967000u}};
	for (const auto& c : read)
		EXPECT_EQ(parse_clock(c.text), c.khz) << c.text;
}

TEST(Clock, RefusesWhatIsNoCountOfKilohertz)
{
	// The C library's float conversion takes "nan", "inf" and "0x1p4", and stops quietly before
	// the "MHz" of "25.175MHz", so its success alone doesn't make a clock. "4294968" is a plain
	// number, but its 4294968000 kHz don't fit 32 bits.
	for (const char* text : {"", "nan", "inf", "-inf", "-1", "-25.175", "4294968", "1e10", "1e50",
			 "0x1p4", "25.175MHz", "+-1", "1,5", "."})
		EXPECT_EQ(parse_clock(text), std::nullopt) << text;
}

// Below 2^14 MHz a float's step is under the 1/1000 MHz between two counts of kHz.
TEST(Clock, SurvivesAnyNumberOfRewritesBelowSixteenGigahertz)
{
	// One trip per clock is enough: if the same count comes back, the next rewrite starts from the
	// same value and gives the same text.
	std::vector<uint32> clocks;
	for (uint32 khz = 0; khz <= 200000; khz++)
		clocks.push_back(khz);
	// The fixed seed draws the same clocks in each run, so a failure can be repeated.
	std::mt19937 random(7);
	std::uniform_int_distribution<uint32> below_bound(0, 16383999);
	for (int i = 0; i < 100000; i++)
		clocks.push_back(below_bound(random));
	// The last thousand counts below the bound are tried one by one, as floats are furthest apart
	// there: 1/1024 MHz, barely under the 1/1000 needed.
	for (uint32 khz = 16383000; khz < 16384000; khz++)
		clocks.push_back(khz);

	for (uint32 khz : clocks) {
		const std::string text = format_clock(khz);
		ASSERT_EQ(parse_clock(text), khz) << text;
	}
}

TEST(ModeLine, ReadsEveryRunOfWhiteSpaceAlike)
{
	// Long runs of blanks and a clock with leading zeros stretch the line without changing its ten
	// fields.
	const std::string spaced = "1024x768x75Hz" + std::string(40, ' ') + "000078.72"
		+ std::string(30, '\t') + "1024 176 16 1312 768 28 1 800";
	ASSERT_GT(spaced.size(), 78u);
	for (const std::string& line :
		{std::string("1024x768x75Hz\t78.720\t1024 176 16 1312\t\t768 28 1 800"),
			std::string("1024x768x75Hz\t78.720\t1024 176 16 1312\t768 28 1 800"),
			std::string("  1024x768x75Hz 78.720 1024 176 16 1312 768 28 1 800 \r"), spaced}) {
		EXPECT_EQ(parse_mode_line(line), kModeA) << line;
	}
	// The numbers are held to the range of a signed 32-bit integer and not to sense: a negative
	// display or a total of 0 still reads as a mode.
	EXPECT_EQ(parse_mode_line("1x1x1Hz 1 -2147483648 2147483647 +0 -0 0 0 0 0"),
		make_mode("1 x 1 ~ 1Hz", 1000, INT32_MIN, INT32_MAX, 0, 0, 0, 0, 0, 0));
}

TEST(ModeLine, RefusesLinesThatHoldNoWellFormedMode)
{
	// Apart from the two blank ones, each line spoils one thing in a good line. 2147483648 and
	// -2147483649 are one step outside the 32-bit range. The last line has a null inside its final
	// number, which must not pass as an 8 that ends there.
	for (const std::string& line : {
			 std::string(""),
			 std::string(" \t\r"),
			 std::string("1024x768-75Hz 78.720 1024 176 16 1312 768 28 1 800"),
			 std::string("12345x12345x12Hz 78.720 1024 176 16 1312 768 28 1 800"),
			 std::string("1024x768x75Hz 78.720 1024 176 16 1312 768 28 1"),
			 std::string("1024x768x75Hz 78.720 1024 176 16 1312 768 28 1 800 5"),
			 std::string("1024x768x75Hz 78.720 1024 176 sixteen 1312 768 28 1 800"),
			 std::string("1024x768x75Hz 78.720 1024 176 16 1312 768 28 1 800x"),
			 std::string("1024x768x75Hz 78.720 2147483648 176 16 1312 768 28 1 800"),
			 std::string("1024x768x75Hz 78.720 1024 176 16 1312 -2147483649 28 1 800"),
			 std::string("1024x768x75Hz nan 1024 176 16 1312 768 28 1 800"),
			 std::string("1024x768x75Hz -78.72 1024 176 16 1312 768 28 1 800"),
			 std::string("1024x768x75Hz 78.720 1024 176 16 1312 768 28 1 8") + '\0' + "00",
		 }) {
		EXPECT_EQ(parse_mode_line(line), std::nullopt) << line;
	}
}

// A mode's flags follow its ten fields when they are not +HSync +VSync; a line without them is a
// progressive mode with both syncs positive and is written back as it was.
TEST(ModeLine, FlagsAfterTheTenFields)
{
	// On reading, flag words may come in either case and in another order, and a sync that isn't
	// named stays positive: "interlace -hsync" leaves VSync set. On writing, both syncs are
	// spelled out first, then the scan type.
	const struct {
		const char* line;
		uint32 flags;
		const char* rewritten;
	} cases[] = {
		{"640x480x60Hz\t25.175\t640 48 16 800\t\t480 33 10 525", kit::kPositiveSyncs,
			"640x480x60Hz\t25.175\t640 48 16 800\t\t480 33 10 525\n"},
		{"640x480x60Hz\t25.175\t640 48 16 800\t\t480 33 10 525\t-HSync -VSync", 0,
			"640x480x60Hz\t25.175\t640 48 16 800\t\t480 33 10 525\t-HSync -VSync\n"},
		{"720x480x59Hz 13.500 720 57 19 858 480 31 8 525 interlace -hsync",
			B_POSITIVE_VSYNC | B_TIMING_INTERLACED,
			"720x480x59Hz\t13.500\t720 57 19 858\t\t480 31 8 525\t-HSync +VSync Interlace\n"},
		{"320x240x60Hz 12.600 320 24 8 400 240 16 5 262 DoubleScan",
			kit::kPositiveSyncs | B_TIMING_DOUBLESCAN,
			"320x240x60Hz\t12.600\t320 24 8 400\t\t240 16 5 262\t+HSync +VSync DoubleScan\n"},
		{"640x480x60Hz 25.175 640 48 16 800 480 33 10 525 +HSync +VSync", kit::kPositiveSyncs,
			"640x480x60Hz\t25.175\t640 48 16 800\t\t480 33 10 525\n"},
	};
	for (const auto& c : cases) {
		const std::optional<video_mode> mode = parse_mode_line(c.line);
		// Stops here on a line that wasn't read, since the next check looks inside the optional.
		ASSERT_TRUE(mode) << c.line;
		EXPECT_EQ(mode->flags, c.flags) << c.line;
		EXPECT_EQ(rewrite(c.line), c.rewritten);
	}
	// An unknown word after the fields refuses the whole line instead of being dropped, so a
	// rewrite can't lose it.
	EXPECT_EQ(parse_mode_line("640x480x60Hz 25.175 640 48 16 800 480 33 10 525 -HSync Composite"),
		std::nullopt);
}

TEST(ModeListText, TwoLinesReadAsTwoEntriesAndRewriteWithTwoTabs)
{
	const std::string one_tab = "1024x768x75Hz\t78.720\t1024 176 16 1312\t768 28 1 800\n";
	const ModeList list = parse_mode_list(one_tab + kLineBRewritten);
	EXPECT_EQ(list.modes, (std::vector<video_mode>{kModeA, kModeB}));
	EXPECT_TRUE(list.kept.empty());
	// A stored mode is composed afresh, not copied, so the single tab between its two groups
	// becomes two. The number of tabs in the file thus tells nothing about the mode.
	EXPECT_EQ(rewrite(one_tab + kLineBRewritten), kLineA + kLineBRewritten);
}

TEST(ModeListText, LastLineWithoutNewlineCountsOnce)
{
	// Cuts off the final newline; the rewrite has to supply it, or a mode appended later would run
	// on into this line.
	const std::string text = kLineA + kLineBRewritten.substr(0, kLineBRewritten.size() - 1);
	EXPECT_EQ(parse_mode_list(text).modes.size(), 2u);
	EXPECT_EQ(rewrite(text), kLineA + kLineBRewritten);
	EXPECT_TRUE(parse_mode_list("").modes.empty());
	EXPECT_EQ(rewrite(""), "");
}

TEST(ModeListText, DeleteOfTheMiddleOfThreeKeepsTheOthersInOrder)
{
	// Index 1 is the second mode, counted from 0.
	EXPECT_EQ(rewrite(kLineA + kLineBRewritten + kLineC, 1), kLineA + kLineC);
}

TEST(ModeListText, SaveAppendsOneLineWithOneTab)
{
	// The mode to save carries its name in file form, whereas modes read from the file carry the
	// display form.
	const video_mode saved = make_mode("800x600x75Hz", 49500, 800, 160, 16, 1056, 600, 21, 1, 625);
	const std::string appended = "800x600x75Hz\t49.500\t800 160 16 1056\t600 21 1 625\n";
	// The appended line has one tab between its groups where the stored ones have two; it gets the
	// second at the next rewrite, when it is a stored mode itself.
	EXPECT_EQ(rewrite(kLineA + kLineBRewritten + kLineC, std::nullopt, &saved),
		kLineA + kLineBRewritten + kLineC + appended);
	EXPECT_EQ(rewrite("", std::nullopt, &saved), appended);

	// Clearing the HSync bit leaves flags that differ from the default pair, so both sync words
	// are written out.
	video_mode negative = saved;
	negative.flags = B_POSITIVE_VSYNC;
	EXPECT_EQ(rewrite("", std::nullopt, &negative),
		"800x600x75Hz\t49.500\t800 160 16 1056\t600 21 1 625\t-HSync +VSync\n");

	// Read back, the saved mode is the last entry, in display form.
	const ModeList list = parse_mode_list(kLineA + kLineBRewritten + kLineC + appended);
	ASSERT_EQ(list.modes.size(), 4u);
	EXPECT_EQ(list.modes[3],
		make_mode("800 x 600 ~ 75Hz", 49500, 800, 160, 16, 1056, 600, 21, 1, 625));
}

TEST(ModeListText, ClocksStayPutThroughManyRewrites)
{
	// 25.175 has no exact float: the nearest is about 25.1749992. Cutting it to whole kHz instead
	// of rounding would give 25174 at the first rewrite.
	const std::string text = "640x480x59Hz\t25.175\t640 48 16 800\t\t480 33 10 525\n"
							 "1280x1024x60Hz\t107.960\t1280 248 48 1688\t\t1024 38 1 1066\n";
	std::string current = text;
	for (int i = 0; i < 100; i++)
		current = rewrite(current);
	EXPECT_EQ(current, text);
	const ModeList list = parse_mode_list(current);
	EXPECT_EQ(list.modes[0].pixel_clock, 25175u);
	EXPECT_EQ(list.modes[1].pixel_clock, 107960u);
}

TEST(ModeListText, MalformedLineIsKeptInPlaceWithoutShiftingLaterEntries)
{
	const std::string malformed[] = {
		"",
		"   \t",
		"garbage",
		"1024x768 78.720 1024 176 16 1312 768 28 1 800",
		"12345x12345x12Hz 78.720 1024 176 16 1312 768 28 1 800",
		"1024x768x75Hz 78.720 1024 176 16 1312 768 28 1",
		"1024x768x75Hz 78.720 1024 176 16 1312 768 28 1 800 800",
		"1024x768x75Hz 78.720 1024 176 16 1312 768 28 1 eight",
		"1024x768x75Hz 78.720 1024 176 16 1312 768 28 1 99999999999",
		"1024x768x75Hz inf 1024 176 16 1312 768 28 1 800",
	};
	const video_mode saved = make_mode("800x600x75Hz", 49500, 800, 160, 16, 1056, 600, 21, 1, 625);
	const std::string appended = "800x600x75Hz\t49.500\t800 160 16 1056\t600 21 1 625\n";
	// The bad line sits between two good ones, so a reader that lost its place would show it in
	// the second mode.
	for (const std::string& bad : malformed) {
		SCOPED_TRACE("malformed line: \"" + bad + "\"");
		const std::string text = kLineA + bad + "\n" + kLineBRewritten;
		const ModeList list = parse_mode_list(text);
		EXPECT_EQ(list.modes, (std::vector<video_mode>{kModeA, kModeB}));
		ASSERT_EQ(list.kept.size(), 1u);
		// The text is kept without its newline but otherwise to the letter, blanks and tabs
		// included.
		EXPECT_EQ(list.kept[0].text, bad);
		EXPECT_EQ(kept_lines_report(list.kept),
			"Scanwright : settings file lines not read as modes, kept as they are: line 2\n");

		EXPECT_EQ(rewrite(text), text);
		// With the first mode left out, the kept line moves to the top and still stands before the
		// mode it preceded.
		EXPECT_EQ(rewrite(text, 0), bad + "\n" + kLineBRewritten);
		// Index 1 means the second mode, although the bad line is the second line of the file.
		EXPECT_EQ(rewrite(text, 1, nullptr), kLineA + bad + "\n");
		EXPECT_EQ(rewrite(text, std::nullopt, &saved), text + appended);
	}
}

TEST(ModeListText, KeptLinesAtBothEndsAreNamedOnceEach)
{
	// The "#" has no meaning of its own here: such a line survives because it doesn't read as a
	// mode.
	const std::string text = "# my modes\n" + kLineA + kLineBRewritten + "oops\n";
	const ModeList list = parse_mode_list(text);
	EXPECT_EQ(list.modes, (std::vector<video_mode>{kModeA, kModeB}));
	EXPECT_EQ(kept_lines_report(list.kept),
		"Scanwright : settings file lines not read as modes, kept as they are: line 1, line 4\n");
	EXPECT_EQ(rewrite(text, 0), "# my modes\n" + kLineBRewritten + "oops\n");
	// With no line kept the report is empty, so there is nothing to print.
	EXPECT_EQ(kept_lines_report(parse_mode_list(kLineA).kept), "");

	// A malformed last line without a newline is given one when the file is rewritten.
	EXPECT_EQ(rewrite(kLineA + "oops"), kLineA + "oops\n");
}

// The report names the first ten kept lines, then counts the rest, so that a long damaged file
// gives one short line.
TEST(KeptLines, TheReportNamesTenAndCountsTheRest)
{
	std::string text;
	for (int i = 0; i < 1000001; i++)
		text += i == 1 ? kLineA : "oops\n";
	EXPECT_EQ(kept_lines_report(parse_mode_list(text).kept),
		"Scanwright : settings file lines not read as modes, kept as they are: line 1, line 3, "
		"line 4, line 5, line 6, line 7, line 8, line 9, line 10, line 11 and 999,990 more\n");
	// With ten kept lines or fewer, as here, no count of further ones follows.
	EXPECT_EQ(kept_lines_report(parse_mode_list("a\nb\n").kept),
		"Scanwright : settings file lines not read as modes, kept as they are: line 1, line 2\n");
}
