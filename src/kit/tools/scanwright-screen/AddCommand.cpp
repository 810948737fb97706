// add: the mode of a mode line appended to the user's mode list file, as the window's Save
// appends the mode its fields hold after a "Paste Mode Line" of the same line. The file, its
// format and its rules are the program's catalogue's, which this command links.
#include "Commands.h"

#include "catalogue/AppendMode.h"
#include "catalogue/BuiltInModes.h"
#include "catalogue/SettingsPath.h"
#include "editor/Timing.h"
#include "editor/TimingText.h"

#include <FindDirectory.h>
#include <PastedModeLine.h>
#include <Path.h>
#include <TimingFlags.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace {

std::string joined(const Arguments& words)
{
	std::string text;
	for (const std::string& word : words)
		text += (text.empty() ? "" : " ") + word;
	return text;
}

}  // namespace

int add_mode(const Arguments& arguments)
{
	if (arguments.empty())
		return usage_error("add takes a mode line");
	const kit::pasted_mode_line line = kit::parse_pasted_mode_line(joined(arguments));
	if (line.status != B_OK)
		return usage_error("this mode line cannot be added: " + line.refusal);
	const display_timing& timing = line.timing;
	// The window's fields show no larger mode, so none could be chosen from its menu whole.
	for (const auto& [value, name] :
		{std::pair<uint16, const char*>{timing.h_display, "width"}, {timing.v_display, "height"}}) {
		if (value > kMaxResolution) {
			return failure("this mode cannot be added: its " + std::string(name) + " of "
				+ std::to_string(value) + " is beyond the window's "
				+ std::to_string(kMaxResolution));
		}
	}

	BPath path;
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &path, true) != B_OK
		|| path.Append(kModeListFileName, false) != B_OK)
		return failure("there is no settings directory to keep the mode list in");

	display_mode shown;
	shown.timing = timing;
	video_mode mode = catalogue::current_mode_entry(shown);
	// The clock and the refresh as the window holds them once the line is loaded.
	const float clock_mhz = clock_from_khz(timing.pixel_clock);
	mode.pixel_clock = clock_to_khz(clock_mhz);
	float v_refresh = 0;
	if (const std::optional<float> rate = vertical_refresh(clock_mhz, mode.h_total, mode.v_total))
		v_refresh = static_cast<float>(kit::shown_vertical_rate(*rate, mode.flags));
	const std::string name = save_name(mode.h_display, mode.v_display,
		refresh_for_name(v_refresh).value_or(0));
	const size_t length = std::min(name.size(), sizeof mode.name - 1);
	std::memcpy(mode.name, name.data(), length);
	mode.name[length] = '\0';

	const catalogue::AppendResult result = catalogue::append_mode(path.Path(), mode, v_refresh);
	fputs(result.report.c_str(), stderr);
	if (!result.appended)
		return kExitFailure;
	printf("added %s to %s\n", mode.name, path.Path());
	return 0;
}
