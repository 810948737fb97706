// The nine numbers of a mode as the editor holds them, and the flags of its mode line: the one
// record the mode line, the xrandr command and the mode Apply sets are made from.
#pragma once

#include <Accelerant.h>
#include <ModeLineText.h>
#include <SupportDefs.h>

class TWindow;

struct timing_fields {
	float clock_mhz = 0;
	int32 xres = 0;
	int32 sh1 = 0;
	int32 sh2 = 0;
	int32 hsync = 0;
	int32 yres = 0;
	int32 sv1 = 0;
	int32 sv2 = 0;
	int32 vsync = 0;
	uint32 flags = B_POSITIVE_HSYNC | B_POSITIVE_VSYNC;
};

// The main window's fields as they stand.
timing_fields timing_fields_of(const TWindow& window);

// The sync positions and totals the porches and sync widths give, as line_total forms them, with
// `clock_mhz` for the clock.
kit::mode_line_numbers mode_line_numbers_of(const timing_fields& fields, double clock_mhz);
