// Turns the main window's timing fields into the screen mode that Apply sets.
#pragma once

#include "editor/TimingFields.h"

#include <Accelerant.h>
#include <SupportDefs.h>

// The editor values a new mode is made of: its timing fields, the totals as the last
// recomputation left them, and the colour space. The back porches enter only through the totals.
struct mode_fields : timing_fields {
	int32 h_total = 0;
	int32 v_total = 0;
	uint32 color_space = 0;
};

// Every 16-bit field gets the low 16 bits of its value (sums taken modulo 65536); the timing
// carries the editor's flags, the mode scrolls with an 8-bit DAC, hardware cursor and parallel
// access.
display_mode make_display_mode(const mode_fields& fields);
