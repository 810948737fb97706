// The main window's commands, used as a person uses them: typing into the fields, dragging the
// sliders, choosing in the menus and clicking the buttons.
#include <MainWindowFixture.h>

#include <CheckBox.h>
#include <OS.h>
#include <MenuItem.h>
#include <ModeFixtures.h>
#include <PopUpMenu.h>
#include <RadioButton.h>
#include <Slider.h>

#include "switching/TModalWindow.h"

#include <cstring>
#include <tuple>

namespace {

// A stored mode as Save appends it (one tab) and as a rewrite leaves it (two tabs).
const std::string kLineVga = "640x480x60Hz\t25.175\t640 48 16 800\t480 33 10 525\n";
const std::string kLineVgaRewritten = "640x480x60Hz\t25.175\t640 48 16 800\t\t480 33 10 525\n";

const std::vector<std::string> k640x480Texts{
	"31.500", "640", "480", "120", "16", "64", "16", "1", "3"};
const std::vector<std::string> kLineATexts{
	"78.720", "1024", "768", "176", "16", "96", "28", "1", "3"};

class Commands : public MainWindowFixture {
protected:
	std::string ModeLine() { return Text(fWindow->mode_line_text); }

	float Position(const BSlider* slider)
	{
		return Locked([slider](TWindow&) { return slider->Position(); });
	}

	// Labels of the Video Mode menu's items and the label of its marked item.
	std::vector<std::string> MenuLabels()
	{
		return Locked([](TWindow& w) {
			std::vector<std::string> labels;
			for (int32 i = 0; i < w.video_popup->CountItems(); i++)
				labels.emplace_back(w.video_popup->ItemAt(i)->IsSeparator()
						? "---"
						: w.video_popup->ItemAt(i)->Label());
			return labels;
		});
	}

	int32 MarkedItem()
	{
		return Locked([](TWindow& w) {
			return w.video_popup->IndexOf(w.video_popup->FindMarked());
		});
	}
};

TEST_F(Commands, ChoosingAPresetRefillsTheFields)
{
	Open();
	ChooseMode(2);
	EXPECT_EQ(EditTexts(), k640x480Texts);
	EXPECT_EQ(Text(fWindow->h_refresh_view), "Horizontal: 37.50 kHz");
	EXPECT_EQ(Text(fWindow->v_refresh_view), "Vertical: 75.00 Hz");
	EXPECT_EQ(ModeLine(), "\"640x480\" 31.50 640 656 720 840 480 481 484 500");
	EXPECT_EQ(Position(fWindow->xres_slider), 640 / 3000.0f);
	EXPECT_EQ(Position(fWindow->yres_slider), 480 / 3000.0f);
	EXPECT_EQ(SaveLabel(), "Save");
	EXPECT_EQ(Locked([](TWindow& w) { return w.selected_mode; }), 2);
}

TEST_F(Commands, ResolutionsAreLimitedTo3000FromAbove)
{
	Open();
	const struct {
		const char* typed;
		const char* text;
		float position;
		int32 value;
		const char* line;
	} cases[] = {
		{"4000", "3000", 1.0f, 3000, "\"3000x600\" 49.50 3000 3016 3096 3256 "},
		{"3000", "3000", 1.0f, 3000, "\"3000x600\" 49.50 3000 3016 3096 3256 "},
		{"-20", "-20", -20 / 3000.0f, 0, "\"-20x600\" 49.50 -20 -4 76 236 "},
		{"99999999999", "3000", 1.0f, 3000, "\"3000x600\" 49.50 3000 3016 3096 3256 "},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.typed);
		Type(fWindow->xres_text, c.typed);
		EXPECT_EQ(Text(fWindow->xres_text), c.text);
		EXPECT_EQ(Position(fWindow->xres_slider), c.position);
		EXPECT_EQ(Locked([](TWindow& w) { return w.xres_slider->Value(); }), c.value);
		EXPECT_EQ(ModeLine().substr(0, std::strlen(c.line)), c.line);
	}

	Type(fWindow->yres_text, "3001");
	EXPECT_EQ(Text(fWindow->yres_text), "3000");
	EXPECT_EQ(Position(fWindow->yres_slider), 1.0f);
}

