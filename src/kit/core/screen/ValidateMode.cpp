#include "ScreenDriver.h"

namespace kit {

namespace {

// One direction of a timing: visible part, then front porch, sync and back porch. Zero-length
// porches and syncs are allowed; an order that runs backwards is not.
bool is_showable(uint16 display, uint16 syncStart, uint16 syncEnd, uint16 total)
{
	return total != 0 && syncStart >= display && syncEnd >= syncStart && total >= syncEnd;
}

}  // namespace

status_t validate_mode(const display_mode& mode)
{
	const display_timing& t = mode.timing;
	if (t.pixel_clock == 0)
		return B_BAD_VALUE;
	if (!is_showable(t.h_display, t.h_sync_start, t.h_sync_end, t.h_total))
		return B_BAD_VALUE;
	if (!is_showable(t.v_display, t.v_sync_start, t.v_sync_end, t.v_total))
		return B_BAD_VALUE;
	return B_OK;
}

}  // namespace kit
