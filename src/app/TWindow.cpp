// The main window's construction, in the order of its controls, and its closing, which stores
// the window's frame on the mode list file.
#include "app/TWindow.h"

#include "app/ModeLineMenu.h"
#include "app/TApplication.h"
#include "app/WindowPosition.h"
#include "catalogue/BuiltInModes.h"
#include "editor/FieldInput.h"
#include "editor/Timing.h"
#include "editor/TimingText.h"

#include <AppDefs.h>
#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Node.h>
#include <PopUpMenu.h>
#include <RadioButton.h>
#include <Screen.h>
#include <Slider.h>
#include <StringView.h>
#include <TextControl.h>

namespace {

constexpr uint32 kFollowLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;
constexpr uint32 kBoxFlags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP;
constexpr uint32 kSliderFlags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE;
constexpr uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;

// The colour of the sliders' filled part. Its alpha of 0 does not make it invisible: controls
// paint their colours opaque.
constexpr rgb_color kSliderFill = {50, 100, 150, 0};

// Makes a labelled edit field that reports each change of its text under its own `modified` code.
// The starting text goes in through the constructor, before that message is set. The parent view
// owns the control once it is added.
BTextControl* timing_text(BView* parent, BRect frame, const char* label, const std::string& text,
	uint32 modified, float divider)
{
	auto* control = new BTextControl(frame, "bla", label, text.c_str(), new BMessage('null'),
		kFollowLeftTop, kControlFlags);
	control->SetModificationMessage(new BMessage(modified));
	control->SetDivider(divider);
	parent->AddChild(control);
	return control;
}

// The range runs from 0 to kMaxResolution, the same bound place_slider divides by, so a slider's
// value is a resolution in pixels.
BSlider* resolution_slider(BView* parent, BRect frame, const char* name, uint32 modified)
{
	auto* slider = new BSlider(frame, name, nullptr, new BMessage('null'), 0, kMaxResolution,
		B_BLOCK_THUMB, kFollowLeftTop, kSliderFlags);
	slider->SetModificationMessage(new BMessage(modified));
	slider->UseFillColor(true, &kSliderFill);
	parent->AddChild(slider);
	return slider;
}

BBox* labelled_box(BView* parent, BRect frame, const char* name, const char* label)
{
	auto* box = new BBox(frame, name, kFollowLeftTop, kBoxFlags, B_FANCY_BORDER);
	box->SetLabel(label);
	parent->AddChild(box);
	return box;
}

// SetPosition takes a fraction of the range, so a text of half kMaxResolution gives 0.5. The
// divisor is a double because whole-number division would give 0 for every value below the
// maximum.
void place_slider(BSlider* slider, const BTextControl* text)
{
	slider->SetPosition(static_cast<float>(parse_integer(text->Text()) / double{kMaxResolution}));
}

}  // namespace

