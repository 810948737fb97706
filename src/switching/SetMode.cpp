// Apply: puts the edited mode on the screen of the active workspace or of every workspace, asks
// the confirmation window whether to keep it, and restores the previous mode or modes on Revert.
// A mode the screen refuses is taken back from every workspace it reached and gets no question,
// only an alert that says why.
// All of it runs on the main window's thread, inside the handling of one message.
#include "app/TWindow.h"

#include "switching/MakeDisplayMode.h"
#include "switching/TModalWindow.h"

#include <Alert.h>
#include <InterfaceDefs.h>
#include <Screen.h>

#include <cstdio>
#include <string>

namespace {

constexpr float kHalfWidth = 150;
constexpr float kHalfHeight = 50;

BRect main_screen_frame()
{
	BScreen screen(B_MAIN_SCREEN_ID);
	return screen.Frame();
}

// Centred on half the frame's right and bottom edges, kept fractional, reckoned from its left
// and top edges: on a screen of several outputs the frame need not begin at (0, 0).
BRect centred_on_edges(BRect screen)
{
	const float cx = screen.left + (screen.right - screen.left) * 0.5f;
	const float cy = screen.top + (screen.bottom - screen.top) * 0.5f;
	return BRect(cx - kHalfWidth, cy - kHalfHeight, cx + kHalfWidth, cy + kHalfHeight);
}

// Centred on half the frame's whole width and height, in integers, from its left and top edges.
BRect centred_on_size(BRect screen)
{
	const int32 cx = static_cast<int32>(screen.left)
		+ static_cast<int32>(screen.right - screen.left) / 2;
	const int32 cy = static_cast<int32>(screen.top)
		+ static_cast<int32>(screen.bottom - screen.top) / 2;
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
	// Sleeps until the window's thread has stored the answer and woken it: a person takes
	// seconds to answer, and nothing here needs the processor meanwhile.
	window->answered.wait(false, std::memory_order_acquire);
	global_modal_up = false;
	return window->revert.load(std::memory_order_acquire);
}

// Tells why the screen refused the mode, once on standard error and once in an alert.
void report_refusal(const char* reason)
{
	beep();
	const std::string text = std::string("This mode cannot be shown: ") + reason;
	fprintf(stderr, "Scanwright: %s\n", text.c_str());
	(new BAlert("Scanwright", text.c_str(), "OK"))->Go();
}

status_t apply_to_current_workspace(TWindow& window, BScreenTrial& trial, display_mode& mode)
{
	status_t status = trial.SetMode(&mode, window.keep_across_reboots);
	if (status != B_OK)
		return status;

	// The old mode comes back as it was; a boot-time mode is made only if the answer is Keep.
	if (confirm(centred_on_edges(main_screen_frame()))) {
		trial.Revert();
	} else {
		trial.Keep();
		window.insert_video_modes();
	}
	return B_OK;
}

// Each workspace is activated in turn, so that the trial sets its mode. The count is asked
// again before every pass, in case a workspace goes away meanwhile. A workspace that refuses
// the mode stops the loop, and the trial takes back those already switched.
status_t apply_to_all_workspaces(TWindow& window, BScreenTrial& trial, display_mode& mode)
{
	const int32 count = count_workspaces();
	const int32 start = current_workspace();

	status_t status = B_OK;
	for (int32 i = 0; status == B_OK && i < count_workspaces() && i < count; i++) {
		activate_workspace(i);
		status = trial.SetMode(&mode, window.keep_across_reboots);
	}
	if (status != B_OK) {
		trial.Revert();
		activate_workspace(start);
		return status;
	}
	activate_workspace(start);

	if (confirm(centred_on_size(main_screen_frame()))) {
		trial.Revert();
	} else {
		trial.Keep();
		window.insert_video_modes();
	}
	activate_workspace(start);
	return B_OK;
}

}  // namespace

void TWindow::set_mode()
{
	const mode_fields fields{timing_fields_of(*this), h_total, v_total, color_space};
	display_mode mode = make_display_mode(fields);

	// The trial runs until the answer has been acted on.
	BScreenTrial trial;
	status_t status = trial.InitCheck();
	if (status == B_OK) {
		status = workspace_choice == 'curw' ? apply_to_current_workspace(*this, trial, mode)
											: apply_to_all_workspaces(*this, trial, mode);
	}
	if (status != B_OK) {
		// A refused mode gets no question: nothing is on trial.
		report_refusal(trial.RefusalReason());
		return;
	}

	// The window's own thread ends and deletes it; modal_window keeps the stale pointer.
	modal_window->Lock();
	modal_window->Quit();
}
