// The screen as the program sees it: the mode of the active workspace, and the workspaces.
//
// Behind these calls sits a screen driver (kit::ScreenDriver), chosen once per process:
// "randr" where the X server can set modes, "virtual" otherwise, or as SCANWRIGHT_SCREEN says.
#pragma once

#include <Accelerant.h>
#include <GraphicsDefs.h>
#include <Rect.h>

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
	// A mode no monitor could show is refused with B_BAD_VALUE and nothing changes.
	status_t SetMode(display_mode* mode, bool makeDefault = false);
	// (0, 0, width - 1, height - 1) of the active workspace's mode.
	BRect Frame();
	color_space ColorSpace();

private:
	bool fValid = false;
};

int32 count_workspaces();
int32 current_workspace();
void activate_workspace(int32 workspace);
