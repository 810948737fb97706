// Small helpers shared by the tests of the catalogue and the editor: building entries, comparing
// them, the preset table and lines of the mode list file.
#pragma once

#include "catalogue/VideoMode.h"

#include <cstring>
#include <ostream>
#include <string>
#include <tuple>

inline video_mode make_mode(const char* name, uint32 clock, int32 hd, int32 hb, int32 hf, int32 ht,
	int32 vd, int32 vb, int32 vf, int32 vt)
{
	video_mode mode{};
	std::strncpy(mode.name, name, sizeof(mode.name) - 1);
	mode.pixel_clock = clock;
	mode.h_display = hd;
	mode.h_back_porch = hb;
	mode.h_front_porch = hf;
	mode.h_total = ht;
	mode.v_display = vd;
	mode.v_back_porch = vb;
	mode.v_front_porch = vf;
	mode.v_total = vt;
	return mode;
}

inline auto fields_of(const video_mode& m)
{
	return std::make_tuple(std::string(m.name, strnlen(m.name, sizeof(m.name))), m.pixel_clock,
		m.h_display, m.h_back_porch, m.h_front_porch, m.h_total, m.v_display, m.v_back_porch,
		m.v_front_porch, m.v_total, m.flags);
}

inline bool operator==(const video_mode& a, const video_mode& b)
{
	return fields_of(a) == fields_of(b);
}

inline std::ostream& operator<<(std::ostream& out, const video_mode& m)
{
	return out << '"' << std::string(m.name, strnlen(m.name, sizeof(m.name))) << "\" "
			   << m.pixel_clock << " kHz " << m.h_display << ' ' << m.h_back_porch << ' '
			   << m.h_front_porch << ' ' << m.h_total << " / " << m.v_display << ' '
			   << m.v_back_porch << ' ' << m.v_front_porch << ' ' << m.v_total << " flags 0x"
			   << std::hex << m.flags << std::dec;
}

// The seven presets by the table: the records, the sync widths that follow from them, their
// rates, and the rate texts the editor shows once one is loaded.
struct preset_row {
	video_mode mode;
	int32 h_sync, v_sync;
	double khz, hz;
	const char* horizontal;
	const char* vertical;
};

inline const preset_row kPresetTable[] = {
	{make_mode("320 x 240", 16000, 320, 17, 19, 420, 240, 4, 2, 262), 64, 16, 38.095, 145.40,
		"Horizontal: 38.10 kHz", "Vertical: 145.40 Hz"},
	{make_mode("640 x 480", 31500, 640, 120, 16, 840, 480, 16, 1, 500), 64, 3, 37.500, 75.00,
		"Horizontal: 37.50 kHz", "Vertical: 75.00 Hz"},
	{make_mode("800 x 600", 49500, 800, 160, 16, 1056, 600, 21, 1, 625), 80, 3, 46.875, 75.00,
		"Horizontal: 46.88 kHz", "Vertical: 75.00 Hz"},
	{make_mode("1024 x 768", 78720, 1024, 176, 16, 1312, 768, 28, 1, 800), 96, 3, 60.000, 75.00,
		"Horizontal: 60.00 kHz", "Vertical: 75.00 Hz"},
	{make_mode("1152 x 900", 105000, 1152, 256, 64, 1600, 900, 32, 1, 936), 128, 3, 65.625, 70.11,
		"Horizontal: 65.62 kHz", "Vertical: 70.11 Hz"},
	{make_mode("1280 x 1024", 107960, 1280, 248, 48, 1688, 1024, 38, 1, 1066), 112, 3, 63.957,
		60.00, "Horizontal: 63.96 kHz", "Vertical: 60.00 Hz"},
	{make_mode("1600 x 1200", 151200, 1600, 304, 64, 2160, 1200, 46, 1, 1250), 192, 3, 70.000,
		56.00, "Horizontal: 70.00 kHz", "Vertical: 56.00 Hz"},
};

// Lines of a mode list file: two tabs between the groups on a line rewritten from the
// catalogue, one on a line appended by Save.
inline const std::string kLineA = "1024x768x75Hz\t78.720\t1024 176 16 1312\t\t768 28 1 800\n";
inline const std::string kLineB = "640x480x75Hz\t31.500\t640 120 16 840\t480 16 1 500\n";
inline const std::string kLineBRewritten = "640x480x75Hz\t31.500\t640 120 16 840\t\t480 16 1 500\n";
inline const std::string kLineC = "1600x1200x56Hz\t151.200\t1600 304 64 2160\t\t1200 46 1 1250\n";
