// Apply: puts the edited mode on the screen of the active workspace or of every workspace, asks
// the confirmation window whether to keep it, and restores the previous mode or modes on Revert.
// All of it runs on the main window's thread, inside the handling of one message.
#include "app/TWindow.h"

#include "switching/MakeDisplayMode.h"
#include "switching/TModalWindow.h"

#include <OS.h>
#include <Screen.h>

#include <vector>

namespace {

constexpr bigtime_t kAnswerPollInterval = 10;
constexpr float kHalfWidth = 150;
constexpr float kHalfHeight = 50;

BRect main_screen_frame()
{
	BScreen screen(B_MAIN_SCREEN_ID);
	return screen.Frame();
}

// Centred on half the frame's right and bottom edges, kept fractional.
BRect centred_on_edges(BRect screen)
{
	const float cx = screen.right * 0.5f;
	const float cy = screen.bottom * 0.5f;
	return BRect(cx - kHalfWidth, cy - kHalfHeight, cx + kHalfWidth, cy + kHalfHeight);
}

// Centred on half the frame's whole width and height, in integers.
BRect centred_on_size(BRect screen)
{
	const int32 cx = static_cast<int32>(screen.right - screen.left) / 2;
	const int32 cy = static_cast<int32>(screen.bottom - screen.top) / 2;
	return BRect(cx - kHalfWidth, cy - kHalfHeight, cx + kHalfWidth, cy + kHalfHeight);
}

// Shows the question and waits for its answer; true means Revert. The window is left hidden
// for the caller to quit once the answer has been acted on.
bool confirm(BRect frame)
{
	TModalWindow* window = new TModalWindow(frame);
	modal_window = window;
	global_modal_up = true;
	window->Show();
	while (!window->answered.load(std::memory_order_acquire))
		snooze(kAnswerPollInterval);
	global_modal_up = false;
	return window->revert.load(std::memory_order_acquire);
}

void apply_to_current_workspace(TWindow& window, BScreen& screen, display_mode& mode)
{
	display_mode old;
	screen.GetMode(&old);
	screen.SetMode(&mode, window.keep_across_reboots);

	// The old mode comes back as it was, not as a boot-time mode. The screen keeps a mode as the
	// boot-time mode only if it is still on the screen when the trial ends, so a mode turned
	// down never comes back at the next boot.
	if (confirm(centred_on_edges(main_screen_frame())))
		screen.SetMode(&old, false);
	else
		window.insert_video_modes();
}

// Each workspace is activated in turn, so that a handle opened next reads and sets its mode.
// The count is asked again before every pass, in case a workspace goes away meanwhile.
void apply_to_all_workspaces(TWindow& window, display_mode& mode)
{
	const int32 count = count_workspaces();
	std::vector<display_mode> saved(count > 0 ? count : 0);
	const int32 start = current_workspace();

	int32 switched = 0;
	while (switched < count_workspaces() && switched < count) {
		activate_workspace(switched);
		BScreen screen(B_MAIN_SCREEN_ID);
		screen.GetMode(&saved[switched]);
		screen.SetMode(&mode, window.keep_across_reboots);
		switched++;
	}
	activate_workspace(start);

	if (confirm(centred_on_size(main_screen_frame()))) {
		// Only workspaces whose mode was saved are restored, each as its boot-time mode too.
		for (int32 j = 0; j < switched && j < count_workspaces(); j++) {
			activate_workspace(j);
			BScreen screen(B_MAIN_SCREEN_ID);
			screen.SetMode(&saved[j], true);
		}
	} else {
		window.insert_video_modes();
	}
	activate_workspace(start);
}

}  // namespace

void TWindow::set_mode()
{
	mode_fields fields;
	fields.clock_mhz = clock_mhz;
	fields.xres = xres;
	fields.sh2 = sh2;
	fields.hsync = hsync;
	fields.h_total = h_total;
	fields.yres = yres;
	fields.sv2 = sv2;
	fields.vsync = vsync;
	fields.v_total = v_total;
	fields.color_space = color_space;
	fields.timing_flags = timing_flags;
	display_mode mode = make_display_mode(fields);

	// This handle stays open until the answer has been acted on: the whole trial of the mode.
	BScreen screen(B_MAIN_SCREEN_ID);
	if (workspace_choice == 'curw')
		apply_to_current_workspace(*this, screen, mode);
	else
		apply_to_all_workspaces(*this, mode);

	// The window's own thread ends and deletes it; modal_window keeps the stale pointer.
	modal_window->Lock();
	modal_window->Quit();
}
