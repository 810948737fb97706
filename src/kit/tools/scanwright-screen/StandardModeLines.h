// The text that Debian's `cvt` prints for a size and a rate, from the same CVT code as the
// window's context menu: a comment line with the rates and the clock, then the Modeline, each
// number as `cvt` prints it.
#pragma once

#include <StandardTimings.h>

#include <string>

struct standard_mode_text {
	// B_OK with `text` filled; otherwise `refusal` says why there is no mode.
	status_t status = B_BAD_VALUE;
	std::string text;
	std::string refusal;
};

// `cvt W H RATE`, or `cvt -r W H RATE` when `reduced`.
standard_mode_text cvt_text(int32 width, int32 height, double refresh, bool reduced);
