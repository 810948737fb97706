// The VESA standard timings for a size and a refresh rate, as the X11 tools compute them: CVT
// and CVT with reduced blanking (through libxcvt, the library behind `cvt`) and GTF (as `gtf`
// prints it). Each gives the whole mode: sizes, sync positions, totals, clock and polarities.
#pragma once

#include <Accelerant.h>
#include <SupportDefs.h>

#include <string>

namespace kit {

enum class TimingFormula {
	kCvt,
	kCvtReducedBlanking,
	kGtf,
};

struct standard_timing {
	// B_OK with `timing` filled; B_BAD_VALUE with `refusal` saying why there is no mode.
	status_t status = B_BAD_VALUE;
	display_timing timing;
	std::string refusal;
};

// The mode `formula` gives for `width` x `height` at `refresh` Hz (progressive). Like the tools,
// CVT rounds the width up to a multiple of 8 and GTF to the nearest one, so the result may be a
// little wider or narrower than asked; CVT's clock is a multiple of 0.25 MHz, GTF's is kept to the 10 kHz that `gtf` prints.
// Reduced blanking is defined for multiples of 60 Hz only. Refused: sizes below 1 or refresh
// rates that are not positive, and results that a display_mode cannot hold.
standard_timing compute_standard_timing(TimingFormula formula, int32 width, int32 height,
	double refresh);

// The name the tools give such a mode: "1920x1080_60.00" for CVT and GTF, "1920x1080R" for
// reduced blanking.
std::string standard_mode_name(TimingFormula formula, int32 width, int32 height, double refresh);

// The VESA GTF formula itself, without margins or interlace: the timing for a width (rounded to
// the nearest multiple of 8 first), a height and a frame rate, with the clock in MHz as the
// formula gives it, not rounded.
struct gtf_result {
	int32 h_display;
	int32 h_sync_start;
	int32 h_sync_end;
	int32 h_total;
	int32 v_display;
	int32 v_sync_start;
	int32 v_sync_end;
	int32 v_total;
	double pixel_clock_mhz;
};
gtf_result gtf_formula(int32 width, int32 height, double refresh);

}  // namespace kit
