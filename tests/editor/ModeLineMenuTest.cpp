// The mode-line field's context menu, used as a person uses it: opened with a right click or a
// key, its items chosen with the mouse, the clipboard read and written as another program would.
#include <MainWindowFixture.h>

#include "app/ModeLineMenu.h"

#include <MenuItem.h>
#include <ShownAlert.h>
#include <PopUpMenu.h>

namespace {

using namespace kit::testing;

constexpr int32 kPreset640x480 = 2;
constexpr int32 kPreset800x600 = 3;
constexpr int32 kPreset1024x768 = 4;
constexpr int32 kPreset1280x1024 = 6;

// Positions of the items.
enum : int32 {
	// The numbers skipped are items the tests never choose: 3, 9 and 12 are separators, and 4 is
	// the Sync Polarity label.
	kCopyModeLine = 0,
	kCopyXrandrCommand = 1,
	kPasteModeLine = 2,
	kPositiveSyncs = 5,
	kPositiveHNegativeV = 6,
	kNegativeHPositiveV = 7,
	kNegativeSyncs = 8,
	kInterlace = 10,
	kDoubleScan = 11,
	kCvt = 13,
	kCvtReduced = 14,
	kGtf = 15,
};

class ModeLineMenu : public MainWindowFixture {
protected:
	std::string ModeLine() { return Text(fWindow->mode_line_text); }

	void RightClickModeLine()
	{
		// The point is worked out through Locked, as it reads the view, and is turned into window
		// coordinates because the click goes to the window.
		const BPoint where = Locked([](TWindow& w) {
			return ToWindow(w.mode_line_text, BPoint(w.mode_line_text->Bounds().right - 20, 5));
		});
		kit::testing::Click(fWindow, where, 1, 0, B_SECONDARY_MOUSE_BUTTON);
		ASSERT_TRUE(WaitIdle(fWindow));
		ASSERT_TRUE(IsMenuOpen(fWindow));
	}

	// Opens the menu afresh for each choice and checks that choosing closed it, so calls can
	// follow one another. The window is idle again on return, so the tests read its texts at once.
	void ChooseFromMenu(int32 item)
	{
		RightClickModeLine();
		ASSERT_TRUE(ChooseOpenMenuItem(fWindow, item));
		ASSERT_TRUE(WaitIdle(fWindow));
		EXPECT_FALSE(IsMenuOpen(fWindow));
	}

	// Chooses `item` by the keyboard, as a person who cannot use the mouse does, and returns the
	// text of the alert that refuses it once Enter has dismissed it.
	std::string ChooseRefused(int32 item)
	{
		ClickView(fWindow->mode_line_text);
		PressFunctionKey(fWindow, B_CONTEXT_MENU_KEY);
		// The fatal assertions of gtest need a function that returns void, so this one uses EXPECT
		// and carries on after a failure.
		EXPECT_TRUE(WaitIdle(fWindow));
		// Opened by key, the menu starts with item 0 highlighted, so Paste Mode Line at 2 takes
		// two steps. The bound ends the loop if the highlight never reaches the item.
		for (int32 steps = 0; HighlightedMenuItem(fWindow) != item && steps < 20; steps++) {
			PressKey(fWindow, B_DOWN_ARROW);
			EXPECT_TRUE(WaitIdle(fWindow));
		}
		PressKey(fWindow, B_ENTER);
		BAlert* alert = shown_alert();
		// With no alert the empty text fails the caller's comparison with the expected message.
		if (alert == nullptr)
			return {};
		// The text is taken while the alert is still up, since the Enter below dismisses it.
		const std::string text = alert_text(alert);
		EXPECT_TRUE(WaitIdle(alert));
		PressKey(alert, B_ENTER);
		EXPECT_TRUE(WaitIdle(fWindow));
		return text;
	}