TEST_F(Commands, DraggingASliderRewritesItsField)
{
	Open();
	kit::testing::DragSlider(fWindow->xres_slider, 1024);
	kit::testing::DragSlider(fWindow->yres_slider, 768);
	ASSERT_TRUE(kit::testing::WaitIdle(fWindow));
	EXPECT_EQ(Text(fWindow->xres_text), "1024");
	EXPECT_EQ(Text(fWindow->yres_text), "768");
	EXPECT_EQ(ModeLine(), "\"1024x768\" 49.50 1024 1040 1120 1280 768 769 772 793");
}

// While a drag goes on, the window handles the slider's reports and the texts they rewrite
// between the pointer's moves. However those interleave, the drag ends where it was released.
TEST_F(Commands, ADragEndsWhereItIsReleased)
{
	Open();
	for (int32 target : {1500, 300, 2999, 1, 1280, 640, 2048, 800, 1600, 1024}) {
		SCOPED_TRACE(target);
		kit::testing::DragSlider(fWindow->yres_slider, target);
		ASSERT_TRUE(kit::testing::WaitIdle(fWindow));
		EXPECT_EQ(Text(fWindow->yres_text), std::to_string(target));
		EXPECT_EQ(Locked([](TWindow& w) { return w.yres_slider->Value(); }), target);
		EXPECT_EQ(Locked([](TWindow& w) { return w.yres; }), target);
	}
}

// The slider's own rewrite of the Y text reports twice. Handled only after the drag has moved
// the slider on, those reports leave it where the drag put it; the drag's report then rewrites
// the text once more. The test holds the window, so the order is the one given here.
TEST_F(Commands, ASlidersOwnTextReportsLeaveTheSliderWhereTheDragIs)
{
	Open();
	fWindow->Lock();
	fWindow->yres_slider->SetValue(1600);
	BMessage moved('yres');
	fWindow->MessageReceived(&moved);
	fWindow->yres_slider->SetValue(1700);
	fWindow->PostMessage('yres');
	fWindow->Unlock();
	ASSERT_TRUE(kit::testing::WaitIdle(fWindow));
	EXPECT_EQ(Locked([](TWindow& w) { return w.yres_slider->Value(); }), 1700);
	EXPECT_EQ(Text(fWindow->yres_text), "1700");
	EXPECT_EQ(Locked([](TWindow& w) { return w.yres; }), 1700);
}

TEST_F(Commands, PorchesReadTheLeadingNumberOfTheirText)
{
	Open();
	Type(fWindow->sh1_text, "12abc");
	EXPECT_EQ(Text(fWindow->sh1_text), "12abc");
	EXPECT_EQ(ModeLine(), "\"800x600\" 49.50 800 816 896 908 600 601 604 625");
	Type(fWindow->sh1_text, "abc");
	EXPECT_EQ(ModeLine(), "\"800x600\" 49.50 800 816 896 896 600 601 604 625");
}

// Each key repaints the field, the rates and the mode line, and only those.
// A typed clock is kept as typed, negative and not a number too, and the rates and the mode
// line show what comes out of it.
TEST_F(Commands, TypedClocksAreShownAsTheyComeOut)
{
	Open();
	const struct {
		const char* typed;
		const char* horizontal;
		const char* vertical;
		const char* line;
	} cases[] = {
		{"-25", "Horizontal: -23.67 kHz", "Vertical: -37.88 Hz", "\"800x600\" -25.00 "},
		{"nan", "Horizontal: nan kHz", "Vertical: nan Hz", "\"800x600\" nan "},
		{"-inf", "Horizontal: -inf kHz", "Vertical: -inf Hz", "\"800x600\" -inf "},
		{"1e300", "Horizontal: inf kHz", "Vertical: inf Hz", "\"800x600\" inf "},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.typed);
		Type(fWindow->clock_text, c.typed);
		EXPECT_EQ(Text(fWindow->h_refresh_view), c.horizontal);
		EXPECT_EQ(Text(fWindow->v_refresh_view), c.vertical);
		EXPECT_EQ(ModeLine().substr(0, std::strlen(c.line)), c.line);
	}
}

TEST_F(Commands, TypedTimingsRepaintTheWindowAsDrawnAnew)
{
	Open();
	Type(fWindow->sh1_text, "176");
	EXPECT_TRUE(kit::testing::PaintedAsDrawnAnew(fWindow, "typed-sh1"));
	Type(fWindow->clock_text, "78.72");
	EXPECT_TRUE(kit::testing::PaintedAsDrawnAnew(fWindow, "typed-clock"));
}

