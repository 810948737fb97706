#include "StandardModeLines.h"

#include <Accelerant.h>

#include <cstdio>

namespace {

std::string format(const char* pattern, auto... values)
{
	char text[256];
	snprintf(text, sizeof text, pattern, values...);
	return text;
}

// The aspect ratio's letter in a CVT mode's name, as `cvt` gives it, or none.
const char* aspect_letter(int32 width, int32 height)
{
	if (height % 3 == 0 && height * 4 / 3 == width)
		return "3";
	if (height % 9 == 0 && height * 16 / 9 == width)
		return "9";
	if (height % 10 == 0 && height * 16 / 10 == width)
		return "A";
	if (height % 4 == 0 && height * 5 / 4 == width)
		return "4";
	if (height % 9 == 0 && height * 15 / 9 == width)
		return "9";
	return "";
}

// A size and rate that the CVT standard names: one of its aspect ratios at 50, 60, 75 or 85 Hz,
// or at 60 Hz with reduced blanking. `cvt` calls other modes merely "CVT".
bool is_standard_cvt(int32 width, int32 height, double refresh, bool reduced)
{
	if (aspect_letter(width, height)[0] == '\0')
		return false;
	if (reduced)
		return refresh == 60.0;
	return refresh == 50.0 || refresh == 60.0 || refresh == 75.0 || refresh == 85.0;
}

}  // namespace

standard_mode_text cvt_text(int32 width, int32 height, double refresh, bool reduced)
{
	kit::TimingFormula formula = reduced ? kit::TimingFormula::kCvtReducedBlanking
		: kit::TimingFormula::kCvt;
	kit::standard_timing mode = kit::compute_standard_timing(formula, width, height, refresh);
	standard_mode_text result;
	if (mode.status != B_OK) {
		result.status = mode.status;
		result.refusal = mode.refusal;
		return result;
	}
	const display_timing& t = mode.timing;
	// The rates as `cvt` works them out, in single precision from the clock in kHz.
	const float clock = static_cast<float>(t.pixel_clock);
	const float hsync = clock / static_cast<float>(t.h_total);
	const float vrefresh = static_cast<float>(1000.0 * clock
		/ static_cast<float>(static_cast<uint32>(t.h_total) * t.v_total));

	std::string kind = "CVT";
	if (is_standard_cvt(width, height, refresh, reduced)) {
		kind = format("CVT %.2fM%s%s", static_cast<float>(t.h_display) * t.v_display / 1000000.0,
			aspect_letter(t.h_display, t.v_display), reduced ? "-R" : "");
	}
	result.text = format("# %dx%d %.2f Hz (%s) hsync: %.2f kHz; pclk: %.2f MHz\n", t.h_display,
		t.v_display, vrefresh, kind.c_str(), hsync, t.pixel_clock / 1000.0);
	// The name has the width asked for, rounded up to whole character cells, even where the mode
	// is a little narrower (1360 gives the 1366 panels have).
	const int32 nameWidth = (width + 7) / 8 * 8;
	result.text += format("Modeline \"%s\"  %6.2f  %i %i %i %i  %i %i %i %i%s%s\n",
		kit::standard_mode_name(formula, nameWidth, height, refresh).c_str(),
		t.pixel_clock / 1000.0, t.h_display, t.h_sync_start, t.h_sync_end, t.h_total,
		t.v_display, t.v_sync_start, t.v_sync_end, t.v_total,
		t.flags & B_POSITIVE_HSYNC ? " +hsync" : " -hsync",
		t.flags & B_POSITIVE_VSYNC ? " +vsync" : " -vsync");
	result.status = B_OK;
	return result;
}
