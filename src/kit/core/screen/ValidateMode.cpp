#include "ScreenDriver.h"

namespace kit {

namespace {

struct Direction {
	const char* name;
	const char* visible;
};

constexpr Direction kHorizontal = {"horizontal", "visible width"};
constexpr Direction kVertical = {"vertical", "visible height"};

// One direction of a timing: visible part, then front porch, sync and back porch. Zero-length
// porches and syncs are allowed; an order that runs backwards is not. The reason names what the
// person edits: a sync that starts inside the visible part is a negative front porch.
std::string unshowable_because(uint16 display, uint16 syncStart, uint16 syncEnd, uint16 total,
	const Direction& direction)
{
	const char* what = nullptr;
	if (total == 0)
		what = " total is 0";
	else if (total < display)
		return std::string("the ") + direction.name + " total is smaller than the "
			+ direction.visible;
	else if (syncStart < display)
		what = " front porch is negative";
	else if (syncEnd < syncStart)
		what = " sync width is negative";
	else if (total < syncEnd)
		what = " back porch is negative";
	else
		return {};
	return std::string("the ") + direction.name + what;
}

}  // namespace

status_t validate_mode(const display_mode& mode, std::string* reason)
{
	const display_timing& t = mode.timing;
	std::string why;
	if (t.pixel_clock == 0)
		why = "the pixel clock is 0";
	if (why.empty())
		why = unshowable_because(t.h_display, t.h_sync_start, t.h_sync_end, t.h_total, kHorizontal);
	if (why.empty())
		why = unshowable_because(t.v_display, t.v_sync_start, t.v_sync_end, t.v_total, kVertical);
	if (why.empty())
		return B_OK;
	if (reason != nullptr)
		*reason = why;
	return B_BAD_VALUE;
}

}  // namespace kit
