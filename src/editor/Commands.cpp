// What the main window does with the messages of its controls and menu items. Each message is
// told apart only by its code; codes that are not in the table are dropped.
#include "app/TWindow.h"

#include "catalogue/BuiltInModes.h"
#include "catalogue/VideoMode.h"
#include "editor/Countdown.h"
#include "editor/EditFields.h"
#include "editor/FieldInput.h"
#include "editor/ModeLineCommands.h"
#include "editor/Refill.h"
#include "editor/Timing.h"
#include "editor/TimingText.h"

#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <MenuItem.h>
#include <Messenger.h>
#include <PopUpMenu.h>
#include <Slider.h>
#include <TextControl.h>

#include <algorithm>
#include <cstring>

namespace {

// A name longer than the record holds is cut to its 19 characters; save_modes refuses any name
// beyond the 15 characters of the file form, so a cut name is never written.
void copy_name(video_mode& mode, const std::string& name)
{
	const size_t length = std::min(name.size(), sizeof mode.name - 1);
	std::memcpy(mode.name, name.data(), length);
	mode.name[length] = '\0';
}

bool is_catalogue_index(uint32 what)
{
	return video_modes > 0 && what < static_cast<uint32>(video_modes)
		&& what != static_cast<uint32>(catalogue::kSeparatorEntry);
}

// A: load entry `index` into the edit fields. For a stored mode the button reads "Delete" until
// the user's first change after the refill, so the countdown starts one above the number of
// recomputations the refill causes.
void select_mode(TWindow& window, int32 index)
{
	const refill_texts before = edit_texts(window);
	if (index == 0)
		catalogue::refresh_current_entry();
	window.set_active_mode(index);
	window.selected_mode = index;
	if (index >= catalogue::kHeadEntries) {
		window.set_label(false);
		calc = refill_recomputations(before, edit_texts(window)) + 1;
	} else {
		window.set_label(true);
	}
}

// B: the X or Y text changed. A report that echoes the slider's own rewrite of the text does
// not move the slider: during a drag the slider may have moved on, and putting it back where
// the older text says would undo the drag.
void resolution_text_changed(TWindow& window, BTextControl* text, BSlider* slider, int32& field,
	int32& echoes)
{
	const bool echo = echoes > 0;
	if (echo)
		echoes--;
	int32 value = parse_integer(text->Text());
	if (value > kMaxResolution) {
		text->SetText(window.to_string(kMaxResolution).c_str());
		value = kMaxResolution;
	}
	if (!echo)
		slider->SetPosition(static_cast<float>(value / double{kMaxResolution}));
	field = value;
	window.calculate();
}

// C: the X or Y slider moved.
void resolution_slider_moved(TWindow& window, BSlider* slider, BTextControl* text, int32& field,
	int32& echoes)
{
	const std::string value = window.to_string(slider->Value());
	echoes += replacement_reports(text->Text(), value);
	text->SetText(value.c_str());
	field = slider->Value();
	window.calculate();
}

void integer_text_changed(TWindow& window, BTextControl* text, int32& field)
{
	field = parse_integer(text->Text());
	window.calculate();
}

// D: append the edited mode to the mode list file and select it. The new entry becomes the
// selection at once, so that a second press already queued deletes this entry and no other.
// save_modes refuses a mode whose refresh has no whole-number value for the name.
void save(TWindow& window)
{
	video_mode mode{};
	copy_name(mode,
		save_name(window.xres, window.yres, refresh_for_name(window.v_refresh).value_or(0)));
	mode.pixel_clock = clock_to_khz(window.clock_mhz);
	mode.h_display = window.xres;
	mode.h_back_porch = window.sh1;
	mode.h_front_porch = window.sh2;
	mode.h_total = window.h_total;
	mode.v_display = window.yres;
	mode.v_back_porch = window.sv1;
	mode.v_front_porch = window.sv2;
	mode.v_total = window.v_total;
	mode.flags = window.timing_flags;
	if (!window.save_modes(&mode))
		return;

	const int32 index = video_modes - 1;
	if (BMenuItem* item = window.video_popup->FindItem(static_cast<uint32>(index)))
		item->SetMarked(true);
	window.selected_mode = index;
	BMessenger(&window).SendMessage(static_cast<uint32>(index));
	window.set_label(false);
}

// E: drop the selected stored mode from the file and the menu. "Current" and the presets cannot
// be deleted, nor an index that a later rebuild of the catalogue left behind; both only beep.
// The rebuild that follows the rewrite refills the menu without the entry; a refused or failed
// rewrite leaves the menu as it is.
void delete_selected(TWindow& window)
{
	const int32 index = window.selected_mode;
	if (index < catalogue::kHeadEntries || index >= video_modes) {
		beep();
		return;
	}
	if (window.save_modes(nullptr))
		window.set_label(true);
}

}  // namespace

void TWindow::MessageReceived(BMessage* message)
{
	const uint32 what = message->what;
	if (is_catalogue_index(what))
		select_mode(*this, static_cast<int32>(what));

	switch (what) {
		case 'xrct':
			resolution_text_changed(*this, xres_text, xres_slider, xres, xres_slider_echoes);
			break;
		case 'yrct':
			resolution_text_changed(*this, yres_text, yres_slider, yres, yres_slider_echoes);
			break;
		case 'xres':
			resolution_slider_moved(*this, xres_slider, xres_text, xres, xres_slider_echoes);
			break;
		case 'yres':
			resolution_slider_moved(*this, yres_slider, yres_text, yres, yres_slider_echoes);
			break;
		case 'hsyb':
			integer_text_changed(*this, sh1_text, sh1);
			break;
		case 'hsyf':
			integer_text_changed(*this, sh2_text, sh2);
			break;
		case 'hsyn':
			integer_text_changed(*this, hsync_text, hsync);
			break;
		case 'vsyb':
			integer_text_changed(*this, sv1_text, sv1);
			break;
		case 'vsyf':
			integer_text_changed(*this, sv2_text, sv2);
			break;
		case 'vsyn':
			integer_text_changed(*this, vsync_text, vsync);
			break;
		case 'dcft':
			clock_mhz = parse_clock(clock_text->Text());
			calculate();
			break;
		case 'rb8 ':
			color_space = B_CMAP8;
			break;
		case 'rb16':
			color_space = B_RGB16;
			break;
		case 'rb32':
			color_space = B_RGBA32;
			break;
		case 'curw':
		case 'allw':
			workspace_choice = what;
			break;
		case 'chkb':
			keep_across_reboots = !keep_across_reboots;
			break;
		case 'butn':
			set_mode();
			break;
		case 'save':
			if (label_is_save)
				save(*this);
			else
				delete_selected(*this);
			break;
		default:
			mode_line_command(*this, message);
			break;
	}
}
