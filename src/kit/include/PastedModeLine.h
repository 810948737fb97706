// Reading a mode line out of what people paste: the arguments of `xrandr --newmode`, an
// xorg.conf `Modeline "name" ...` line, the output of `cvt` and `gtf` with their comment lines,
// or a bare line of numbers; with or without quotes, the flag words in any case.
#pragma once

#include <Accelerant.h>
#include <SupportDefs.h>

#include <string>
#include <string_view>

namespace kit {

struct pasted_mode_line {
	// B_OK with `timing` filled; B_BAD_VALUE with `refusal` saying why nothing can be loaded.
	status_t status = B_BAD_VALUE;
	// The clock rounded to whole kHz; the polarities given (positive where the line names
	// none), Interlace and DoubleScan.
	display_timing timing;
	std::string refusal;
};

// The first mode line of `text`: the first line, outside comments (from '#' to the end of the
// line), with a run of at least nine numbers: the clock in MHz, then hdisplay, hsyncstart,
// hsyncend, htotal, vdisplay, vsyncstart, vsyncend and vtotal. Words before the numbers (the
// command, the keyword, the mode's name) are passed over; after them come only flag words.
// Refused: text without such a line (no clock, fewer than eight timings), a clock of 0 or beyond
// the 32-bit kHz range, a timing that is not a whole number from 0 to 65535, a total smaller
// than its visible part, a word after the numbers that is no flag, a tenth number.
pasted_mode_line parse_pasted_mode_line(std::string_view text);

}  // namespace kit