TEST_F(Commands, TheLineTotalAtZeroKeepsTheRatesShown)
{
	Open();
	for (BTextControl* field : {fWindow->xres_text, fWindow->sh1_text, fWindow->sh2_text})
		Type(field, "0");
	// 80 pixels a line are left, the sync.
	EXPECT_EQ(Text(fWindow->h_refresh_view), "Horizontal: 618.75 kHz");
	EXPECT_EQ(Text(fWindow->v_refresh_view), "Vertical: 990.00 Hz");

	Type(fWindow->hsync_text, "0");
	EXPECT_EQ(Text(fWindow->h_refresh_view), "Horizontal: 618.75 kHz");
	EXPECT_EQ(Text(fWindow->v_refresh_view), "Vertical: 990.00 Hz");
	EXPECT_EQ(ModeLine(), "\"0x600\" 49.50 0 0 0 0 600 601 604 625");
}

// 25.175 MHz is typed, but the float nearest to it lies just below: the rates come out right,
// the mode line shows 25.17, and Save stores 25.174 MHz in a mode named for 59 Hz.
TEST_F(Commands, SaveAModeWithATypedClock)
{
	Open();
	const std::vector<std::pair<BTextControl*, const char*>> typing{{fWindow->clock_text, "25.175"},
		{fWindow->xres_text, "640"}, {fWindow->sh1_text, "48"}, {fWindow->sh2_text, "16"},
		{fWindow->hsync_text, "96"}, {fWindow->yres_text, "480"}, {fWindow->sv1_text, "33"},
		{fWindow->sv2_text, "10"}, {fWindow->vsync_text, "2"}};
	for (const auto& [field, text] : typing)
		Type(field, text);
	EXPECT_EQ(Text(fWindow->h_refresh_view), "Horizontal: 31.47 kHz");
	EXPECT_EQ(Text(fWindow->v_refresh_view), "Vertical: 59.94 Hz");
	EXPECT_EQ(ModeLine(), "\"640x480\" 25.17 640 656 752 800 480 490 492 525");

	Click(fWindow->save_button);
	EXPECT_EQ(ReadSettings(), "640x480x59Hz\t25.175\t640 48 16 800\t480 33 10 525\n");
	EXPECT_EQ(MenuLabels().back(), "640 x 480 ~ 59Hz");
	EXPECT_EQ(MarkedItem(), 9);
	EXPECT_EQ(SaveLabel(), "Delete");
	// The fields show the new entry as it was read back from the file.
	EXPECT_EQ(EditTexts(),
		(std::vector<std::string>{"25.175", "640", "480", "48", "16", "96", "33", "10", "2"}));
}

TEST_F(Commands, SaveThe640x480Preset)
{
	WriteSettings(kLineA);
	Open();
	ChooseMode(2);
	Click(fWindow->save_button);
	EXPECT_EQ(ReadSettings(), kLineA + "640x480x75Hz\t31.500\t640 120 16 840\t480 16 1 500\n");
	EXPECT_EQ(MenuLabels().size(), 11u);
	EXPECT_EQ(MenuLabels().back(), "640 x 480 ~ 75Hz");
	EXPECT_EQ(MarkedItem(), 10);
	EXPECT_EQ(SaveLabel(), "Delete");
	EXPECT_EQ(EditTexts(), k640x480Texts);
	EXPECT_EQ(Locked([](TWindow& w) { return w.selected_mode; }), 10);
}

// A refresh beyond the int range has no whole-number name: Save refuses and writes nothing.
TEST_F(Commands, SaveRefusesARefreshBeyondTheIntRange)
{
	Open();
	Type(fWindow->clock_text, "4000");
	for (BTextControl* field : {fWindow->xres_text, fWindow->yres_text})
		Type(field, "1");
	for (BTextControl* field : {fWindow->sh1_text, fWindow->sh2_text, fWindow->hsync_text,
			 fWindow->sv1_text, fWindow->sv2_text, fWindow->vsync_text})
		Type(field, "0");
	EXPECT_EQ(Text(fWindow->v_refresh_view), "Vertical: 4000000000.00 Hz");

	const int32 beeps = kit::testing::BeepCount();
	testing::internal::CaptureStderr();
	Click(fWindow->save_button);
	const std::string said = testing::internal::GetCapturedStderr();
	EXPECT_EQ(said, "Scanwright : can't save this mode: its vertical refresh is out of range\n");
	EXPECT_EQ(kit::testing::BeepCount(), beeps + 1);
	EXPECT_EQ(ReadSettings(), std::nullopt);
	EXPECT_EQ(SaveLabel(), "Save");
}

