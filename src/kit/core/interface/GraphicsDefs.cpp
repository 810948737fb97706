/*
 * Two independent lookups on a colour space code: one gives the storage size of a pixel, the other
 * the constant's name. Neither keeps state, and both accept codes they do not know.
 */
#include <GraphicsDefs.h>

int32 bits_per_pixel(uint32 space)
{
	switch (space) {
		case B_RGB32:
		case B_RGBA32:
		case B_RGB32_BIG:
		case B_RGBA32_BIG:
			return 32;
		case B_RGB24:
		case B_RGB24_BIG:
			return 24;
		// The 15-bit spaces count as 16, since this is the room a pixel takes and not its colour
		// depth: 10 pixels fill 160 bits.
		case B_RGB16:
		case B_RGB15:
		case B_RGBA15:
		case B_RGB16_BIG:
		case B_RGB15_BIG:
		case B_RGBA15_BIG:
			return 16;
		case B_CMAP8:
		case B_GRAY8:
			return 8;
		case B_GRAY1:
			return 1;
		// Zero means unknown, so check before dividing by it.
		default:
			return 0;
	}
}

const char* color_space_name(uint32 space)
{
	switch (space) {
		case B_NO_COLOR_SPACE:
			return "B_NO_COLOR_SPACE";
		case B_RGB32:
			return "B_RGB32";
		case B_RGBA32:
			return "B_RGBA32";
		case B_RGB24:
			return "B_RGB24";
		case B_RGB16:
			return "B_RGB16";
		case B_RGB15:
			return "B_RGB15";
		case B_RGBA15:
			return "B_RGBA15";
		case B_CMAP8:
			return "B_CMAP8";
		case B_GRAY8:
			return "B_GRAY8";
		case B_GRAY1:
			return "B_GRAY1";
		case B_RGB32_BIG:
			return "B_RGB32_BIG";
		case B_RGBA32_BIG:
			return "B_RGBA32_BIG";
		case B_RGB24_BIG:
			return "B_RGB24_BIG";
		case B_RGB16_BIG:
			return "B_RGB16_BIG";
		case B_RGB15_BIG:
			return "B_RGB15_BIG";
		case B_RGBA15_BIG:
			return "B_RGBA15_BIG";
		default:
			return "unknown";
	}
}
