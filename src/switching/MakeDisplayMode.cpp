#include "switching/MakeDisplayMode.h"

#include "editor/Timing.h"

namespace {

constexpr uint32 kModeFlags = B_SCROLL | B_8_BIT_DAC | B_HARDWARE_CURSOR | B_PARALLEL_ACCESS;

// Unsigned arithmetic wraps where signed int32 sums could overflow; the low 16 bits of the
// wrapped sum are those of the true sum.
uint16 low16(uint32 value)
{
	return static_cast<uint16>(value & 0xffff);
}

uint32 bits(int32 value)
{
	return static_cast<uint32>(value);
}

}  // namespace

display_mode make_display_mode(const mode_fields& f)
{
	display_mode mode;
	mode.timing.pixel_clock = clock_to_khz(f.clock_mhz);
	mode.timing.h_display = low16(bits(f.xres));
	mode.timing.h_sync_start = low16(bits(f.xres) + bits(f.sh2));
	mode.timing.h_sync_end = low16(bits(f.xres) + bits(f.sh2) + bits(f.hsync));
	mode.timing.h_total = low16(bits(f.h_total));
	mode.timing.v_display = low16(bits(f.yres));
	mode.timing.v_sync_start = low16(bits(f.yres) + bits(f.sv2));
	mode.timing.v_sync_end = low16(bits(f.yres) + bits(f.sv2) + bits(f.vsync));
	mode.timing.v_total = low16(bits(f.v_total));
	mode.timing.flags = f.flags;
	mode.space = f.color_space;
	mode.virtual_width = low16(bits(f.xres));
	mode.virtual_height = low16(bits(f.yres));
	mode.flags = kModeFlags;
	return mode;
}
