/*
 * Passes screen and workspace calls on to the one driver of the process, which the first such call
 * creates. Validity is settled in the constructor, and a handle for another screen id gets an
 * error or an empty value without reaching the driver. The workspace functions need no handle and
 * go straight to the driver.
 */
#include <Screen.h>

#include "ScreenDriver.h"

BScreen::BScreen(screen_id id)
	: fValid(id.id == B_MAIN_SCREEN_ID.id)
{
}

BScreen::~BScreen() = default;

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
	fRefusalReason.clear();
	if (!fValid) {
		fRefusalReason = "the handle is not on the main screen";
		return B_ERROR;
	}
	if (mode == nullptr) {
		fRefusalReason = "no mode was given";
		return B_BAD_VALUE;
	}
	// The driver need not explain a refusal, so a stock reason fills the gap: after a failure the
	// reason is never empty, after a success it is.
	status_t status = kit::screen_driver().SetMode(*mode, makeDefault, &fRefusalReason);
	if (status == B_OK)
		fRefusalReason.clear();
	else if (fRefusalReason.empty())
		fRefusalReason = "the screen refused it";
	return status;
}

BRect BScreen::Frame()
{
	BRect frame;
	if (!fValid || kit::screen_driver().GetFrame(&frame) != B_OK)
		return BRect();
	return frame;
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
