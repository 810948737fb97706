#include "catalogue/SaveRefusal.h"

#include "catalogue/ModeList.h"
#include "editor/Timing.h"

#include <cstring>
#include <string_view>

namespace catalogue {

std::string save_refusal(const video_mode& mode, float v_refresh)
{
	// With a total of 0 the rates were not recomputed, and the name would carry an earlier
	// mode's refresh.
	if (mode.h_total <= 0 || mode.v_total <= 0)
		return "Scanwright : can't save this mode: its "
			+ std::string(mode.h_total <= 0 ? "line total is " + std::to_string(mode.h_total)
											: "frame total is " + std::to_string(mode.v_total))
			+ ", not above 0\n";
	// The refresh went into the name; outside the int range it has no meaningful value.
	if (!refresh_for_name(v_refresh))
		return "Scanwright : can't save this mode: its vertical refresh is out of range\n";
	const std::string name(mode.name, strnlen(mode.name, sizeof(mode.name)));
	if (name.size() > kMaxFileNameLength)
		return "Scanwright : can't save this mode: its name " + name + " is longer than "
			+ std::to_string(kMaxFileNameLength) + " characters\n";
	if (!is_storable_name(name))
		return "Scanwright : can't save this mode: its name " + name
			+ " is not a width, height and refresh joined by 'x'\n";
	// Near 4.29 GHz the clock, narrowed to a float, reads back above the largest count of
	// kHz: such a line would never load again.
	const std::string line = format_mode_line(mode, name, LineForm::kAppended);
	if (!parse_mode_line(std::string_view(line).substr(0, line.size() - 1)))
		return "Scanwright : can't save this mode: its clock of " + std::to_string(mode.pixel_clock)
			+ " kHz is out of range\n";
	return std::string();
}

}  // namespace catalogue
