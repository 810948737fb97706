// A window laid out like the program's main window and its confirmation window: frames that are
// lower than a line of text (or upside down), dividers chosen for the kit's font, a menu field
// as the label of a box. The windows are drawn to PNG files for a look.
#include "TestWindow.h"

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

#include <gtest/gtest.h>

#include <cairo.h>

namespace {

// Builds two windows from fixed frames, shows them, and checks where the controls end up once they
// have settled on their own sizes. BuildMain fills a window and hands back a MainLayout of plain
// pointers into its view tree. The views belong to their parents and so to the window, and the
// pointers are good only while it lives. The first test reads them under the window's lock,
// bringing controls from different boxes into one coordinate system with InWindow, then unlocks to
// draw and to send keys. The second test builds its few views itself and follows the same order:
// build, show, lock, measure, unlock, draw.
struct MainLayout {
	BView* main = nullptr;
	BBox* sizeBox = nullptr;
	BMenuField* videoField = nullptr;
	BTextControl* xres = nullptr;
	BTextControl* yres = nullptr;
	BSlider* xSlider = nullptr;
	BSlider* ySlider = nullptr;
	BTextControl* porches[6] = {};
	BTextControl* clock = nullptr;
	BTextControl* modeLine = nullptr;
	BBox* refreshBox = nullptr;
	BStringView* hRefresh = nullptr;
	BStringView* vRefresh = nullptr;
	BBox* spaceBox = nullptr;
	BRadioButton* radios[3] = {};
	BMenuField* workspaceField = nullptr;
	BButton* apply = nullptr;
	BButton* save = nullptr;
	BCheckBox* keep = nullptr;
};

constexpr uint32 kFlags = B_WILL_DRAW | B_NAVIGABLE;

// Makes a text field, sets its divider and hands it to the parent, which owns it from then on. The
// frame may be upside down, because the tests expect the control to replace the height it is
// given.
BTextControl* AddField(BView* parent, BRect frame, const char* label, const char* text,
	float divider)
{
	auto* field = new BTextControl(frame, "bla", label, text, new BMessage('null'),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, kFlags);
	field->SetModificationMessage(new BMessage('modf'));
	field->SetDivider(divider);
	parent->AddChild(field);
	return field;
}

// Attaches the main view to the window first and hangs everything else below it, so the caller
// gets a complete tree to show. The pointers returned own nothing.
MainLayout BuildMain(BWindow* window)
{
	MainLayout l;
	l.main = new BView(BRect(0, 0, 400, 225), "MainView", B_FOLLOW_NONE, 0);
	l.main->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	window->AddChild(l.main);

	auto* videoMenu = new BPopUpMenu("Current");
	videoMenu->SetRadioMode(true);
	videoMenu->SetLabelFromMarked(true);
	const char* modes[] = {"Current", "640 x 480 ~ 60Hz", "800 x 600 ~ 60Hz", "1024 x 768 ~ 60Hz",
		"1280 x 1024 ~ 60Hz"};
	for (int i = 0; i < 5; i++) {
		// The code of each entry is its position, 0 to 4. The separator then takes position 5, and
		// the last entry sits at position 6 with code 9, so codes and positions part there.
		auto* item = new BMenuItem(modes[i], new BMessage(static_cast<uint32>(i)));
		if (i == 0)
			item->SetMarked(true);
		videoMenu->AddItem(item);
	}
	videoMenu->AddItem(new BSeparatorItem);
	videoMenu->AddItem(new BMenuItem("1920 x 1080 ~ 60Hz", new BMessage(9)));
	l.videoField = new BMenuField(BRect(0, 0, 200, 10), "VideoMode", "Video Mode:", videoMenu,
		B_FOLLOW_LEFT | B_FOLLOW_TOP, kFlags);
	l.videoField->SetFont(be_bold_font, B_FONT_ALL);
	// Measured in the bold font set just above, since the plain font would give a different width.
	// The trailing spaces leave a gap between the label and the menu.
	l.videoField->SetDivider(be_bold_font->StringWidth("Video Mode:   "));

	l.sizeBox = new BBox(BRect(10, 5, 250, 210), "box:size");
	// The box takes the whole menu field as its label and becomes its parent, so the field is not
	// added with AddChild.
	l.sizeBox->SetLabel(l.videoField);
	l.main->AddChild(l.sizeBox);

	// The bottom, 10, lies 20 above the top, 30. Only the left, top and right edges of this frame
	// can survive, which the test checks.
	l.xres = AddField(l.sizeBox, BRect(20, 30, 68, 10), "X:", "1920", 14);
	l.yres = AddField(l.sizeBox, BRect(20, 55, 68, 35), "Y:", "1080", 14);
	const rgb_color fill = {50, 100, 150, 0};
	BSlider** sliders[] = {&l.xSlider, &l.ySlider};
	// The two frames are 50 high but start only 25 apart, at 30 and 55, so they overlap as given.
	// The sliders must come out lower than 25 to clear each other.
	for (int i = 0; i < 2; i++) {
		*sliders[i] = new BSlider(BRect(70, 30 + 25.0f * i, 230, 80 + 25.0f * i),
			i == 0 ? "slider:xres" : "slider:yres", nullptr, new BMessage('null'), 0, 3000,
			B_BLOCK_THUMB, B_FOLLOW_LEFT | B_FOLLOW_TOP,
			B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
		(*sliders[i])->SetModificationMessage(new BMessage('slid'));
		(*sliders[i])->UseFillColor(true, &fill);
		l.sizeBox->AddChild(*sliders[i]);
	}
	// The position is a fraction of the range 0 to 3000: 1920 / 3000 is 0.64, and 1080 / 3000 is
	// 0.36. The float divisor keeps this from being an integer division, which would give 0.
	l.xSlider->SetPosition(1920 / 3000.0f);
	l.ySlider->SetPosition(1080 / 3000.0f);
	const char* labels[] = {"SH1:", "SH2:", "HSync:", "SV1:", "SV2:", "VSync:"};
	const char* values[] = {"148", "88", "44", "36", "4", "5"};
	const float dividers[] = {26, 25, 35};
	// Fills porches row by row, so index row * 3 + column matches the order of labels and values.
	// Row 1, column 2 is index 5, "VSync:": its frame starts as 8 to 65, moves right by 140 to 148
	// to 205, and is widened to 215 for the longer label.
	for (int row = 0; row < 2; row++) {
		for (int column = 0; column < 3; column++) {
			BRect frame(8, 85 + 25.0f * row, 65, 95 + 25.0f * row);
			frame.OffsetBy(70.0f * column, 0);
			if (column == 2)
				frame.right += 10;
			l.porches[row * 3 + column] = AddField(l.sizeBox, frame, labels[row * 3 + column],
				values[row * 3 + column], dividers[column]);
		}
	}
	l.clock = AddField(l.sizeBox, BRect(118, 140, 221, 150), "Pixel Clock:", "148.500", 55);
	l.modeLine = new BTextControl(BRect(8, 170, 221, 180), "btc:xconfig", "X:", "",
		new BMessage('null'), B_FOLLOW_LEFT | B_FOLLOW_TOP, kFlags);
	l.modeLine->SetDivider(12);
	l.modeLine->SetEnabled(false);
	l.sizeBox->AddChild(l.modeLine);
	// A fixed text that agrees with the fields above: 1920 + 88 = 2008, + 44 = 2052, + 148 = 2200,
	// and 1080 + 4 = 1084, + 5 = 1089, + 36 = 1125. Nothing computes it, so a change to one of
	// those values must be made here too.
	l.modeLine->SetText("Modeline \"1920x1080\" 148.500 1920 2008 2052 2200 1080 1084 1089 1125");

	l.refreshBox = new BBox(BRect(260, 11, 390, 65), "box:refresh");
	l.refreshBox->SetLabel("Refresh Rates");
	l.main->AddChild(l.refreshBox);
	// These also follow from the mode line: 148.5 MHz / 2200 is 67.5 kHz, and that / 1125 is 60
	// Hz.
	l.hRefresh = new BStringView(BRect(10, 20, 115, 30), "HRefreshView", "Horizontal: 67.50 kHz");
	l.vRefresh = new BStringView(BRect(10, 37, 115, 47), "HRefreshView", "Vertical: 60.00 Hz");
	l.refreshBox->AddChild(l.hRefresh);
	l.refreshBox->AddChild(l.vRefresh);

	l.spaceBox = new BBox(BRect(260, 70, 390, 134), "box:space");
	l.spaceBox->SetLabel("Color Space");
	l.main->AddChild(l.spaceBox);
	const char* depths[] = {"8 bpp", "16 bpp", "32 bpp"};
	const float bottoms[] = {20, 35, 47};
	for (int i = 0; i < 3; i++) {
		// The tops are 15 apart while the bottoms are not, giving frames 8, 8 and 5 high. Adding i
		// to the message constant gives the three buttons consecutive codes.
		l.radios[i] = new BRadioButton(BRect(10, 12 + 15.0f * i, 60, bottoms[i]), "rb", depths[i],
			new BMessage('rb8 ' + i), B_FOLLOW_LEFT | B_FOLLOW_TOP, kFlags);
		if (i == 2)
			l.radios[i]->SetValue(B_CONTROL_ON);
		l.spaceBox->AddChild(l.radios[i]);
	}

	auto* workspaceMenu = new BPopUpMenu("Current Workspace");
	l.workspaceField = new BMenuField(BRect(259, 141, 390, 151), "Workspace", "", workspaceMenu,
		B_FOLLOW_LEFT | B_FOLLOW_TOP, kFlags);
	// With an empty label and no divider width, the menu starts at the field's left edge.
	l.workspaceField->SetDivider(0);
	// No item here is marked, so the field shows the menu's title, which has the same text as this
	// first item.
	workspaceMenu->AddItem(new BMenuItem("Current Workspace", new BMessage('curw')));
	workspaceMenu->AddItem(new BMenuItem("All Workspaces", new BMessage('allw')));
	l.main->AddChild(l.workspaceField);

	l.apply = new BButton(BRect(260, 185, 320, 195), "button:set", "Apply", new BMessage('butn'),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, kFlags);
	l.main->AddChild(l.apply);
	l.save = new BButton(BRect(325, 185, 385, 195), "button:save", "Save", new BMessage('save'),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, kFlags);
	l.main->AddChild(l.save);
	l.keep = new BCheckBox(BRect(260, 166, 380, 180), "check:keep", "Keep across reboots",
		new BMessage('chkb'), B_FOLLOW_LEFT | B_FOLLOW_TOP, kFlags);
	l.main->AddChild(l.keep);
	return l;
}

// Gives a view's bounds in the window's coordinates. Frame() is relative to the parent, so frames
// from different boxes cannot be compared directly: the X field's top is 30 in its box, but 35 in
// the window because the box starts at 5. The view must be attached, as its Window() is used
// unchecked.
BRect InWindow(const BView* view)
{
	return view->ConvertToScreen(view->Bounds())
		.OffsetByCopy(-view->Window()->Frame().left, -view->Window()->Frame().top);
}

TEST(MainWindowLayout, ControlsTakeTheirOwnHeightAndFit)
{
	WindowHolder<> window(BRect(100, 100, 500, 325), "Scanwright");
	MainLayout l = BuildMain(window.get());
	window.Show();
	// The window's own thread may be at work on the views once it is shown, so they are measured
	// under its lock.
	ASSERT_TRUE(window->Lock());

	// Whatever the frame said (the X field's bottom lies above its top), each control is as
	// high as its font needs, and the fields of one row are equally high.
	for (BView* view : {static_cast<BView*>(l.xres), static_cast<BView*>(l.yres),
			 static_cast<BView*>(l.clock), static_cast<BView*>(l.porches[0])}) {
		EXPECT_GE(view->Frame().Height(), 14) << view->Name();
		EXPECT_LE(view->Frame().Height(), 22) << view->Name();
		EXPECT_EQ(view->Frame().Height(), l.xres->Frame().Height()) << view->Name();
	}
	// Only the height gives way: the top and right edges stay as BuildMain passed them.
	EXPECT_EQ(l.xres->Frame().top, 30);
	EXPECT_EQ(l.xres->Frame().right, 68);
	EXPECT_GT(l.apply->Frame().Height(), 18);
	EXPECT_GT(l.xSlider->Frame().Height(), 10);
	// With its top at 30, a height of 24 ends the X slider at 54, just above the Y slider's top at
	// 55.
	EXPECT_LT(l.xSlider->Frame().Height(), 25) << "the sliders, 25 apart, must not overlap";

	// Rows do not run into each other, and everything stays inside the window and its box.
	EXPECT_LT(InWindow(l.xres).bottom, InWindow(l.yres).top);
	// Each comparison takes the next row down, so the chain as a whole shows that the left column
	// does not overlap.
	EXPECT_LT(InWindow(l.yres).bottom, InWindow(l.porches[0]).top);
	EXPECT_LT(InWindow(l.porches[0]).bottom, InWindow(l.porches[3]).top);
	EXPECT_LT(InWindow(l.porches[3]).bottom, InWindow(l.clock).top);
	EXPECT_LT(InWindow(l.clock).bottom, InWindow(l.modeLine).top);
	EXPECT_LT(InWindow(l.modeLine).bottom, InWindow(l.sizeBox).bottom);
	EXPECT_LT(InWindow(l.radios[2]).bottom, InWindow(l.spaceBox).bottom);
	EXPECT_LT(InWindow(l.workspaceField).bottom, InWindow(l.keep).top);
	EXPECT_LT(InWindow(l.keep).bottom, InWindow(l.apply).top);
	// The button starts at 185 and the window's bottom is 225, which leaves it at most 40 to grow.
	EXPECT_LE(InWindow(l.apply).bottom, window->Bounds().bottom);

	// Labels fit left of their dividers.
	for (BTextControl* field :
		{l.xres, l.clock, l.porches[0], l.porches[1], l.porches[2], l.porches[5], l.modeLine})
		EXPECT_LT(field->StringWidth(field->Label()), field->Divider()) << field->Label();

	// The menu field sits in the box's top edge and shows the marked item.
	EXPECT_EQ(l.videoField->Parent(), l.sizeBox);
	EXPECT_EQ(l.videoField->Frame().top, 0);
	EXPECT_STREQ(l.videoField->MenuLabel(), "Current");
	EXPECT_STREQ(l.workspaceField->MenuLabel(), "Current Workspace");
	window->Unlock();

	EXPECT_TRUE(kit::testing::RenderToPng(window.get(),
		kit::testing::OutputPath("main-layout.png")));
	// Sent with the lock released, since the window's thread cannot handle keys while the test
	// holds it. The wait below lets both Tabs take effect before the second picture.
	kit::testing::PressKey(window.get(), B_TAB);
	kit::testing::PressKey(window.get(), B_TAB);
	ASSERT_TRUE(kit::testing::WaitIdle(window.get()));
	EXPECT_TRUE(kit::testing::RenderToPng(window.get(),
		kit::testing::OutputPath("main-layout-focus.png")));
	ASSERT_TRUE(kit::testing::OpenMenu(l.videoField));
	EXPECT_TRUE(kit::testing::RenderMenuToPng(window.get(),
		kit::testing::OutputPath("main-layout-menu.png")));
}

TEST(ConfirmationLayout, DefaultButtonAndBoldLines)
{
	WindowHolder<> window(BRect(300, 300, 600, 400), "Scanwright ModalWindow");
	auto* view = new BView(BRect(0, 0, 400, 195), "MainView", B_FOLLOW_NONE, B_PULSE_NEEDED);
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	window->AddChild(view);
	const float w = be_plain_font->StringWidth("Revert");
	// The button is as wide as its text plus 30, and the second one starts 70 further right. With
	// w = 35 they span 150 to 215 and 220 to 285, so they stay apart only while w is below 40.
	BRect frame(150, 70, w + 180, 90);
	auto* revert = new BButton(frame, "button:revert", "Revert", new BMessage('rvrt'));
	view->AddChild(revert);
	frame.OffsetBy(70, 0);
	auto* keep = new BButton(frame, "button:keep", "Keep", new BMessage('keep'));
	// Called before the button has a window. The check of DefaultButton() below shows that the
	// choice reaches the window once the button is attached.
	keep->MakeDefault(true);
	view->AddChild(keep);
	auto* warning = new BStringView(BRect(10, 10, 210, 25), "view:warning",
		"Do you wish to keep these settings?");
	warning->SetFont(be_bold_font, B_FONT_ALL);
	view->AddChild(warning);
	auto* countdown = new BStringView(BRect(10, 30, 220, 45), "view:warning2",
		"Reverting to old settings in 6 seconds.");
	countdown->SetFont(be_bold_font, B_FONT_ALL);
	view->AddChild(countdown);
	window.Show();

	ASSERT_TRUE(window->Lock());
	EXPECT_TRUE(keep->IsDefault());
	EXPECT_FALSE(revert->IsDefault());
	EXPECT_EQ(window->DefaultButton(), keep);
	EXPECT_LT(revert->Frame().right, keep->Frame().left);
	// Checked against the window, which is 100 high, because the main view is 195 high and reaches
	// past it.
	EXPECT_LE(keep->Frame().bottom, window->Bounds().bottom);
	window->Unlock();
	EXPECT_TRUE(kit::testing::RenderToPng(window.get(),
		kit::testing::OutputPath("confirmation-layout.png")));
}

}  // namespace