TEST_F(Commands, DeleteAStoredModeThenSaveItAgain)
{
	WriteSettings(kLineA + kLineVga);
	Open();
	ChooseMode(9);
	EXPECT_EQ(SaveLabel(), "Delete");
	EXPECT_TRUE(kit::testing::RenderToPng(fWindow,
		kit::testing::OutputPath("main-window-stored-mode.png")));

	Click(fWindow->save_button);
	EXPECT_EQ(ReadSettings(), kLineVgaRewritten);
	EXPECT_EQ(MenuLabels().size(), 10u);
	EXPECT_EQ(MenuLabels().back(), "640 x 480 ~ 60Hz");
	EXPECT_EQ(SaveLabel(), "Save");
	EXPECT_EQ(EditTexts(), kLineATexts);

	Click(fWindow->save_button);
	EXPECT_EQ(ReadSettings(),
		kLineVgaRewritten + "1024x768x75Hz\t78.720\t1024 176 16 1312\t768 28 1 800\n");
	EXPECT_EQ(MenuLabels().back(), "1024 x 768 ~ 75Hz");
	EXPECT_EQ(MarkedItem(), 10);
	EXPECT_EQ(SaveLabel(), "Delete");
}

// A kept Apply reloads the catalogue, and the field shows "Current" again: the button then acts
// on "Current" too, and saves instead of deleting the stored mode no longer shown.
TEST_F(Commands, AfterAKeptApplyTheButtonActsOnWhatTheFieldShows)
{
	WriteSettings(kLineA + kLineVga);
	Open();
	ChooseMode(10);
	ASSERT_EQ(SaveLabel(), "Delete");

	kit::testing::ClickView(fWindow->apply_button);
	const bigtime_t deadline = system_time() + kit::testing::kIdleTimeout;
	while (!global_modal_up.load() && system_time() < deadline)
		snooze(1000);
	ASSERT_TRUE(global_modal_up.load()) << "Apply asked nothing";
	TModalWindow* question = modal_window;
	while (question->IsHidden() && system_time() < deadline)
		snooze(1000);
	ASSERT_TRUE(kit::testing::WaitIdle(question));
	kit::testing::ClickView(question->keep_button);
	ASSERT_TRUE(kit::testing::WaitIdle(fWindow));
	EXPECT_EQ(MarkedItem(), 0);
	EXPECT_EQ(SaveLabel(), "Save");

	Click(fWindow->save_button);
	EXPECT_EQ(ReadSettings(),
		kLineA + kLineVgaRewritten + "640x480x59Hz\t25.175\t640 48 16 800\t480 33 10 525\n");
	EXPECT_EQ(MarkedItem(), 11);
	EXPECT_EQ(SaveLabel(), "Delete");
}

// The file edited by hand while a stored mode is chosen: Delete reads it first, removes the
// chosen mode's line where it stands now, and keeps every line typed meanwhile.
TEST_F(Commands, DeleteKeepsWhatWasTypedByHandMeanwhile)
{
	WriteSettings(kLineA + kLineVga);
	Open();
	ChooseMode(10);
	const std::string typed = "320x240x60Hz\t12.000\t320 10 10 400\t240 5 5 250\n";
	WriteSettings(typed + kLineA + "# by hand\n" + kLineVga);

	testing::internal::CaptureStderr();
	Click(fWindow->save_button);
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
		"Scanwright : settings file lines not read as modes, kept as they are: line 3\n");
	const std::string typedRewritten = "320x240x60Hz\t12.000\t320 10 10 400\t\t240 5 5 250\n";
	EXPECT_EQ(ReadSettings(), typedRewritten + kLineA + "# by hand\n");
	EXPECT_EQ(MenuLabels().size(), 11u);
	EXPECT_EQ(MenuLabels().back(), "1024 x 768 ~ 75Hz");
	EXPECT_EQ(SaveLabel(), "Save");
}