	std::vector<int32> MarkedItems()
	{
		// Positions come in ascending order, so comparing with a full list also proves that no
		// other item is marked.
		return Locked([](TWindow& w) {
			std::vector<int32> marked;
			for (int32 i = 0; i < w.mode_line_menu->CountItems(); i++) {
				if (w.mode_line_menu->ItemAt(i)->IsMarked())
					marked.push_back(i);
			}
			return marked;
		});
	}
};

TEST_F(ModeLineMenu, OpensWithARightClickAndShowsTheFlags)
{
	Open();
	ChooseMode(kPreset640x480);
	RightClickModeLine();
	// Both syncs positive is marked here even though the mode line of this preset prints no flags.
	EXPECT_EQ(MarkedItems(), (std::vector<int32>{kPositiveSyncs}));
	ASSERT_TRUE(RenderMenuToPng(fWindow, OutputPath("mode-line-menu.png")));
	// Separators are written as "---", so the list fixes their places too, and with them the
	// positions in the enum above.
	const std::vector<std::string> labels = Locked([](TWindow& w) {
		std::vector<std::string> all;
		for (int32 i = 0; i < w.mode_line_menu->CountItems(); i++)
			all.emplace_back(w.mode_line_menu->ItemAt(i)->IsSeparator()
					? "---"
					: w.mode_line_menu->ItemAt(i)->Label());
		return all;
	});
	EXPECT_EQ(labels,
		(std::vector<std::string>{"Copy Mode Line", "Copy xrandr Command", "Paste Mode Line", "---",
			"Sync Polarity", "+HSync +VSync", "+HSync -VSync", "-HSync +VSync", "-HSync -VSync",
			"---", "Interlace", "DoubleScan", "---", "Timings from CVT", "CVT Reduced Blanking",
			"GTF"}));
	PressKey(fWindow, B_ESCAPE);
	ASSERT_TRUE(WaitIdle(fWindow));
	EXPECT_FALSE(IsMenuOpen(fWindow));
}

TEST_F(ModeLineMenu, OpensWithTheMenuKeyOrShiftF10WhenFocused)
{
	Open();
	// Not focused: the keys go elsewhere.
	PressFunctionKey(fWindow, B_CONTEXT_MENU_KEY);
	// Waiting first lets the key be handled; otherwise the menu could be found closed merely
	// because nothing had happened yet.
	ASSERT_TRUE(WaitIdle(fWindow));
	EXPECT_FALSE(IsMenuOpen(fWindow));

	ClickView(fWindow->mode_line_text);
	ASSERT_TRUE(WaitIdle(fWindow));
	// Escape closes the menu but leaves the field focused, so the second key opens it without
	// another click.
	for (const auto& [key, modifiers] :
		{std::pair<int32, uint32>{B_CONTEXT_MENU_KEY, 0}, {B_F10_KEY, B_SHIFT_KEY}}) {
		PressFunctionKey(fWindow, key, modifiers);
		ASSERT_TRUE(WaitIdle(fWindow));
		EXPECT_TRUE(IsMenuOpen(fWindow));
		EXPECT_EQ(HighlightedMenuItem(fWindow), kCopyModeLine);
		PressKey(fWindow, B_ESCAPE);
		ASSERT_TRUE(WaitIdle(fWindow));
	}
	// The field is still focused here, so this shows that F10 does nothing without Shift.
	PressFunctionKey(fWindow, B_F10_KEY);
	ASSERT_TRUE(WaitIdle(fWindow));
	EXPECT_FALSE(IsMenuOpen(fWindow));
}

TEST_F(ModeLineMenu, PolarityAndScanFlagsChangeTheModeLineAndTheRate)
{
	Open();
	ChooseMode(kPreset640x480);
	// The flags never alter the numbers, so each expected line is this text with another tail.
	const std::string numbers = "\"640x480\" 31.50 640 656 720 840 480 481 484 500";
	ChooseFromMenu(kNegativeHPositiveV);
	EXPECT_EQ(ModeLine(), numbers + " -HSync +VSync");
	ChooseFromMenu(kPositiveHNegativeV);
	EXPECT_EQ(ModeLine(), numbers + " +HSync -VSync");
	ChooseFromMenu(kInterlace);
	EXPECT_EQ(ModeLine(), numbers + " +HSync -VSync Interlace");
	// 31.5 MHz over 840 x 500 pixels is 75 Hz, and interlacing doubles it to 150.
	EXPECT_EQ(Text(fWindow->v_refresh_view), "Vertical: 150.00 Hz");
	RightClickModeLine();
	EXPECT_EQ(MarkedItems(), (std::vector<int32>{kPositiveHNegativeV, kInterlace}));
	// The menu is already open from the check of the marks, so the item is chosen directly.
	// Choosing a marked scan flag again clears it, which leaves DoubleScan alone in the next line.
	ASSERT_TRUE(ChooseOpenMenuItem(fWindow, kInterlace));
	ChooseFromMenu(kDoubleScan);
	ChooseFromMenu(kNegativeSyncs);
	EXPECT_EQ(ModeLine(), numbers + " -HSync -VSync DoubleScan");
	// Double scan halves the 75 Hz to 37.5.
	EXPECT_EQ(Text(fWindow->v_refresh_view), "Vertical: 37.50 Hz");
	ChooseFromMenu(kDoubleScan);
	ChooseFromMenu(kPositiveSyncs);
	// Progressive with both syncs positive prints no flags, so the line is back to the bare
	// numbers.
	EXPECT_EQ(ModeLine(), numbers);
	EXPECT_EQ(Text(fWindow->v_refresh_view), "Vertical: 75.00 Hz");
}

TEST_F(ModeLineMenu, CopiesTheModeLineAndAnXrandrCommand)
{
	Open();
	ChooseMode(kPreset640x480);
	ChooseFromMenu(kCopyModeLine);
	EXPECT_EQ(ClipboardText(), "\"640x480\" 31.50 640 656 720 840 480 481 484 500");
	// Unlike the mode line, the command has three decimals in the clock, the refresh rate in the
	// name, and both polarities even when they are positive.
	ChooseFromMenu(kCopyXrandrCommand);
	EXPECT_EQ(ClipboardText(),
		"xrandr --newmode \"640x480_75.00\" 31.500 640 656 720 840 480 481 484 500 +HSync +VSync");

	// The name follows the edited clock: 25.175 MHz over 840 x 500 pixels is 59.94 Hz.
	Type(fWindow->clock_text, "25.175");
	ChooseFromMenu(kNegativeSyncs);
	ChooseFromMenu(kCopyXrandrCommand);
	EXPECT_EQ(ClipboardText(),
		"xrandr --newmode \"640x480_59.94\" 25.175 640 656 720 840 480 481 484 500 -HSync -VSync");
}

TEST_F(ModeLineMenu, PasteLoadsTheFirstModeLineWithItsFlags)
{
	Open();
	// The comment line also holds numbers, which must not be taken for timings.
	SetClipboardText("# 1920x1080 59.93 Hz (CVT 2.07M9-R) hsync: 66.59 kHz; pclk: 138.50 MHz\n"
					 "Modeline \"1920x1080R\"  138.50  1920 1968 2000 2080  1080 1083 1088 1111 "
					 "+hsync -vsync\n");
	ChooseFromMenu(kPasteModeLine);
	// The fields hold differences of the pasted positions: 2080 - 2000 = 80, 1968 - 1920 = 48 and
	// 2000 - 1968 = 32 across, then 1111 - 1088 = 23, 1083 - 1080 = 3 and 1088 - 1083 = 5 down.
	EXPECT_EQ(EditTexts(),
		(std::vector<std::string>{"138.500", "1920", "1080", "80", "48", "32", "23", "3", "5"}));
	// The name is made from the size, so the pasted "1920x1080R" loses its R.
	EXPECT_EQ(ModeLine(),
		"\"1920x1080\" 138.50 1920 1968 2000 2080 1080 1083 1088 1111 +HSync -VSync");
}

TEST_F(ModeLineMenu, RefusedPastesLoadNothingBeepAndSayWhy)
{
	Open();
	ChooseMode(kPreset640x480);
	const std::vector<std::string> before = EditTexts();
	const struct {
		const char* text;
		const char* why;
	} cases[] = {
		{"hello", "there is no mode line: no pixel clock and no timings"},
		{"25.175 640 656 752 800 480 490 492",
			"there is no mode line: at most 8 numbers stand "
			"together, where a mode line has the clock and eight timings"},
		{"0 640 656 752 800 480 490 492 525", "the pixel clock is 0"},
		{"25.175 640 656 752 600 480 490 492 525",
			"the horizontal total is smaller than the visible width"},
		{"241.5 3840 3888 3920 4000 2160 2163 2168 2222 +hsync -vsync",
			"its width of 3840 is beyond the fields' 3000"},
	};
	for (const auto& c : cases) {
		SetClipboardText(c.text);
		// Counted again for each case, so the check below means exactly one beep per refusal.
		const int32 beeps = BeepCount();
		::testing::internal::CaptureStderr();
		const std::string alert = ChooseRefused(kPasteModeLine);
		const std::string text = std::string("This mode line cannot be loaded: ") + c.why;
		// The same sentence goes to stderr, with the program's name before it, and to the alert.
		EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Scanwright: " + text + "\n");
		EXPECT_EQ(alert, text);
		EXPECT_EQ(BeepCount(), beeps + 1) << c.text;
		EXPECT_EQ(EditTexts(), before) << c.text;
	}
}

TEST_F(ModeLineMenu, StandardTimingsKeepTheSizeAndTheRefresh)
{
	// The rates come out close to the preset's, not equal: 82 MHz over 1360 x 805 is 74.90 Hz for
	// CVT, and 48.91 MHz over 1040 x 627 is 75.01 Hz for GTF.
	const struct {
		int32 preset;
		int32 item;
		std::vector<std::string> texts;
		const char* modeLine;
	} cases[] = {
		{kPreset1024x768, kCvt, {"82.000", "1024", "768", "168", "64", "104", "30", "3", "4"},
			"\"1024x768\" 82.00 1024 1088 1192 1360 768 771 775 805 -HSync +VSync"},
		{kPreset1280x1024, kCvtReduced,
			{"90.750", "1280", "1024", "80", "48", "32", "20", "3", "7"},
			"\"1280x1024\" 90.75 1280 1328 1360 1440 1024 1027 1034 1054 +HSync -VSync"},
		{kPreset800x600, kGtf, {"48.910", "800", "600", "120", "40", "80", "23", "1", "3"},
			"\"800x600\" 48.91 800 840 920 1040 600 601 604 627 -HSync +VSync"},
	};
	Open();
	// One window serves all cases, as choosing a preset refills the fields the last case changed.
	for (const auto& c : cases) {
		ChooseMode(c.preset);
		ChooseFromMenu(c.item);
		EXPECT_EQ(EditTexts(), c.texts) << c.modeLine;
		EXPECT_EQ(ModeLine(), c.modeLine);
	}

	// Reduced blanking is for multiples of 60 Hz only: at 75 Hz nothing changes.
	ChooseMode(kPreset1024x768);
	const std::vector<std::string> before = EditTexts();
	const int32 beeps = BeepCount();
	::testing::internal::CaptureStderr();
	// The capture around this call only keeps the message out of the test's output; its text is
	// checked through the alert.
	EXPECT_EQ(ChooseRefused(kCvtReduced),
		"There are no standard timings for this mode: CVT "
		"reduced blanking needs a refresh rate that is a multiple of 60 Hz");
	::testing::internal::GetCapturedStderr();
	EXPECT_EQ(BeepCount(), beeps + 1);
	EXPECT_EQ(EditTexts(), before);
}

}  // namespace
