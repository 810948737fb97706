// The screen as the program sees it: the mode of the active workspace, and the workspaces.
//
// Behind these calls sits a screen driver (kit::ScreenDriver), chosen once per process:
// "randr" where the X server can set modes, "virtual" otherwise, or as SCANWRIGHT_SCREEN says.
#pragma once

#include <Accelerant.h>
#include <GraphicsDefs.h>
#include <Rect.h>

#include <map>
#include <string>

struct screen_id {
	int32 id;
};

constexpr screen_id B_MAIN_SCREEN_ID = {0};

class BScreen {
public:
	explicit BScreen(screen_id id = B_MAIN_SCREEN_ID);
	~BScreen();

	BScreen(const BScreen&) = delete;
	BScreen& operator=(const BScreen&) = delete;

	bool IsValid() const;
	// The active workspace's mode. B_ERROR when the screen cannot be read.
	status_t GetMode(display_mode* mode);
	// Switches the active workspace to `mode`; `makeDefault` also makes it the boot-time mode.
	// A mode the screen cannot show is refused (B_BAD_VALUE for one no monitor could show,
	// another error when the screen itself refuses it) and nothing changes; RefusalReason says
	// why.
	status_t SetMode(display_mode* mode, bool makeDefault = false);
	// Why the last SetMode through this handle was refused, in plain words for a person ("the
	// pixel clock is 0", "the X server refused it (BadMatch)"); empty after one that succeeded.
	const char* RefusalReason() const { return fRefusalReason.c_str(); }
	// Where the active workspace's mode is shown, edges inclusive: (0, 0, width - 1,
	// height - 1) of a screen of one output; on the real X screen, the rectangle of the output
	// that shows the larger part of the main window (else the primary), the one GetMode and
	// SetMode work on.
	BRect Frame();
	color_space ColorSpace();

private:
	bool fValid = false;
	std::string fRefusalReason;
};

// A trial of new modes: what Apply does between switching and the answer to its question. It
// begins when it is made and ends with Keep or Revert (or, neither called, when it is
// destroyed, as Revert). BScreen handles play no part in it: one opened or closed anywhere
// neither ends nor prolongs a trial.
//
// While it runs, each mode is set through the trial, which remembers what every workspace it
// reaches showed before; on a real X screen a guard process watches it too, and puts the mode
// from before back should this process die (or the trial outlast its limit). A boot-time mode
// asked for is made only by Keep, and only where the workspace still shows it then; Revert and
// a dead process change no boot-time mode.
//
// One trial runs at a time in a process: a second one fails InitCheck with B_BUSY.
class BScreenTrial {
public:
	BScreenTrial();
	~BScreenTrial();

	BScreenTrial(const BScreenTrial&) = delete;
	BScreenTrial& operator=(const BScreenTrial&) = delete;

	// B_OK while the trial runs; otherwise it was never begun (RefusalReason says why) or is over.
	status_t InitCheck() const;
	// Switches the active workspace to `mode`, as BScreen::SetMode does, after remembering the
	// mode the workspace showed when the trial first reached it. With `makeDefault` the mode
	// becomes the boot-time mode if the trial is kept. Refused: nothing changed, RefusalReason
	// says why.
	status_t SetMode(display_mode* mode, bool makeDefault = false);
	const char* RefusalReason() const { return fRefusalReason.c_str(); }
	// Ends the trial with its modes on screen, and makes the boot-time modes asked for.
	void Keep();
	// Ends the trial: every workspace it reached shows its mode from before again, visited in
	// order and the active one active again afterwards. No boot-time mode changes.
	void Revert();

private:
	void End();

	status_t fStatus = B_NO_INIT;
	std::string fRefusalReason;
	// By workspace (only the first one reached where all workspaces share one mode).
	std::map<int32, display_mode> fBefore;
	std::map<int32, display_mode> fBootModes;
};

int32 count_workspaces();
int32 current_workspace();
void activate_workspace(int32 workspace);