// Works in order of need: the Video Mode menu before the box that carries it as a label, the
// current mode before the texts that show it, the texts before the sliders placed from them, and
// calculate once every view it writes to exists.
TWindow::TWindow(BRect frame)
	: BWindow(frame, "Scanwright", B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_ASYNCHRONOUS_CONTROLS, B_CURRENT_WORKSPACE)
{
	BRect screen_frame;
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		screen_frame = screen.Frame();
	}
	// `frame` carries the corner saved at the last quit, so it is checked against the screen as it
	// is now; a zero offset leaves the window where it is.
	const BPoint offset = onscreen_offset(screen_frame, frame);
	if (offset != BPoint(0, 0))
		MoveBy(offset.x, offset.y);

	// A view's frame is in its parent's coordinates, so this takes _window_size, which starts at
	// 0, 0; `frame` would shift the view by the saved corner.
	main_view = new BView(_window_size, "Scanwright MainView", B_FOLLOW_NONE, 0);
	main_view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(main_view);

	video_popup = nullptr;
	// Has to come before size_box takes video_field as its label, as that pointer is null until
	// the menu is built.
	add_video_popup();

	size_box = new BBox(BRect(10, 5, 250, 210), "box:size", kFollowLeftTop, kBoxFlags,
		B_FANCY_BORDER);
	size_box->SetLabel(video_field);
	main_view->AddChild(size_box);

	// The fields start from the screen's current mode, read as the catalogue's "Current" entry.
	display_mode mode;
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		screen.GetMode(&mode);
	}
	const video_mode current = catalogue::current_mode_entry(mode);
	xres = current.h_display;
	yres = current.v_display;
	sh1 = current.h_back_porch;
	sh2 = current.h_front_porch;
	// The mode holds totals but no sync widths. The width is what the total leaves after the
	// display and both porches: 1344 - 1024 - 160 - 24 = 136. xres, sh1 and sh2 must therefore be
	// set first; line_total adds the four up again.
	hsync = sync_width(current.h_total, xres, sh1, sh2);
	sv1 = current.v_back_porch;
	sv2 = current.v_front_porch;
	vsync = sync_width(current.v_total, yres, sv1, sv2);
	clock_mhz = clock_from_khz(current.pixel_clock);
	// No edit field shows the flags, so they are kept here, or the current mode's polarities would
	// be lost at the first edit.
	timing_flags = current.flags;
	color_space = mode.space;

	xres_text = timing_text(size_box, BRect(20, 30, 68, 10), "X:", to_string(xres), 'xrct', 14);
	yres_text = timing_text(size_box, BRect(20, 55, 68, 35), "Y:", to_string(yres), 'yrct', 14);
	xres_slider = resolution_slider(size_box, BRect(70, 30, 230, 80), "slider:xres", 'xres');
	yres_slider = resolution_slider(size_box, BRect(70, 55, 230, 105), "slider:yres", 'yres');
	sh1_text = timing_text(size_box, BRect(8, 85, 65, 95), "SH1:", to_string(sh1), 'hsyb', 26);
	sh2_text = timing_text(size_box, BRect(78, 85, 135, 95), "SH2:", to_string(sh2), 'hsyf', 25);
	hsync_text = timing_text(size_box, BRect(148, 85, 215, 95), "HSync:", to_string(hsync), 'hsyn',
		35);
	sv1_text = timing_text(size_box, BRect(8, 110, 65, 120), "SV1:", to_string(sv1), 'vsyb', 26);
	sv2_text = timing_text(size_box, BRect(78, 110, 135, 120), "SV2:", to_string(sv2), 'vsyf', 25);
	vsync_text = timing_text(size_box, BRect(148, 110, 215, 120), "VSync:", to_string(vsync),
		'vsyn', 35);
	// ::clock_text is the "%.3f" text of a clock; the field of the same name is its control.
	clock_text = timing_text(size_box, BRect(118, 140, 221, 150),
		"Pixel Clock:", ::clock_text(clock_mhz), 'dcft', 55);

	mode_line_text = new TModeLineField(BRect(8, 170, 221, 180), "btc:xconfig", "X:", "",
		new BMessage('null'), kFollowLeftTop, kControlFlags);
	// This menu is never added to a view, so no parent frees it; the destructor does.
	mode_line_menu = make_mode_line_menu();
	mode_line_text->SetDivider(12);
	mode_line_text->SetEnabled(false);
	size_box->AddChild(mode_line_text);

	refresh_box = labelled_box(main_view, BRect(260, 11, 390, 65), "box:refresh", "Refresh Rates");
	// The "x" in this text and the vertical one holds the place of a rate until calculate has one
	// to show.
	h_refresh_view = new BStringView(BRect(10, 20, 115, 30), "HRefreshView", "Horizontal: x kHz",
		kFollowLeftTop, B_WILL_DRAW);
	refresh_box->AddChild(h_refresh_view);
	v_refresh_view = new BStringView(BRect(10, 37, 115, 47), "HRefreshView", "Vertical: x Hz",
		kFollowLeftTop, B_WILL_DRAW);
	refresh_box->AddChild(v_refresh_view);

	space_box = labelled_box(main_view, BRect(260, 70, 390, 134), "box:space", "Color Space");
	// Radio buttons switch off their siblings, so all three need space_box as their parent. At
	// most one starts on: a screen in another space, such as B_RGB15, leaves them all off while
	// color_space still holds that space.
	const auto depth_button = [&](BRect frame, const char* name, const char* label, uint32 command,
								  uint32 space) {
		auto* button = new BRadioButton(frame, name, label, new BMessage(command), kFollowLeftTop,
			kControlFlags);
		if (mode.space == space)
			button->SetValue(B_CONTROL_ON);
		space_box->AddChild(button);
		return button;
	};
	radio8 = depth_button(BRect(10, 12, 60, 20), "rb:8", "8 bpp", 'rb8 ', B_CMAP8);
	radio16 = depth_button(BRect(10, 27, 60, 35), "rb:16", "16 bpp", 'rb16', B_RGB16);
	radio32 = depth_button(BRect(10, 42, 60, 47), "rb:32", "32 bpp", 'rb32', B_RGBA32);

	// Must name the choice the field shows at the start. No item is marked yet, so the popup shows
	// its own title, which is the same as the first item's label.
	workspace_choice = 'curw';
	workspace_popup = new BPopUpMenu("Current Workspace", true, true, B_ITEMS_IN_COLUMN);
	workspace_field = new BMenuField(BRect(259, 141, 390, 151), "Workspace", "", workspace_popup,
		kFollowLeftTop, kControlFlags);
	workspace_field->SetDivider(0);
	// last_item just carries each new item to AddItem here; the popup owns the items and frees
	// them.
	last_item = new BMenuItem("Current Workspace", new BMessage('curw'), 0, 0);
	workspace_popup->AddItem(last_item);
	last_item = new BMenuItem("All Workspaces", new BMessage('allw'), 0, 0);
	workspace_popup->AddItem(last_item);
	main_view->AddChild(workspace_field);

	apply_button = new BButton(BRect(260, 185, 320, 195), "button:set", "Apply",
		new BMessage('butn'), kFollowLeftTop, kControlFlags);
	main_view->AddChild(apply_button);
	// Kept in step with the button's label, which starts as "Save"; set_label takes the same true
	// for Save.
	label_is_save = true;
	save_button = new BButton(BRect(325, 185, 385, 195), "button:save", "Save",
		new BMessage('save'), kFollowLeftTop, kControlFlags);
	main_view->AddChild(save_button);

	keep_check = new BCheckBox(BRect(260, 166, 380, 180), "check:keep", "Keep across reboots",
		new BMessage('chkb'), kFollowLeftTop, kControlFlags);
	main_view->AddChild(keep_check);
	// Matches the check box, which starts unticked.
	keep_across_reboots = false;

	// Placed from the texts, not from xres and yres, so the thumbs agree with what the fields
	// show.
	place_slider(xres_slider, xres_text);
	place_slider(yres_slider, yres_text);

	calculate();
}

TWindow::~TWindow()
{
	// The other controls and the workspace popup hang in the view tree and go with the window.
	delete mode_line_menu;
}

// Stores the frame, then ends the application along with its one main window. A failed write is
// not reported and does not keep the window open.
bool TWindow::QuitRequested()
{
	// Without a settings directory there is no file to carry the position.
	if (settings != nullptr) {
		BNode node(settings);
		const BRect frame = Frame();
		node.Lock();
		// Writes the whole BRect, left and top first, so that the reader in TApplication can take
		// a BPoint from the start of it. The order and type must stay the same on both sides.
		node.WriteAttr("position", B_RAW_TYPE, 0, &frame, sizeof frame);
		node.Unlock();
	}
	// Posted, not called, so the application quits in its own thread while this window goes on
	// closing.
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}
