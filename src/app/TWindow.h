// The main window. Each member function lives with the subsystem that owns it: construction,
// the position and the Video Mode menu in app/, the timing model and the commands in editor/,
// the mode list file in catalogue/, applying a mode in switching/.
#pragma once

#include <Accelerant.h>
#include <Window.h>

#include <string>

class BBox;
class BButton;
class BCheckBox;
class BMenuField;
class BMenuItem;
class BPopUpMenu;
class BRadioButton;
class BSlider;
class BStringView;
class BTextControl;
class BView;
struct video_mode;

class TWindow : public BWindow {
public:
	explicit TWindow(BRect frame);
	~TWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	void calculate();
	void set_label(bool save);
	void set_active_mode(int32 index);
	// What set_active_mode does with a catalogue entry, for any mode: its flags taken, the nine
	// edit texts replaced.
	void load_mode(const video_mode& mode);
	std::string to_string(int32 value);
	void set_mode();
	// Rewrites the mode list file, appending `mode` (Save) or leaving out `selected_mode`
	// (Delete when `mode` is null), then rebuilds the catalogue and the menu. A file edited by
	// hand since the last rebuild is read first, and the rewrite made on what it holds now.
	// Returns false, with the beep sounded and the file as it was, when the mode is refused,
	// the chosen mode is no longer in the file, or the file cannot be written.
	bool save_modes(video_mode* mode);
	void add_video_popup();
	void insert_video_modes();

	BView* main_view = nullptr;
	BBox* size_box = nullptr;
	BTextControl* xres_text = nullptr;
	BTextControl* yres_text = nullptr;
	BSlider* xres_slider = nullptr;
	BSlider* yres_slider = nullptr;
	BTextControl* clock_text = nullptr;
	BTextControl* sh1_text = nullptr;
	BTextControl* sh2_text = nullptr;
	BTextControl* hsync_text = nullptr;
	BTextControl* sv1_text = nullptr;
	BTextControl* sv2_text = nullptr;
	BTextControl* vsync_text = nullptr;
	float clock_mhz = 0;
	int32 sh1 = 0;
	int32 sh2 = 0;
	int32 hsync = 0;
	int32 sv1 = 0;
	int32 sv2 = 0;
	int32 vsync = 0;
	int32 xres = 0;
	int32 yres = 0;
	int32 h_total = 0;
	int32 v_total = 0;
	float v_refresh = 0;
	float h_refresh = 0;
	// The sync polarities, interlace and doublescan of the mode being edited: those of the mode
	// last loaded, kept through every edit of the fields, shown in the mode line and applied.
	uint32 timing_flags = B_POSITIVE_HSYNC | B_POSITIVE_VSYNC;
	BBox* refresh_box = nullptr;
	BStringView* h_refresh_view = nullptr;
	BStringView* v_refresh_view = nullptr;
	BTextControl* mode_line_text = nullptr;
	// The mode-line field's context menu; the window owns it.
	BPopUpMenu* mode_line_menu = nullptr;
	BButton* apply_button = nullptr;
	BButton* save_button = nullptr;
	bool label_is_save = true;
	BCheckBox* keep_check = nullptr;
	bool keep_across_reboots = false;
	BPopUpMenu* video_popup = nullptr;
	BMenuItem* last_item = nullptr;
	BMenuField* video_field = nullptr;
	int32 selected_mode = 0;
	BPopUpMenu* workspace_popup = nullptr;
	BMenuField* workspace_field = nullptr;
	uint32 workspace_choice = 'curw';
	BBox* space_box = nullptr;
	BRadioButton* radio8 = nullptr;
	BRadioButton* radio16 = nullptr;
	BRadioButton* radio32 = nullptr;
	uint32 color_space = 0;
	// Reports still to come from a slider's own rewrite of the X or Y text. The slider already
	// stands where such a text says, or has moved on since, so those reports leave it alone.
	int32 xres_slider_echoes = 0;
	int32 yres_slider_echoes = 0;
};
