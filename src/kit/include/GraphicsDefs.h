// Colours and colour spaces.
#pragma once

#include <SupportDefs.h>

struct rgb_color {
	uint8 red = 0;
	uint8 green = 0;
	uint8 blue = 0;
	uint8 alpha = 255;

	constexpr bool operator==(const rgb_color& o) const
	{
		return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
	}
	constexpr bool operator!=(const rgb_color& o) const { return !(*this == o); }
};

constexpr rgb_color make_color(uint8 r, uint8 g, uint8 b, uint8 a = 255)
{
	return rgb_color{r, g, b, a};
}

enum color_space : uint32 {
	B_NO_COLOR_SPACE = 0x0000,
	B_RGB32 = 0x0008,
	B_RGBA32 = 0x2008,
	B_RGB24 = 0x0003,
	B_RGB16 = 0x0005,
	B_RGB15 = 0x0010,
	B_RGBA15 = 0x2010,
	B_CMAP8 = 0x0004,
	B_GRAY8 = 0x0002,
	B_GRAY1 = 0x0001,
	B_RGB32_BIG = 0x1008,
	B_RGBA32_BIG = 0x3008,
	B_RGB24_BIG = 0x1003,
	B_RGB16_BIG = 0x1005,
	B_RGB15_BIG = 0x1010,
	B_RGBA15_BIG = 0x3010,
};

// Bits per pixel of a colour space (0 for an unknown one) and its usual name ("B_RGB32"; "unknown"
// for a code that is none of the above).
int32 bits_per_pixel(uint32 space);
const char* color_space_name(uint32 space);
