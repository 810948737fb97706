/*
 * Translates display timings to RandR mode records and back, and decides when two of them are the
 * same mode. A server's record is first turned into a timing, its clock rounded to kHz, and
 * compared in that form. Names for new modes start with a fixed prefix, by which the driver later
 * recognises the modes it may delete. Nothing here keeps state.
 */
#include "RandRModes.h"

#include <GraphicsDefs.h>
#include <KitIdentity.h>
#include <TimingFlags.h>

#include <cstdio>
#include <cstring>

namespace kit {

namespace {

// A difference in a flag outside this mask leaves two timings equal.
constexpr uint32 kTimingFlags = kModeLineFlags;

}  // namespace

uint32 khz_of(unsigned long dotClockHz)
{
	// Adding 500 before the division rounds to the nearest: 25174800 gives 25175, 25174499 gives
	// 25174.
	return static_cast<uint32>((dotClockHz + 500) / 1000);
}

display_timing timing_of(const XRRModeInfo& info)
{
	display_timing timing;
	timing.pixel_clock = khz_of(info.dotClock);
	timing.h_display = static_cast<uint16>(info.width);
	timing.h_sync_start = static_cast<uint16>(info.hSyncStart);
	timing.h_sync_end = static_cast<uint16>(info.hSyncEnd);
	timing.h_total = static_cast<uint16>(info.hTotal);
	timing.v_display = static_cast<uint16>(info.height);
	timing.v_sync_start = static_cast<uint16>(info.vSyncStart);
	timing.v_sync_end = static_cast<uint16>(info.vSyncEnd);
	timing.v_total = static_cast<uint16>(info.vTotal);
	// Just the positive bits are looked at: a record with the negative bit and one with neither
	// give the same timing.
	if (info.modeFlags & RR_HSyncPositive)
		timing.flags |= B_POSITIVE_HSYNC;
	if (info.modeFlags & RR_VSyncPositive)
		timing.flags |= B_POSITIVE_VSYNC;
	if (info.modeFlags & RR_Interlace)
		timing.flags |= B_TIMING_INTERLACED;
	if (info.modeFlags & RR_DoubleScan)
		timing.flags |= B_TIMING_DOUBLESCAN;
	return timing;
}

bool same_timing(const display_timing& a, const display_timing& b)
{
	return a.pixel_clock == b.pixel_clock && a.h_display == b.h_display
		&& a.h_sync_start == b.h_sync_start && a.h_sync_end == b.h_sync_end
		&& a.h_total == b.h_total && a.v_display == b.v_display && a.v_sync_start == b.v_sync_start
		&& a.v_sync_end == b.v_sync_end && a.v_total == b.v_total
		&& (a.flags & kTimingFlags) == (b.flags & kTimingFlags);
}

bool same_timing(const XRRModeInfo& info, const display_timing& timing)
{
	// A mode with a skew shows something our records cannot describe.
	if (info.hSkew != 0)
		return false;
	return same_timing(timing_of(info), timing);
}

XRRModeInfo mode_info_of(const display_timing& timing, const std::string& name)
{
	XRRModeInfo info{};
	info.width = timing.h_display;
	info.height = timing.v_display;
	// Whole kHz come back through khz_of unchanged, so the created mode matches the timing it was
	// made from.
	info.dotClock = static_cast<unsigned long>(timing.pixel_clock) * 1000;
	info.hSyncStart = timing.h_sync_start;
	info.hSyncEnd = timing.h_sync_end;
	info.hTotal = timing.h_total;
	info.vSyncStart = timing.v_sync_start;
	info.vSyncEnd = timing.v_sync_end;
	info.vTotal = timing.v_total;
	info.name = const_cast<char*>(name.c_str());
	info.nameLength = static_cast<unsigned int>(name.size());
	// A cleared flag becomes an explicit negative polarity.
	info.modeFlags = (timing.flags & B_POSITIVE_HSYNC ? RR_HSyncPositive : RR_HSyncNegative)
		| (timing.flags & B_POSITIVE_VSYNC ? RR_VSyncPositive : RR_VSyncNegative);
	if (timing.flags & B_TIMING_INTERLACED)
		info.modeFlags |= RR_Interlace;
	if (timing.flags & B_TIMING_DOUBLESCAN)
		info.modeFlags |= RR_DoubleScan;
	return info;
}

std::string created_mode_name(const display_timing& timing)
{
	double pixels = static_cast<double>(timing.h_total) * timing.v_total;
	// 31500 kHz over 840 x 500 pixels gives 75; zero totals give 0 instead of a division by zero.
	double refresh = pixels > 0 ? timing.pixel_clock * 1000.0 / pixels : 0;
	bool interlaced = (timing.flags & B_TIMING_INTERLACED) != 0;
	refresh = shown_vertical_rate(refresh, timing.flags);
	char name[64];
	// Timings that differ only in their sync positions get the same name;
	// RandRScreen::FreeModeName settles such a clash.
	snprintf(name, sizeof name, "%s%ux%u%s-%.2f", kCreatedModePrefix, timing.h_display,
		timing.v_display, interlaced ? "i" : "", refresh);
	return name;
}

bool is_created_mode_name(const char* name, unsigned int length)
{
	// The literal's closing zero is not part of the prefix.
	constexpr size_t prefixLength = sizeof kCreatedModePrefix - 1;
	return name != nullptr && length >= prefixLength
		&& memcmp(name, kCreatedModePrefix, prefixLength) == 0;
}

uint32 space_of_depth(int depth)
{
	switch (depth) {
		case 32:
		case 24:
			return B_RGB32;
		case 16:
			return B_RGB16;
		case 15:
			return B_RGB15;
		case 8:
			return B_CMAP8;
		default:
			return B_NO_COLOR_SPACE;
	}
}

}  // namespace kit
