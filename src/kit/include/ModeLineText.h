// The text of an X11 mode line, as `xrandr --newmode` and xorg.conf take it: an optional quoted
// name, the clock in MHz, the horizontal display, sync start, sync end and total, the same four
// vertically, and the flag words.
//   "1024x768" 78.750 1024 1040 1136 1312 768 769 772 800 +HSync +VSync
#pragma once

#include <Accelerant.h>
#include <SupportDefs.h>
#include <TimingFlags.h>

#include <string>
#include <string_view>

namespace kit {

// The numbers of a mode line, wider than a display_timing's, so that a mode still being edited
// (a negative porch, a total beyond 16 bits) is written as it stands.
struct mode_line_numbers {
	double clock_mhz = 0;
	int64 h_display = 0;
	int64 h_sync_start = 0;
	int64 h_sync_end = 0;
	int64 h_total = 0;
	int64 v_display = 0;
	int64 v_sync_start = 0;
	int64 v_sync_end = 0;
	int64 v_total = 0;
	uint32 flags = kPositiveSyncs;
};

struct mode_line_form {
	// Written in double quotes before the numbers; nothing when empty.
	std::string_view name = {};
	int clock_decimals = 3;
	// Without it a progressive mode with both syncs positive, which a mode line without flag
	// words means, is written without them.
	bool all_flags = true;
};

mode_line_numbers mode_line_numbers_of(const display_timing& timing);

std::string format_mode_line(const mode_line_numbers& numbers, const mode_line_form& form = {});

// Without a name, with three decimals and every flag word: "31.500 640 656 720 840 480 481 484
// 500 +HSync +VSync", the form the kit hands to its commands and keeps in files.
std::string format_mode_line(const display_timing& timing);

}  // namespace kit
