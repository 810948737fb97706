// The words of a mode line's flags, and the vertical rate a monitor sees for them.
#include <TimingFlags.h>

#include <gtest/gtest.h>

namespace {

TEST(TimingFlags, WordsInAnyCase)
{
	const struct {
		const char* word;
		kit::FlagWord flag;
		bool positive;
	} cases[] = {
		{"+HSync", kit::FlagWord::kHSync, true},
		{"-hsync", kit::FlagWord::kHSync, false},
		{"+VSYNC", kit::FlagWord::kVSync, true},
		{"-vSync", kit::FlagWord::kVSync, false},
		{"interlace", kit::FlagWord::kInterlace, false},
		{"DoubleScan", kit::FlagWord::kDoubleScan, false},
		{"HSync", kit::FlagWord::kNone, false},
		{"*HSync", kit::FlagWord::kNone, false},
		{"+CSync", kit::FlagWord::kNone, false},
		{"Interlaced", kit::FlagWord::kNone, false},
		{"", kit::FlagWord::kNone, false},
	};
	for (const auto& c : cases) {
		// Reset for each word, so that a true left by an earlier case cannot pass for this one's
		// answer. Words without a sign, and words that are refused, must leave it false.
		bool positive = false;
		EXPECT_EQ(kit::flag_word(c.word, &positive), c.flag) << c.word;
		EXPECT_EQ(positive, c.positive) << c.word;
	}
}

TEST(TimingFlags, WrittenPolaritiesFirst)
{
	EXPECT_EQ(kit::flag_words(kit::kPositiveSyncs), "+HSync +VSync");
	// A sync without its positive flag is written with a minus rather than left out:
	// B_POSITIVE_VSYNC alone still gives "-HSync +VSync".
	EXPECT_EQ(kit::flag_words(B_POSITIVE_VSYNC | B_TIMING_DOUBLESCAN), "-HSync +VSync DoubleScan");
	EXPECT_EQ(kit::flag_words(B_TIMING_INTERLACED | B_TIMING_DOUBLESCAN),
		"-HSync -VSync Interlace DoubleScan");
}

TEST(TimingFlags, FieldRateOfInterlacedHalfRateOfDoubleScanned)
{
	EXPECT_EQ(kit::shown_vertical_rate(29.97, 0), 29.97);
	// 29.97 * 2 = 59.94. Doubling and halving are exact in binary floating point, so the rates can
	// be compared with EXPECT_EQ, without a tolerance.
	EXPECT_EQ(kit::shown_vertical_rate(29.97, B_TIMING_INTERLACED), 59.94);
	EXPECT_EQ(kit::shown_vertical_rate(120.0, B_TIMING_DOUBLESCAN), 60.0);
	// The two flags cancel out: 60 * 2 / 2 = 60.
	EXPECT_EQ(kit::shown_vertical_rate(60.0, B_TIMING_INTERLACED | B_TIMING_DOUBLESCAN), 60.0);
}

}  // namespace
