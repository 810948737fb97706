// Whatever is pasted as a mode line: the reader never fails on it, and what it accepts is a mode
// the fields can take (a clock above 0, totals no smaller than their visible parts, no flags but
// those of a mode line) that reads back as itself when written as an xrandr mode line.
#include "FuzzCheck.h"

#include <PastedModeLine.h>
#include <TimingFlags.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string_view text(reinterpret_cast<const char*>(data), size);
	const kit::pasted_mode_line line = kit::parse_pasted_mode_line(text);
	if (line.status != B_OK) {
		FUZZ_CHECK(!line.refusal.empty());
		return 0;
	}
	const display_timing& t = line.timing;
	FUZZ_CHECK(t.pixel_clock > 0);
	FUZZ_CHECK(t.h_total >= t.h_display && t.v_total >= t.v_display);
	FUZZ_CHECK((t.flags & ~kit::kModeLineFlags) == 0);

	char numbers[160];
	std::snprintf(numbers, sizeof numbers, "\"x\" %u.%03u %u %u %u %u %u %u %u %u ",
		t.pixel_clock / 1000, t.pixel_clock % 1000, t.h_display, t.h_sync_start, t.h_sync_end,
		t.h_total, t.v_display, t.v_sync_start, t.v_sync_end, t.v_total);
	const kit::pasted_mode_line again = kit::parse_pasted_mode_line(numbers
		+ kit::flag_words(t.flags));
	FUZZ_CHECK(again.status == B_OK);
	FUZZ_CHECK(again.timing == t);
	return 0;
}
