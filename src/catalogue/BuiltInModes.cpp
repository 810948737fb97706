#include "catalogue/BuiltInModes.h"

#include <Screen.h>
#include <TimingFlags.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace catalogue {

// Preset 4 runs at 78.720 MHz (not 78.750) so that its totals give exactly 60 kHz and 75 Hz;
// preset 6 at 107.960 MHz gives 63.957 kHz and 59.998 Hz; preset 7 runs at 56 Hz.
const video_mode preset_modes[kPresetCount] = {
	{"320 x 240", 16000, 320, 17, 19, 420, 240, 4, 2, 262},
	{"640 x 480", 31500, 640, 120, 16, 840, 480, 16, 1, 500},
	{"800 x 600", 49500, 800, 160, 16, 1056, 600, 21, 1, 625},
	{"1024 x 768", 78720, 1024, 176, 16, 1312, 768, 28, 1, 800},
	{"1152 x 900", 105000, 1152, 256, 64, 1600, 900, 32, 1, 936},
	{"1280 x 1024", 107960, 1280, 248, 48, 1688, 1024, 38, 1, 1066},
	{"1600 x 1200", 151200, 1600, 304, 64, 2160, 1200, 46, 1, 1250},
};

video_mode current_mode_entry(const display_mode& mode)
{
	// The 16-bit timing fields widen to int32 before the differences are formed, so a sync
	// position past the total gives a negative porch instead of wrapping around.
	const display_timing& timing = mode.timing;
	video_mode entry{};
	std::strcpy(entry.name, "Current");
	entry.pixel_clock = timing.pixel_clock;
	entry.h_display = timing.h_display;
	entry.h_back_porch = int32(timing.h_total) - int32(timing.h_sync_end);
	entry.h_front_porch = int32(timing.h_sync_start) - int32(timing.h_display);
	entry.h_total = timing.h_total;
	entry.v_display = timing.v_display;
	entry.v_back_porch = int32(timing.v_total) - int32(timing.v_sync_end);
	entry.v_front_porch = int32(timing.v_sync_start) - int32(timing.v_display);
	entry.v_total = timing.v_total;
	entry.flags = timing.flags & kit::kModeLineFlags;
	return entry;
}

void refresh_current_entry()
{
	if (timings == nullptr || video_modes <= 0)
		return;
	display_mode mode;
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		// A screen that cannot be read leaves `mode` cleared, as a rebuild does.
		screen.GetMode(&mode);
	}
	timings[0] = current_mode_entry(mode);
}

void fill_head(video_mode* head, const display_mode& mode)
{
	head[0] = current_mode_entry(mode);
	std::copy(std::begin(preset_modes), std::end(preset_modes), head + 1);
	head[kHeadEntries - 1] = video_mode{};
}

}  // namespace catalogue