// The chosen mode changed or removed by hand meanwhile: Delete finds nothing to remove and
// only beeps; the menu shows the file as it is now, and the button "Save" with "Current".
TEST_F(Commands, DeleteOfAModeChangedByHandOnlyBeeps)
{
	for (const std::string& edited :
		{kLineA, kLineA + "640x480x60Hz\t25.175\t640 48 16 800\t480 33 10 526\n"}) {
		SCOPED_TRACE(edited);
		WriteSettings(kLineA + kLineVga);
		Open();
		ChooseMode(10);
		WriteSettings(edited);

		const int32 beeps = kit::testing::BeepCount();
		testing::internal::CaptureStderr();
		Click(fWindow->save_button);
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
		EXPECT_EQ(kit::testing::BeepCount(), beeps + 1);
		EXPECT_EQ(ReadSettings(), edited);
		EXPECT_EQ(MenuLabels().size(), size_t(9 + (edited == kLineA ? 1 : 2)));
		EXPECT_EQ(MarkedItem(), 0);
		EXPECT_EQ(SaveLabel(), "Save");
		Close();
	}
}

// Save reads lines added by hand first and appends the new mode after them.
TEST_F(Commands, SaveKeepsWhatWasTypedByHandMeanwhile)
{
	WriteSettings(kLineA);
	Open();
	ChooseMode(2);
	WriteSettings(kLineA + kLineVga);
	Click(fWindow->save_button);
	EXPECT_EQ(ReadSettings(), kLineA + kLineVgaRewritten + kLineB);
	EXPECT_EQ(MenuLabels().size(), 12u);
	EXPECT_EQ(MenuLabels()[10], "640 x 480 ~ 60Hz");
	EXPECT_EQ(MarkedItem(), 11);
	EXPECT_EQ(SaveLabel(), "Delete");
}

// Delete with "Current" or a preset as the selection only beeps: the rewrite is never asked
// for, so nothing is said and the file stays as it is.
TEST_F(Commands, DeleteOfABuiltInModeOnlyBeeps)
{
	WriteSettings(kLineA);
	Open();
	for (int32 selected : {0, 2, 8}) {
		SCOPED_TRACE(selected);
		Locked([selected](TWindow& w) {
			w.selected_mode = selected;
			w.set_label(false);
			return 0;
		});
		const int32 beeps = kit::testing::BeepCount();
		testing::internal::CaptureStderr();
		Click(fWindow->save_button);
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
		EXPECT_EQ(kit::testing::BeepCount(), beeps + 1);
		EXPECT_EQ(ReadSettings(), kLineA);
		EXPECT_EQ(MenuLabels().size(), 10u);
	}
}

// Two presses queued behind each other: the first saves, the second finds the new entry
// selected and deletes it, never the stored mode that was there before.
TEST_F(Commands, AQueuedSecondPressDeletesOnlyTheModeJustSaved)
{
	WriteSettings(kLineA);
	Open();
	ChooseMode(2);
	kit::testing::ClickView(fWindow->save_button);
	kit::testing::ClickView(fWindow->save_button);
	ASSERT_TRUE(kit::testing::WaitIdle(fWindow));
	EXPECT_EQ(ReadSettings(), kLineA);
	EXPECT_EQ(MenuLabels().size(), 10u);
	EXPECT_EQ(MenuLabels().back(), "1024 x 768 ~ 75Hz");
	EXPECT_EQ(SaveLabel(), "Save");
}

