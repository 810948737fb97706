/*
 * Compares display timings and display modes field by field, the mode comparison relying on the
 * timing one, so a difference in a single timing number or flag bit is enough to make two modes
 * unequal.
 */
#include <Accelerant.h>

bool operator==(const display_timing& a, const display_timing& b)
{
	return a.pixel_clock == b.pixel_clock && a.h_display == b.h_display
		&& a.h_sync_start == b.h_sync_start && a.h_sync_end == b.h_sync_end
		&& a.h_total == b.h_total && a.v_display == b.v_display && a.v_sync_start == b.v_sync_start
		&& a.v_sync_end == b.v_sync_end && a.v_total == b.v_total && a.flags == b.flags;
}

bool operator==(const display_mode& a, const display_mode& b)
{
	return a.timing == b.timing && a.space == b.space && a.virtual_width == b.virtual_width
		&& a.virtual_height == b.virtual_height && a.h_display_start == b.h_display_start
		&& a.v_display_start == b.v_display_start && a.flags == b.flags;
}
