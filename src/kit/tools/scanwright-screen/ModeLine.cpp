/*
 * Builds the mode line through the kit's formatter, and both rate texts through one shared helper,
 * so their rates agree.
 */
#include "ModeLine.h"

#include <GraphicsDefs.h>
#include <ModeLineText.h>
#include <TimingFlags.h>

#include <cstdio>

std::string format_mode_line(const display_mode& mode)
{
	const std::string name = std::to_string(mode.timing.h_display) + "x"
		+ std::to_string(mode.timing.v_display);
	return kit::format_mode_line(kit::mode_line_numbers_of(mode.timing), {.name = name});
}

namespace {

// "60.02 kHz, 75.03 Hz"
std::string rates(const display_timing& t)
{
	// The clock is in kHz: 78750 over 1312 gives 60.02 kHz, and 800 lines then give 75.03 Hz. A
	// zero total yields 0 instead of a division by zero.
	double line = t.h_total != 0 ? double(t.pixel_clock) / t.h_total : 0;
	double frame = t.v_total != 0 ? line * 1000 / t.v_total : 0;
	frame = kit::shown_vertical_rate(frame, t.flags);
	char text[64];
	snprintf(text, sizeof(text), "%.2f kHz, %.2f Hz", line, frame);
	return text;
}

}  // namespace

std::string format_timing_rates(const display_timing& timing)
{
	return "(" + rates(timing) + ")";
}

std::string format_mode_rates(const display_mode& mode)
{
	char space[16];
	// B_NO_COLOR_SPACE has its own test so that it is named even with a pixel size of 0; other
	// sizeless values print in hex.
	if (bits_per_pixel(mode.space) != 0 || mode.space == B_NO_COLOR_SPACE)
		snprintf(space, sizeof(space), "%s", color_space_name(mode.space));
	else
		snprintf(space, sizeof(space), "0x%x", mode.space);

	return "(" + rates(mode.timing) + ", " + space + ")";
}
