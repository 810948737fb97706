// The mode line text the driver hands to its guard and keeps for login: what it reads back, and
// what it refuses.
#include <x11/ModeLine.h>

#include <gtest/gtest.h>

namespace {

constexpr uint32 kBoth = B_POSITIVE_HSYNC | B_POSITIVE_VSYNC;

// Takes each text through parsing and back through formatting. The written form may differ from
// the input: spacing, letter case and the number of decimals are made uniform.
TEST(ModeLine, ReadsWhatItWritesAndWhatPeopleType)
{
	struct Case {
		const char* text;
		display_timing timing;
		const char* written;
	};
	// The clock is text in MHz with up to three decimals and is stored in kHz: 13.5 becomes 13500
	// and is written as 13.500, and 0.001 becomes 1. The last case holds the largest value
	// accepted for a timing number, 65535, together with zeros: the parser does not judge whether
	// a mode makes sense.
	const Case cases[] = {
		{"31.500 640 656 720 840 480 481 484 500 +HSync +VSync",
			{31500, 640, 656, 720, 840, 480, 481, 484, 500, kBoth},
			"31.500 640 656 720 840 480 481 484 500 +HSync +VSync"},
		{"25.175 640 656 752 800 480 490 492 525 -HSync -VSync",
			{25175, 640, 656, 752, 800, 480, 490, 492, 525, 0},
			"25.175 640 656 752 800 480 490 492 525 -HSync -VSync"},
		{"  108\t1280 1328 1440 1688 1024 1025 1028 1066 +hsync -vsync\n",
			{108000, 1280, 1328, 1440, 1688, 1024, 1025, 1028, 1066, B_POSITIVE_HSYNC},
			"108.000 1280 1328 1440 1688 1024 1025 1028 1066 +HSync -VSync"},
		{"13.5 720 739 801 858 480 488 494 525 -HSync -VSync Interlace",
			{13500, 720, 739, 801, 858, 480, 488, 494, 525, B_TIMING_INTERLACED},
			"13.500 720 739 801 858 480 488 494 525 -HSync -VSync Interlace"},
		{"12.6 320 328 376 400 240 245 246 262 +HSync +VSync interlace DOUBLESCAN",
			{12600, 320, 328, 376, 400, 240, 245, 246, 262,
				kBoth | B_TIMING_INTERLACED | B_TIMING_DOUBLESCAN},
			"12.600 320 328 376 400 240 245 246 262 +HSync +VSync Interlace DoubleScan"},
		{"0.001 65535 65535 65535 65535 0 0 0 0 -HSync +VSync",
			{1, 65535, 65535, 65535, 65535, 0, 0, 0, 0, B_POSITIVE_VSYNC},
			"0.001 65535 65535 65535 65535 0 0 0 0 -HSync +VSync"},
	};
	for (const Case& c : cases) {
		display_timing timing;
		ASSERT_EQ(kit::parse_mode_line(c.text, &timing), B_OK) << c.text;
		EXPECT_EQ(timing, c.timing) << c.text;
		EXPECT_EQ(kit::format_mode_line(timing), c.written);
	}
}

TEST(ModeLine, RefusesAnythingElseAndLeavesTheTimingAlone)
{
	// The clock needs digits on both sides of a point and at most three after it; 99999999 MHz
	// would be more kHz than 32 bits can hold. 65536 is one past the largest timing number. The
	// sync flags need their signs and come in a fixed order, horizontal first, then Interlace
	// before DoubleScan, without repeats.
	const char* refused[] = {
		"",
		"31.500 640 656 720 840 480 481 484 +HSync +VSync",
		"31.500 640 656 720 840 480 481 484 500 500 +HSync +VSync",
		"31.5000 640 656 720 840 480 481 484 500 +HSync +VSync",
		"31. 640 656 720 840 480 481 484 500 +HSync +VSync",
		".5 640 656 720 840 480 481 484 500 +HSync +VSync",
		"-31.5 640 656 720 840 480 481 484 500 +HSync +VSync",
		"0x1f 640 656 720 840 480 481 484 500 +HSync +VSync",
		"99999999 640 656 720 840 480 481 484 500 +HSync +VSync",
		"31.500 65536 656 720 840 480 481 484 500 +HSync +VSync",
		"31.500 640 -656 720 840 480 481 484 500 +HSync +VSync",
		"31.500 640 656 720 840 480 481 484 500 HSync VSync",
		"31.500 640 656 720 840 480 481 484 500 +VSync +HSync",
		"31.500 640 656 720 840 480 481 484 500 +HSync +VSync DoubleScan Interlace",
		"31.500 640 656 720 840 480 481 484 500 +HSync +VSync Interlace Interlace",
		"31.500 640 656 720 840 480 481 484 500 +HSync +VSync Composite",
	};
	for (const char* text : refused) {
		// Ten different values, none of them zero, so that a field written before the refusal
		// shows in the comparison below.
		display_timing timing{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
		EXPECT_EQ(kit::parse_mode_line(text, &timing), B_BAD_DATA) << text;
		EXPECT_EQ(timing, (display_timing{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << text;
	}
}

}  // namespace
