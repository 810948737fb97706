// The screen mode record and its flags.
#pragma once

#include <SupportDefs.h>

// display_timing::flags. B_TIMING_DOUBLESCAN (every line shown twice, as X11 mode lines say
// "DoubleScan") is the kit's own addition.
enum : uint32 {
	B_TIMING_DOUBLESCAN = 1u << 26,
	B_BLANK_PEDESTAL = 1u << 27,
	B_TIMING_INTERLACED = 1u << 28,
	B_POSITIVE_HSYNC = 1u << 29,
	B_POSITIVE_VSYNC = 1u << 30,
	B_SYNC_ON_GREEN = 1u << 31,
};

// display_mode::flags
enum : uint32 {
	B_SCROLL = 1u << 0,
	B_8_BIT_DAC = 1u << 1,
	B_HARDWARE_CURSOR = 1u << 2,
	B_PARALLEL_ACCESS = 1u << 3,
};

struct display_timing {
	uint32 pixel_clock = 0;  // kHz
	uint16 h_display = 0;
	uint16 h_sync_start = 0;
	uint16 h_sync_end = 0;
	uint16 h_total = 0;
	uint16 v_display = 0;
	uint16 v_sync_start = 0;
	uint16 v_sync_end = 0;
	uint16 v_total = 0;
	uint32 flags = 0;
};

struct display_mode {
	display_timing timing;
	uint32 space = 0;  // a color_space code
	uint16 virtual_width = 0;
	uint16 virtual_height = 0;
	uint16 h_display_start = 0;
	uint16 v_display_start = 0;
	uint32 flags = 0;
};

bool operator==(const display_timing& a, const display_timing& b);
bool operator==(const display_mode& a, const display_mode& b);
