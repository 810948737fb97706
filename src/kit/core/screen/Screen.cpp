#include <Screen.h>

#include "ScreenDriver.h"

#include <mutex>

namespace {

// The open handles on the main screen. A driver learns when the last one closes: a trial of a
// new mode runs from its SetMode until then. The lock is held across HandlesClosed so that a
// handle opened meanwhile starts a new trial only once the old one is over.
struct OpenHandles {
	std::mutex lock;
	int32 count = 0;
};

OpenHandles& open_handles()
{
	static OpenHandles handles;
	return handles;
}

}  // namespace

BScreen::BScreen(screen_id id)
{
	if (id.id != B_MAIN_SCREEN_ID.id)
		return;
	OpenHandles& handles = open_handles();
	std::lock_guard guard(handles.lock);
	handles.count++;
	fValid = true;
}

BScreen::~BScreen()
{
	if (!fValid)
		return;
	OpenHandles& handles = open_handles();
	std::lock_guard guard(handles.lock);
	if (--handles.count == 0)
		kit::screen_driver().HandlesClosed();
}

bool BScreen::IsValid() const
{
	return fValid;
}

status_t BScreen::GetMode(display_mode* mode)
{
	if (!fValid)
		return B_ERROR;
	if (mode == nullptr)
		return B_BAD_VALUE;
	return kit::screen_driver().GetMode(mode);
}

status_t BScreen::SetMode(display_mode* mode, bool makeDefault)
{
	if (!fValid)
		return B_ERROR;
	if (mode == nullptr)
		return B_BAD_VALUE;
	return kit::screen_driver().SetMode(*mode, makeDefault);
}

BRect BScreen::Frame()
{
	display_mode mode;
	if (GetMode(&mode) != B_OK)
		return BRect();
	return BRect(0, 0, mode.timing.h_display - 1.0f, mode.timing.v_display - 1.0f);
}

color_space BScreen::ColorSpace()
{
	display_mode mode;
	if (GetMode(&mode) != B_OK)
		return B_NO_COLOR_SPACE;
	return static_cast<color_space>(mode.space);
}

int32 count_workspaces()
{
	return kit::screen_driver().CountWorkspaces();
}

int32 current_workspace()
{
	return kit::screen_driver().CurrentWorkspace();
}

void activate_workspace(int32 workspace)
{
	kit::screen_driver().ActivateWorkspace(workspace);
}
