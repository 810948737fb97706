// The mode catalogue: every mode the Video Mode menu offers.
//
// Entry 0 is "Current" (the screen's mode at the last rebuild), 1 to 7 the presets, 8 is never
// filled (the menu shows a separator there), 9 onward the stored modes in file order.
#pragma once

#include <Accelerant.h>
#include <SupportDefs.h>

struct video_mode {
	char name[20];
	uint32 pixel_clock;  // kHz
	int32 h_display;
	int32 h_back_porch;
	int32 h_front_porch;
	int32 h_total;
	int32 v_display;
	int32 v_back_porch;
	int32 v_front_porch;
	int32 v_total;
	// The display_timing flags of the mode line: sync polarities, interlace, doublescan. A mode
	// that says nothing of them is progressive with both syncs positive.
	uint32 flags = B_POSITIVE_HSYNC | B_POSITIVE_VSYNC;
};

// One block of `video_modes` records, replaced whole by every rebuild; null before the first.
extern video_mode* timings;
extern int32 video_modes;

// Rebuilds the catalogue from the screen's current mode, the presets and the mode list file.
void load_modes();
