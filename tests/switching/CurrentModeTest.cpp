// "Current" as the screen shows it when it is chosen, flags included, and those flags kept
// through editing and Apply, on the virtual screen.
#include "ApplyFixture.h"

#include "catalogue/BuiltInModes.h"

#include <Screen.h>
#include <TextControl.h>

namespace {

using namespace kit::testing;

constexpr int32 kCurrent = 0;
constexpr int32 kPreset640x480 = 2;

// 640 x 480 at 60 Hz with the polarities of the VGA mode: -HSync -VSync. Its clock, and that
// of the double-scanned mode, survive the float of the editor's clock field.
display_mode vga_negative_syncs()
{
	return applied_mode({25200, 640, 656, 752, 800, 480, 490, 492, 525, 0});
}

// 1280 x 720 as `cvt 1280 720` gives it: -HSync +VSync.
display_mode cvt_1280x720()
{
	return applied_mode({74500, 1280, 1344, 1472, 1664, 720, 723, 728, 748, B_POSITIVE_VSYNC});
}

// 720 x 480 interlaced, as a 15 kHz monitor takes it.
display_mode ntsc_480i()
{
	return applied_mode({13500, 720, 739, 801, 858, 480, 488, 494, 525, B_TIMING_INTERLACED});
}

// 320 x 240 double-scanned for a 31 kHz monitor.
display_mode doublescan_240p()
{
	return applied_mode({12600, 320, 328, 376, 400, 240, 245, 246, 262,
		B_POSITIVE_HSYNC | B_POSITIVE_VSYNC | B_TIMING_DOUBLESCAN});
}

class CurrentMode : public ApplyFixture {
protected:
	std::string ModeLine() { return Text(fWindow->mode_line_text); }

	display_timing ScreenTiming()
	{
		return ScratchEnvironment::VirtualScreen().workspaces[kStartingWorkspace].current.timing;
	}

	void ApplyAndKeep()
	{
		TModalWindow* question = Apply();
		ASSERT_NE(question, nullptr);
		ClickView(question->keep_button);
		WaitForApply();
	}
};

struct FlagCase {
	const char* name;
	display_mode mode;
	const char* modeLine;
	const char* vertical;
};

void PrintTo(const FlagCase& c, std::ostream* out)
{
	*out << c.name;
}

class ScreenFlags : public CurrentMode, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ScreenFlags, SurviveCurrentAnEditAndApply)
{
	const FlagCase& c = GetParam();
	OpenWindow(4, kStartingWorkspace, c.mode);
	EXPECT_EQ(ModeLine(), c.modeLine);
	EXPECT_EQ(Text(fWindow->v_refresh_view), c.vertical);

	ChooseMode(kPreset640x480);
	EXPECT_EQ(ModeLine(), "\"640x480\" 31.50 640 656 720 840 480 481 484 500");
	ChooseMode(kCurrent);
	EXPECT_EQ(ModeLine(), c.modeLine);

	// An edit changes the numbers and keeps the flags.
	const std::string sh1 = Text(fWindow->sh1_text);
	Type(fWindow->sh1_text, std::to_string(std::stoi(sh1) + 8).c_str());
	Type(fWindow->sh1_text, sh1.c_str());
	EXPECT_EQ(ModeLine(), c.modeLine);

	ApplyAndKeep();
	EXPECT_EQ(ScreenTiming(), c.mode.timing);
	ChooseMode(kCurrent);
	EXPECT_EQ(ModeLine(), c.modeLine);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenFlags,
	::testing::Values(FlagCase{"NegativeSyncs", vga_negative_syncs(),
						  "\"640x480\" 25.20 640 656 752 800 480 490 492 525 -HSync -VSync",
						  "Vertical: 60.00 Hz"},
		FlagCase{"Cvt", cvt_1280x720(),
			"\"1280x720\" 74.50 1280 1344 1472 1664 720 723 728 748 -HSync +VSync",
			"Vertical: 59.86 Hz"},
		FlagCase{"Interlaced", ntsc_480i(),
			"\"720x480\" 13.50 720 739 801 858 480 488 494 525 -HSync -VSync Interlace",
			"Vertical: 59.94 Hz"},
		FlagCase{"DoubleScan", doublescan_240p(),
			"\"320x240\" 12.60 320 328 376 400 240 245 246 262 +HSync +VSync DoubleScan",
			"Vertical: 60.11 Hz"},
		FlagCase{"PositiveSyncs", scratch_mode_800x600(),
			"\"800x600\" 49.50 800 816 896 1056 600 601 604 625", "Vertical: 75.00 Hz"}),
	[](const auto& info) { return std::string(info.param.name); });

TEST_F(CurrentMode, PresetsAreAppliedWithPositiveSyncs)
{
	OpenWindow(4, kStartingWorkspace, cvt_1280x720());
	ChooseMode(kPreset640x480);
	ApplyAndKeep();
	const display_timing preset = {
		31500, 640, 656, 720, 840, 480, 481, 484, 500, B_POSITIVE_HSYNC | B_POSITIVE_VSYNC};
	EXPECT_EQ(ScreenTiming(), preset);
}

TEST_F(CurrentMode, StoredModesKeepTheirFlags)
{
	OpenWindow(4, kStartingWorkspace, cvt_1280x720());
	Click(fWindow->save_button);
	EXPECT_EQ(ReadSettings(),
		"1280x720x59Hz\t74.500\t1280 192 64 1664\t720 20 3 748\t-HSync +VSync\n");

	ChooseMode(kPreset640x480);
	ChooseMode(catalogue::kHeadEntries);
	EXPECT_EQ(ModeLine(), "\"1280x720\" 74.50 1280 1344 1472 1664 720 723 728 748 -HSync +VSync");
	ChooseMode(kPreset640x480);
	ApplyAndKeep();
	ChooseMode(catalogue::kHeadEntries);
	ApplyAndKeep();
	EXPECT_EQ(ScreenTiming(), cvt_1280x720().timing);
}

TEST_F(CurrentMode, IsTheScreensModeWhenChosen)
{
	OpenWindow();
	// Another program changes the mode while the window is open.
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		display_mode mode = cvt_1280x720();
		ASSERT_EQ(screen.SetMode(&mode, false), B_OK);
	}
	ChooseMode(kCurrent);
	EXPECT_EQ(EditTexts(),
		(std::vector<std::string>{"74.500", "1280", "720", "192", "64", "128", "20", "3", "5"}));
	EXPECT_EQ(ModeLine(), "\"1280x720\" 74.50 1280 1344 1472 1664 720 723 728 748 -HSync +VSync");
}

}  // namespace
