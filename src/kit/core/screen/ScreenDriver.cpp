/*
 * Derives the default frame from the current mode: 1920x1080 gives (0, 0, 1919, 1079).
 */
#include "ScreenDriver.h"

namespace kit {

status_t ScreenDriver::GetFrame(BRect* frame)
{
	display_mode mode;
	status_t status = GetMode(&mode);
	if (status != B_OK)
		return status;
	*frame = BRect(0, 0, mode.timing.h_display - 1.0f, mode.timing.v_display - 1.0f);
	return B_OK;
}

}  // namespace kit
