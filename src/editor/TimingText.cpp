#include "editor/TimingText.h"

#include "editor/Timing.h"

#include <TimingFlags.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// Every text here is far below the buffer: the longest, the name of the xrandr command, has at
// most 67 characters, its refresh at most 43 ("%.2f" of the largest negative float).
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* pattern, ...)
{
	char buffer[256];
	va_list args;
	va_start(args, pattern);
	const int length = std::vsnprintf(buffer, sizeof buffer, pattern, args);
	va_end(args);
	if (length < 0)
		return {};
	return std::string(buffer, std::min<size_t>(length, sizeof buffer - 1));
}

}  // namespace

std::string decimal_text(int32 value)
{
	return format("%d", value);
}

std::string clock_text(double mhz)
{
	return format("%.3f", mhz);
}

std::string horizontal_refresh_text(float h_refresh)
{
	return format("Horizontal: %.2f kHz", h_refresh);
}

std::string vertical_refresh_text(float v_refresh)
{
	return format("Vertical: %.2f Hz", v_refresh);
}

std::string mode_line(const timing_fields& f)
{
	const std::string name = format("%dx%d", f.xres, f.yres);
	return kit::format_mode_line(mode_line_numbers_of(f, f.clock_mhz),
		{.name = name, .clock_decimals = 2, .all_flags = false});
}

std::string xrandr_command(const timing_fields& f, float v_refresh)
{
	const std::string name = format("%dx%d_%.2f", f.xres, f.yres, v_refresh);
	return "xrandr --newmode "
		+ kit::format_mode_line(mode_line_numbers_of(f, clock_to_khz(f.clock_mhz) / 1000.0),
			{.name = name});
}

std::string save_name(int32 xres, int32 yres, int32 refresh)
{
	return format("%dx%dx%dHz", xres, yres, refresh);
}
