// TWindow::save_modes: the mode list file rewritten from the catalogue, with a mode appended
// (Save) or the selected stored mode left out (Delete), then the catalogue and menu rebuilt.
#include "catalogue/BuiltInModes.h"
#include "catalogue/LoadedFile.h"
#include "catalogue/ModeList.h"
#include "catalogue/ModeListFile.h"
#include "catalogue/VideoMode.h"

#include "catalogue/SettingsPath.h"
#include "app/TWindow.h"

#include <InterfaceDefs.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>

namespace {

// Why the rewrite asked for cannot be made, or an empty text when it can.
std::string refusal(const video_mode* mode, float v_refresh, int32 selected_mode)
{
	using namespace catalogue;

	if (settings == nullptr)
		return "Scanwright : can't write settings file! (there is no settings directory)\n";
	if (!loaded_file.in_step)
		return "Scanwright : can't write settings file! (it could not be read, and rewriting it "
			"would lose what it holds)\n";
	if (mode != nullptr) {
		// The refresh went into the name; outside the int range it has no meaningful value.
		const double refresh = v_refresh;
		if (!(std::isfinite(refresh) && refresh >= -2147483648.0 && refresh < 2147483648.0))
			return "Scanwright : can't save this mode: its vertical refresh is out of range\n";
		const std::string name(mode->name, strnlen(mode->name, sizeof(mode->name)));
		if (name.size() > kMaxFileNameLength)
			return "Scanwright : can't save this mode: its name " + name + " is longer than "
				+ std::to_string(kMaxFileNameLength) + " characters\n";
		if (!is_storable_name(name))
			return "Scanwright : can't save this mode: its name " + name
				+ " is not a width, height and refresh joined by 'x'\n";
		// Near 4.29 GHz the clock, narrowed to a float, reads back above the largest count of
		// kHz: such a line would never load again.
		const std::string line = format_mode_line(*mode, name, LineForm::kAppended);
		if (!parse_mode_line(std::string_view(line).substr(0, line.size() - 1)))
			return "Scanwright : can't save this mode: its clock of "
				+ std::to_string(mode->pixel_clock) + " kHz is out of range\n";
	} else if (selected_mode < kHeadEntries || selected_mode >= video_modes) {
		return "Scanwright : can't delete entry " + std::to_string(selected_mode)
			+ ": it is not a stored mode\n";
	}
	return std::string();
}

}  // namespace

bool TWindow::save_modes(video_mode* mode)
{
	using namespace catalogue;

	const std::string refused = refusal(mode, v_refresh, selected_mode);
	if (!refused.empty()) {
		beep();
		std::fputs(refused.c_str(), stderr);
		return false;
	}

	std::span<const video_mode> stored;
	if (video_modes > kHeadEntries)
		stored = std::span<const video_mode>(timings + kHeadEntries,
			size_t(video_modes - kHeadEntries));
	std::optional<size_t> leave_out;
	if (mode == nullptr)
		leave_out = size_t(selected_mode - kHeadEntries);

	const std::string content = compose_mode_list(stored, loaded_file.kept, leave_out, mode);
	const RewriteResult result = rewrite_mode_list_file(settings, content,
		mode != nullptr ? Creation::kMayCreate : Creation::kMustExist);
	if (!result.ok()) {
		beep();
		std::fputs(rewrite_failure_report(result).c_str(), stderr);
		return false;
	}

	insert_video_modes();
	return true;
}
