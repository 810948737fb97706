// Small helpers shared by the tests of the catalogue and the editor: building entries and
// comparing them.
#pragma once

#include "catalogue/VideoMode.h"

#include <cstring>
#include <ostream>
#include <string>
#include <tuple>

inline video_mode make_mode(const char* name, uint32 clock, int32 hd, int32 hb, int32 hf,
	int32 ht, int32 vd, int32 vb, int32 vf, int32 vt)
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
		m.v_front_porch, m.v_total);
}

inline bool operator==(const video_mode& a, const video_mode& b)
{
	return fields_of(a) == fields_of(b);
}

inline std::ostream& operator<<(std::ostream& out, const video_mode& m)
{
	return out << '"' << std::string(m.name, strnlen(m.name, sizeof(m.name))) << "\" "
		<< m.pixel_clock << " kHz " << m.h_display << ' ' << m.h_back_porch << ' '
		<< m.h_front_porch << ' ' << m.h_total << " / " << m.v_display << ' ' << m.v_back_porch
		<< ' ' << m.v_front_porch << ' ' << m.v_total;
}
