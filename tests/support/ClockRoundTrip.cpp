/*
 * Repeats two round trips of a clock text, one through the screen and one through a line of the
 * mode list, feeding the text each round gives back into the next. Both record the whole kHz count
 * per round and stop early on failure, so a result shorter than the rounds asked for shows where
 * it broke.
 */
#include "ClockRoundTrip.h"

#include "catalogue/BuiltInModes.h"
#include "catalogue/ModeList.h"
#include "editor/FieldInput.h"
#include "editor/Refill.h"
#include "editor/Timing.h"
#include "switching/MakeDisplayMode.h"

#include <GraphicsDefs.h>
#include <Screen.h>

namespace {

// Sync follows the front porch: 640 + 16 + 96 = 752 leaves 48 of 800 as horizontal back porch, and
// 480 + 10 + 2 = 492 leaves 33 of 525, the porches save_reload_rounds sets directly.
mode_fields vga_fields(float clock_mhz)
{
	mode_fields f;
	f.clock_mhz = clock_mhz;
	f.xres = 640;
	f.sh2 = 16;
	f.hsync = 96;
	f.h_total = 800;
	f.yres = 480;
	f.sv2 = 10;
	f.vsync = 2;
	f.v_total = 525;
	f.color_space = B_RGB32;
	return f;
}

}  // namespace

std::vector<uint32> apply_keep_current_rounds(const std::string& typed, int rounds)
{
	std::vector<uint32> applied;
	std::string field = typed;
	for (int round = 0; round < rounds; round++) {
		display_mode mode = make_display_mode(vga_fields(parse_clock(field.c_str())));
		display_mode current;
		{
			BScreen screen(B_MAIN_SCREEN_ID);
			if (screen.SetMode(&mode, false) != B_OK)
				break;
		}
		// Kept: the trial ended with the mode on screen. The catalogue's next rebuild reads it.
		if (BScreen(B_MAIN_SCREEN_ID).GetMode(&current) != B_OK)
			break;
		applied.push_back(current.timing.pixel_clock);
		field = texts_of_mode(catalogue::current_mode_entry(current))[kClockField];
	}
	return applied;
}

std::vector<uint32> save_reload_rounds(const std::string& typed, int rounds)
{
	std::vector<uint32> saved;
	std::string field = typed;
	for (int round = 0; round < rounds; round++) {
		video_mode mode{};
		mode.pixel_clock = clock_to_khz(parse_clock(field.c_str()));
		mode.h_display = 640;
		mode.h_back_porch = 48;
		mode.h_front_porch = 16;
		mode.h_total = 800;
		mode.v_display = 480;
		mode.v_back_porch = 33;
		mode.v_front_porch = 10;
		mode.v_total = 525;
		// Stored before the line is read back, so the clock of a round whose line does not parse
		// to exactly one mode is still returned.
		saved.push_back(mode.pixel_clock);
		const catalogue::ModeList read =
			catalogue::parse_mode_list(catalogue::format_mode_line(mode, "640x480x59Hz",
				catalogue::LineForm::kAppended));
		if (read.modes.size() != 1)
			break;
		field = texts_of_mode(read.modes[0])[kClockField];
	}
	return saved;
}
