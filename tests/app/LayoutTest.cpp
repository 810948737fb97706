// The main window as it stands when built: every control in its place with its name, label,
// messages and initial value, the fields read from the screen's mode.
#include <MainWindowFixture.h>

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <RadioButton.h>
#include <Slider.h>
#include <StringView.h>
#include <TextControl.h>

#include <cstring>

namespace {

// The masks below are compared whole with what a view reports, so an extra flag fails a test just
// as a lacking one does.
constexpr uint32 kFollow = B_FOLLOW_LEFT | B_FOLLOW_TOP;
constexpr uint32 kControl = B_WILL_DRAW | B_NAVIGABLE;
constexpr uint32 kBox = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP;
constexpr uint32 kSlider = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE;

// What one view must report. The frame is in the parent's coordinates, and a null parent skips the
// parent check.
struct view_row {
	const BView* view;
	const char* name;
	const BView* parent;
	BRect frame;  // controls take their own height, so only boxes and string views keep bottom
	bool ownHeight;
	uint32 flags;
};

// What one control must report: `sent` is the command of its own message, `modified` that of the
// message it sends while its value is being changed.
struct control_row {
	const BControl* control;
	const char* label;
	uint32 sent;
	uint32 modified;  // 0: none
	float divider;  // -1: none
};

// Asks the two kinds of control in the table that can have a modification message, text controls
// and sliders. Buttons, radio buttons and check boxes fall through to 0, the same result as a text
// control or slider with no such message set.
uint32 ModificationCode(const BControl* control)
{
	if (const auto* text = dynamic_cast<const BTextControl*>(control))
		return text->ModificationMessage() != nullptr ? text->ModificationMessage()->what : 0;
	if (const auto* slider = dynamic_cast<const BSlider*>(control))
		return slider->ModificationMessage() != nullptr ? slider->ModificationMessage()->what : 0;
	return 0;
}

// The table gives a divider for text controls alone; -1 cannot be mistaken for one of the widths
// it lists.
float Divider(const BControl* control)
{
	const auto* text = dynamic_cast<const BTextControl*>(control);
	return text != nullptr ? text->Divider() : -1;
}

class Layout : public MainWindowFixture {};

TEST_F(Layout, EveryControlAsTabled)
{
	TWindow& w = Open();
	// The window's own thread is running once Open() has shown it, so the lock is held through the
	// checks to keep its state still while it is read.
	w.Lock();
	EXPECT_STREQ(w.Title(), "Scanwright");
	EXPECT_EQ(w.Frame(), BRect(0, 0, 400, 225));
	EXPECT_EQ(w.Flags(), uint32(B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_ASYNCHRONOUS_CONTROLS));
	ASSERT_EQ(w.CountChildren(), 1);
	EXPECT_EQ(w.ChildAt(0), w.main_view);
	EXPECT_EQ(w.main_view->ViewColor(), ui_color(B_PANEL_BACKGROUND_COLOR));
	EXPECT_EQ(w.main_view->ResizingMode(), uint32(B_FOLLOW_NONE));

	// Rows find their view through the window's member, not by name, because several views share a
	// name such as "bla". Where ownHeight is true the bottom of 0 is a mere filler that is not
	// compared.
	const view_row views[] = {
		{w.main_view, "Scanwright MainView", nullptr /* the window */, {0, 0, 400, 225}, false, 0},
		{w.size_box, "box:size", w.main_view, {10, 5, 250, 210}, false, kBox},
		{w.xres_text, "bla", w.size_box, {20, 30, 68, 0}, true, kControl},
		{w.yres_text, "bla", w.size_box, {20, 55, 68, 0}, true, kControl},
		{w.xres_slider, "slider:xres", w.size_box, {70, 30, 230, 0}, true, kSlider},
		{w.yres_slider, "slider:yres", w.size_box, {70, 55, 230, 0}, true, kSlider},
		{w.sh1_text, "bla", w.size_box, {8, 85, 65, 0}, true, kControl},
		{w.sh2_text, "bla", w.size_box, {78, 85, 135, 0}, true, kControl},
		{w.hsync_text, "bla", w.size_box, {148, 85, 215, 0}, true, kControl},
		{w.sv1_text, "bla", w.size_box, {8, 110, 65, 0}, true, kControl},
		{w.sv2_text, "bla", w.size_box, {78, 110, 135, 0}, true, kControl},
		{w.vsync_text, "bla", w.size_box, {148, 110, 215, 0}, true, kControl},
		{w.clock_text, "bla", w.size_box, {118, 140, 221, 0}, true, kControl},
		{w.mode_line_text, "btc:xconfig", w.size_box, {8, 170, 221, 0}, true, kControl},
		{w.refresh_box, "box:refresh", w.main_view, {260, 11, 390, 65}, false, kBox},
		{w.h_refresh_view, "HRefreshView", w.refresh_box, {10, 20, 115, 30}, false, B_WILL_DRAW},
		{w.v_refresh_view, "HRefreshView", w.refresh_box, {10, 37, 115, 47}, false, B_WILL_DRAW},
		{w.space_box, "box:space", w.main_view, {260, 70, 390, 134}, false, kBox},
		{w.radio8, "rb:8", w.space_box, {10, 12, 60, 0}, true, kControl},
		{w.radio16, "rb:16", w.space_box, {10, 27, 60, 0}, true, kControl},
		{w.radio32, "rb:32", w.space_box, {10, 42, 60, 0}, true, kControl},
		{w.workspace_field, "Workspace", w.main_view, {259, 141, 390, 0}, true, kControl},
		{w.apply_button, "button:set", w.main_view, {260, 185, 320, 0}, true, kControl},
		{w.save_button, "button:save", w.main_view, {325, 185, 385, 0}, true, kControl},
		{w.keep_check, "check:keep", w.main_view, {260, 166, 380, 0}, true, kControl},
	};
	for (const view_row& row : views) {
		SCOPED_TRACE(row.name);
		// Ends the test before a null member is used by the checks below.
		ASSERT_NE(row.view, nullptr);
		EXPECT_STREQ(row.view->Name(), row.name);
		if (row.parent != nullptr) {
			EXPECT_EQ(row.view->Parent(), row.parent);
		}
		const BRect frame = row.view->Frame();
		EXPECT_EQ(frame.left, row.frame.left);
		EXPECT_EQ(frame.top, row.frame.top);
		EXPECT_EQ(frame.right, row.frame.right);
		if (!row.ownHeight) {
			EXPECT_EQ(frame.bottom, row.frame.bottom);
		}
		// The main view is the exception: it follows nothing, as checked above, and has no flags,
		// while the views inside it and its boxes keep to the left and top.
		if (row.view != w.main_view) {
			EXPECT_EQ(row.view->ResizingMode(), kFollow);
			EXPECT_EQ(row.view->Flags(), row.flags);
		} else {
			EXPECT_EQ(row.view->Flags(), 0u);
		}
	}

	// Children in the order they were made; the box's label view is the Video Mode field.
	const auto children = [](const BView* parent) {
		// Lists the direct children in the parent's own order, so comparing two lists checks the
		// order as well as the membership.
		std::vector<const BView*> list;
		for (int32 i = 0; i < parent->CountChildren(); i++)
			list.push_back(parent->ChildAt(i));
		return list;
	};
	EXPECT_EQ(w.size_box->LabelView(), w.video_field);
	// The label view is a child of the box too. It is taken out before the comparison, so the test
	// does not depend on its place among the other children.
	std::vector<const BView*> boxChildren = children(w.size_box);
	std::erase(boxChildren, w.video_field);
	EXPECT_EQ(boxChildren,
		(std::vector<const BView*>{w.xres_text, w.yres_text, w.xres_slider, w.yres_slider,
			w.sh1_text, w.sh2_text, w.hsync_text, w.sv1_text, w.sv2_text, w.vsync_text,
			w.clock_text, w.mode_line_text}));
	EXPECT_EQ(children(w.main_view),
		(std::vector<const BView*>{w.size_box, w.refresh_box, w.space_box, w.workspace_field,
			w.apply_button, w.save_button, w.keep_check}));
	EXPECT_EQ(children(w.space_box), (std::vector<const BView*>{w.radio8, w.radio16, w.radio32}));

	// The four-character codes are the `what` values the window receives. Rows with 'null' and a
	// second code report edits through the modification message; the mode line has no second code,
	// so typing there would announce nothing.
	const control_row controls[] = {
		{w.xres_text, "X:", 'null', 'xrct', 14},
		{w.yres_text, "Y:", 'null', 'yrct', 14},
		{w.xres_slider, "", 'null', 'xres', -1},
		{w.yres_slider, "", 'null', 'yres', -1},
		{w.sh1_text, "SH1:", 'null', 'hsyb', 26},
		{w.sh2_text, "SH2:", 'null', 'hsyf', 25},
		{w.hsync_text, "HSync:", 'null', 'hsyn', 35},
		{w.sv1_text, "SV1:", 'null', 'vsyb', 26},
		{w.sv2_text, "SV2:", 'null', 'vsyf', 25},
		{w.vsync_text, "VSync:", 'null', 'vsyn', 35},
		{w.clock_text, "Pixel Clock:", 'null', 'dcft', 55},
		{w.mode_line_text, "X:", 'null', 0, 12},
		{w.radio8, "8 bpp", 'rb8 ', 0, -1},
		{w.radio16, "16 bpp", 'rb16', 0, -1},
		{w.radio32, "32 bpp", 'rb32', 0, -1},
		{w.apply_button, "Apply", 'butn', 0, -1},
		{w.save_button, "Save", 'save', 0, -1},
		{w.keep_check, "Keep across reboots", 'chkb', 0, -1},
	};
	for (const control_row& row : controls) {
		SCOPED_TRACE(row.label);
		EXPECT_STREQ(row.control->Label(), row.label);
		EXPECT_EQ(row.control->Command(), row.sent);
		EXPECT_EQ(ModificationCode(row.control), row.modified);
		EXPECT_EQ(Divider(row.control), row.divider);
		// The mode line is the one control expected to be disabled; the comparison yields false
		// for its row and true for the others.
		EXPECT_EQ(row.control->IsEnabled(), row.control != w.mode_line_text);
	}

	for (const BSlider* slider : {w.xres_slider, w.yres_slider}) {
		// Starting from -1, outside the expected values, makes the checks fail if GetLimits leaves
		// either variable untouched.
		int32 low = -1;
		int32 high = -1;
		slider->GetLimits(&low, &high);
		EXPECT_EQ(low, 0);
		EXPECT_EQ(high, 3000);
		EXPECT_EQ(slider->Style(), B_BLOCK_THUMB);
		rgb_color fill;
		// FillColor returns whether a fill is in use and writes its colour through the pointer, so
		// both are checked.
		EXPECT_TRUE(slider->FillColor(&fill));
		EXPECT_EQ(fill, make_color(50, 100, 150, 0));
	}

	EXPECT_STREQ(w.refresh_box->Label(), "Refresh Rates");
	EXPECT_STREQ(w.space_box->Label(), "Color Space");
	EXPECT_EQ(w.size_box->Border(), B_FANCY_BORDER);
	EXPECT_EQ(w.refresh_box->Border(), B_FANCY_BORDER);
	EXPECT_EQ(w.space_box->Border(), B_FANCY_BORDER);

	EXPECT_STREQ(w.workspace_field->Label(), "");
	EXPECT_EQ(w.workspace_field->Divider(), 0);
	EXPECT_EQ(w.workspace_field->Menu(), w.workspace_popup);
	EXPECT_STREQ(w.workspace_popup->Title(), "Current Workspace");
	EXPECT_TRUE(w.workspace_popup->IsRadioMode());
	EXPECT_TRUE(w.workspace_popup->IsLabelFromMarked());
	EXPECT_EQ(w.workspace_popup->Layout(), B_ITEMS_IN_COLUMN);
	ASSERT_EQ(w.workspace_popup->CountItems(), 2);
	EXPECT_STREQ(w.workspace_popup->ItemAt(0)->Label(), "Current Workspace");
	EXPECT_EQ(w.workspace_popup->ItemAt(0)->Command(), uint32('curw'));
	EXPECT_STREQ(w.workspace_popup->ItemAt(1)->Label(), "All Workspaces");
	EXPECT_EQ(w.workspace_popup->ItemAt(1)->Command(), uint32('allw'));
	// No item is marked at the start, so the field shows the popup's title instead. The title
	// reads the same as the first item and agrees with the initial workspace_choice of 'curw', for
	// which Apply switches the current workspace alone.
	EXPECT_EQ(w.workspace_popup->FindMarked(), nullptr);
	EXPECT_STREQ(w.workspace_field->MenuLabel(), "Current Workspace");
	EXPECT_EQ(w.last_item, w.workspace_popup->ItemAt(1));

	EXPECT_FALSE(w.keep_check->Value());
	EXPECT_EQ(w.workspace_choice, uint32('curw'));
	EXPECT_TRUE(w.label_is_save);
	EXPECT_FALSE(w.keep_across_reboots);
	EXPECT_EQ(w.selected_mode, 0);
	w.Unlock();

	EXPECT_TRUE(kit::testing::RenderToPng(fWindow, kit::testing::OutputPath("main-window.png")));
}

// The scratch screen shows 800 x 600 at 75 Hz: 49.5 MHz, 800 816 896 1056, 600 601 604 625, 32
// bits per pixel.
TEST_F(Layout, FieldsStartFromTheScreensMode)
{
	Open();
	// Copies of the values, taken under the lock, so that the comparisons can run after the window
	// is unlocked.
	struct shown {
		std::vector<std::string> texts;
		std::string horizontal, vertical, line;
		float xPosition, yPosition;
		int32 radios[3];
		uint32 space;
	};
	const shown s = Locked([](TWindow& w) {
		std::vector<std::string> texts;
		// The clock comes first here, so the expected list below begins with it as well.
		for (const BTextControl* text : {w.clock_text, w.xres_text, w.yres_text, w.sh1_text,
				 w.sh2_text, w.hsync_text, w.sv1_text, w.sv2_text, w.vsync_text})
			texts.push_back(text->Text());
		return shown{texts, w.h_refresh_view->Text(), w.v_refresh_view->Text(),
			w.mode_line_text->Text(), w.xres_slider->Position(), w.yres_slider->Position(),
			{w.radio8->Value(), w.radio16->Value(), w.radio32->Value()}, w.color_space};
	});
	// The sync fields hold differences, not positions. Across, 1056 - 896 = 160, 816 - 800 = 16
	// and 896 - 816 = 80; down, 625 - 604 = 21, 601 - 600 = 1 and 604 - 601 = 3.
	EXPECT_EQ(s.texts,
		(std::vector<std::string>{"49.500", "800", "600", "160", "16", "80", "21", "1", "3"}));
	// 49,500 kHz over 1056 pixels a line is 46.875 kHz, shown as 46.88; dividing that by 625 lines
	// gives 75 Hz.
	EXPECT_EQ(s.horizontal, "Horizontal: 46.88 kHz");
	EXPECT_EQ(s.vertical, "Vertical: 75.00 Hz");
	// The mode line gives the clock with two decimals where the clock field has three, and it
	// lists the sync positions themselves rather than the differences.
	EXPECT_EQ(s.line, "\"800x600\" 49.50 800 816 896 1056 600 601 604 625");
	// A slider's position is a fraction of its range from 0 to 3000, so 800 stands at about 0.267
	// and 600 at 0.2.
	EXPECT_EQ(s.xPosition, 800 / 3000.0f);
	EXPECT_EQ(s.yPosition, 600 / 3000.0f);
	EXPECT_EQ(std::vector<int32>(s.radios, s.radios + 3), (std::vector<int32>{0, 0, 1}));
	EXPECT_EQ(s.space, uint32(B_RGBA32));
}

// A button goes on for one exact colour space, not for a depth: B_RGBA32 turns on the third
// button, while B_RGB32, also 32 bits per pixel, turns on none.
TEST_F(Layout, TheDepthButtonOfTheScreensColourSpaceIsOn)
{
	const struct {
		uint32 space;
		int32 on;  // index of the button turned on, -1 for none
	} cases[] = {{B_CMAP8, 0}, {B_RGB16, 1}, {B_RGBA32, 2}, {B_RGB32, -1}, {B_RGB15, -1}};
	for (const auto& c : cases) {
		SCOPED_TRACE(color_space_name(c.space));
		VirtualScreenSetup screen;
		screen.mode.space = c.space;
		// Each case needs a window of its own, since the fields under test are those the window
		// takes from the screen when it opens.
		Open(screen);
		const auto [radios, space] = Locked([](TWindow& w) {
			return std::pair(std::vector<int32>{w.radio8->Value(), w.radio16->Value(),
								 w.radio32->Value()},
				w.color_space);
		});
		// With `on` at -1 no index matches, so the three buttons are all expected to be off.
		for (int32 i = 0; i < 3; i++)
			EXPECT_EQ(radios[i], i == c.on ? 1 : 0) << "button " << i;
		// A colour space without a button is kept as it is, so that Apply leaves it unchanged.
		EXPECT_EQ(space, c.space);
		// Open() overwrites fWindow and TearDown quits just the window it finds there, so each
		// pass must close its own. Quit is called with the lock held, as a window requires.
		fWindow->Lock();
		fWindow->Quit();
		// Quit has deleted the window; without this, TearDown would lock and quit the last one a
		// second time.
		fWindow = nullptr;
		// Frees the mode list and sets its count to zero, so the next window starts from the same
		// empty catalogue as the first.
		ResetCatalogue();
	}
}

// The slider ends at 3000, and a wider mode must not be cut down to that: the text keeps the true
// width, and the slider's position goes past its end.
TEST_F(Layout, AWidthAboveTheSliderRangeIsShownInFull)
{
	VirtualScreenSetup screen;
	// The pixel clock in kHz, then display, sync start, sync end and total across, the same four
	// down, and no flags. 270,000,000 / (3360 * 2040) gives about 39.4 Hz.
	screen.mode.timing = {270000, 3200, 3248, 3280, 3360, 2000, 2003, 2008, 2040, 0};
	// The virtual size is set along with the timing, so that the screen's mode is 3200 by 2000 in
	// both.
	screen.mode.virtual_width = 3200;
	screen.mode.virtual_height = 2000;
	Open(screen);
	const auto [text, position] = Locked([](TWindow& w) {
		return std::pair(std::string(w.xres_text->Text()), w.xres_slider->Position());
	});
	EXPECT_EQ(text, "3200");
	// About 1.067: a position held within the slider's limits would stop at 1 and fail here.
	EXPECT_FLOAT_EQ(position, 3200 / 3000.0f);
}

}  // namespace