// Choosing a stored mode shows "Delete" through the whole refill; the first change after it,
// to any field or slider, shows "Save".
TEST_F(Commands, DeleteTurnsBackIntoSaveAtTheFirstChange)
{
	const std::string kWide = "4000x3200x50Hz\t500.000\t4000 10 10 4040\t\t3200 5 5 3220\n";
	enum class Before { kNothing, kEmptyField, kOtherStoredMode, kPreset };
	enum class Change { kTyping, kDragging };
	const struct {
		const char* what;
		std::string file;
		Before before;
		Change change;
	} cases[] = {
		{"a stored mode, then typing", kLineA + kLineVga, Before::kNothing, Change::kTyping},
		{"a stored mode, then dragging", kLineA + kLineVga, Before::kNothing, Change::kDragging},
		{"a field empty before the refill", kLineA, Before::kEmptyField, Change::kTyping},
		{"X and Y above 3000, limited during the refill", kWide, Before::kNothing, Change::kTyping},
		{"chosen while another countdown runs", kLineA + kLineVga, Before::kOtherStoredMode,
			Change::kTyping},
		{"chosen after a preset", kLineA + kLineVga, Before::kPreset, Change::kDragging},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		WriteSettings(c.file);
		Open();
		switch (c.before) {
			case Before::kNothing:
				break;
			case Before::kEmptyField:
				Type(fWindow->sv2_text, "");
				break;
			case Before::kOtherStoredMode:
				ChooseMode(10);
				break;
			case Before::kPreset:
				ChooseMode(3);
				EXPECT_EQ(SaveLabel(), "Save");
				break;
		}
		ChooseMode(9);
		EXPECT_EQ(SaveLabel(), "Delete");
		if (c.file == kWide) {
			EXPECT_EQ(Text(fWindow->xres_text), "3000");
			EXPECT_EQ(Text(fWindow->yres_text), "3000");
		}

		if (c.change == Change::kTyping) {
			Type(fWindow->sh2_text, "17");
		} else {
			kit::testing::DragSlider(fWindow->yres_slider, 700);
			ASSERT_TRUE(kit::testing::WaitIdle(fWindow));
		}
		EXPECT_EQ(SaveLabel(), "Save");
		Close();
	}
}

TEST_F(Commands, WithoutAStoredModeTheLabelStaysSave)
{
	Open();
	ChooseMode(1);
	for (const char* text : {"1", "12", "abc", ""})
		Type(fWindow->sh1_text, text);
	kit::testing::DragSlider(fWindow->xres_slider, 2000);
	ASSERT_TRUE(kit::testing::WaitIdle(fWindow));
	EXPECT_EQ(SaveLabel(), "Save");
}

// The depth buttons, the workspace menu and the check box only record their choice: nothing is
// recomputed, so the countdown of a chosen stored mode does not move.
TEST_F(Commands, ChoicesChangeNothingElse)
{
	WriteSettings(kLineA);
	Open();
	ChooseMode(9);
	const std::vector<std::string> texts = EditTexts();
	const std::string line = ModeLine();

	const auto choices = [this] {
		return Locked([](TWindow& w) {
			return std::tuple(w.color_space, w.workspace_choice, w.keep_across_reboots);
		});
	};
	Click(fWindow->radio16);
	EXPECT_EQ(choices(), std::tuple(uint32(B_RGB16), uint32('curw'), false));
	Click(fWindow->radio8);
	EXPECT_EQ(choices(), std::tuple(uint32(B_CMAP8), uint32('curw'), false));
	Choose(fWindow->workspace_field, 1);
	EXPECT_EQ(choices(), std::tuple(uint32(B_CMAP8), uint32('allw'), false));
	Click(fWindow->keep_check);
	EXPECT_EQ(choices(), std::tuple(uint32(B_CMAP8), uint32('allw'), true));
	Click(fWindow->radio32);
	Choose(fWindow->workspace_field, 0);
	Click(fWindow->keep_check);
	EXPECT_EQ(choices(), std::tuple(uint32(B_RGBA32), uint32('curw'), false));

	EXPECT_EQ(EditTexts(), texts);
	EXPECT_EQ(ModeLine(), line);
	EXPECT_EQ(SaveLabel(), "Delete");
	Type(fWindow->sh1_text, "100");
	EXPECT_EQ(SaveLabel(), "Save");
}

// Codes outside the table are dropped, as are the separator's index and indexes past the
// catalogue; none of them counts as a recomputation either.
TEST_F(Commands, UnknownCodesChangeNothing)
{
	WriteSettings(kLineA);
	Open();
	ChooseMode(9);
	const std::vector<std::string> texts = EditTexts();
	const std::string line = ModeLine();
	const int32 beeps = kit::testing::BeepCount();

	for (uint32 code : {uint32('null'), uint32('abcd'), uint32(8), uint32(10), uint32(0xffffffff)})
		fWindow->PostMessage(code);
	ASSERT_TRUE(kit::testing::WaitIdle(fWindow));

	EXPECT_EQ(EditTexts(), texts);
	EXPECT_EQ(ModeLine(), line);
	EXPECT_EQ(SaveLabel(), "Delete");
	EXPECT_EQ(Locked([](TWindow& w) { return w.selected_mode; }), 9);
	EXPECT_EQ(ReadSettings(), kLineA);
	EXPECT_EQ(kit::testing::BeepCount(), beeps);
}

}  // namespace
