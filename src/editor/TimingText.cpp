#include "editor/TimingText.h"

#include "editor/Timing.h"

#include <TimingFlags.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// Every text here is far below the buffer: the mode line, the longest, has at most 165
// characters, its clock at most 43 ("%.2f" of the largest negative float).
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

std::string mode_line(const mode_line_fields& f)
{
	const int32 h_sync_start = line_total(f.xres, 0, f.sh2, 0);
	const int32 h_sync_end = line_total(f.xres, 0, f.sh2, f.hsync);
	const int32 h_total = line_total(f.xres, f.sh1, f.sh2, f.hsync);
	const int32 v_sync_start = line_total(f.yres, 0, f.sv2, 0);
	const int32 v_sync_end = line_total(f.yres, 0, f.sv2, f.vsync);
	const int32 v_total = line_total(f.yres, f.sv1, f.sv2, f.vsync);
	std::string line = format("\"%dx%d\" %.2f %d %d %d %d %d %d %d %d", f.xres, f.yres,
		f.clock_mhz, f.xres, h_sync_start, h_sync_end, h_total, f.yres, v_sync_start, v_sync_end,
		v_total);
	const uint32 flags = f.flags & kit::kModeLineFlags;
	if (flags != kit::kPositiveSyncs)
		line += " " + kit::flag_words(flags);
	return line;
}

std::string xrandr_command(const mode_line_fields& f, float v_refresh)
{
	const uint32 khz = clock_to_khz(f.clock_mhz);
	const int32 h_sync_start = line_total(f.xres, 0, f.sh2, 0);
	const int32 h_sync_end = line_total(f.xres, 0, f.sh2, f.hsync);
	const int32 h_total = line_total(f.xres, f.sh1, f.sh2, f.hsync);
	const int32 v_sync_start = line_total(f.yres, 0, f.sv2, 0);
	const int32 v_sync_end = line_total(f.yres, 0, f.sv2, f.vsync);
	const int32 v_total = line_total(f.yres, f.sv1, f.sv2, f.vsync);
	return format("xrandr --newmode \"%dx%d_%.2f\" %u.%03u %d %d %d %d %d %d %d %d ", f.xres,
		f.yres, v_refresh, khz / 1000, khz % 1000, f.xres, h_sync_start, h_sync_end, h_total,
		f.yres, v_sync_start, v_sync_end, v_total) + kit::flag_words(f.flags);
}

std::string save_name(int32 xres, int32 yres, int32 refresh)
{
	return format("%dx%dx%dHz", xres, yres, refresh);
}
