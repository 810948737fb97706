/*
 * Turns the workspaces' boot modes into text and back: a version line, then one line per workspace
 * with its number and mode. FromText gives up at the first bad line, so a caller gets either the
 * complete set or an error. ModeFor falls back to the 1024x768 mode for a workspace without an
 * entry, and ToText does not write that fallback.
 */
#include "BootModes.h"

#include "ModeRecord.h"
#include "ScreenDriver.h"
#include "TextFile.h"
#include "VirtualScreenState.h"

#include <GraphicsDefs.h>

namespace kit {

namespace {

constexpr std::string_view kVersionLine = "scanwright virtual screen boot modes 1";

}  // namespace

display_mode vesa_1024x768_75()
{
	display_mode mode;
	// The clock is in kHz: 78750000 / (1312 × 800) gives about 75.03 Hz.
	mode.timing = {
		78750, 1024, 1040, 1136, 1312, 768, 769, 772, 800, B_POSITIVE_HSYNC | B_POSITIVE_VSYNC};
	mode.space = B_RGB32;
	mode.virtual_width = 1024;
	mode.virtual_height = 768;
	return mode;
}

display_mode BootModes::ModeFor(int32 workspace) const
{
	auto found = fModes.find(workspace);
	return found != fModes.end() ? found->second : vesa_1024x768_75();
}

std::string BootModes::ToText() const
{
	std::string text(kVersionLine);
	text += '\n';
	for (const auto& [workspace, mode] : fModes)
		text += format_numbered_record(workspace, mode) + '\n';
	return text;
}

// Failures write through `error` unchecked, so it must not be null.
std::optional<BootModes> BootModes::FromText(std::string_view text, std::string* error)
{
	std::optional<std::vector<std::string_view>> lines = split_lines(text);
	if (!lines || lines->empty()) {
		*error = "truncated";
		return std::nullopt;
	}
	if ((*lines)[0] != kVersionLine) {
		*error = "line 1 is not \"" + std::string(kVersionLine) + "\"";
		return std::nullopt;
	}

	BootModes boot;
	// Starting at -1 lets workspace 0 come first; after workspace 2, another 2 or a 1 is refused,
	// which rules out duplicates.
	int32 previous = -1;
	for (size_t i = 1; i < lines->size(); i++) {
		std::string where = "line " + std::to_string(i + 1);
		auto record = parse_numbered_record((*lines)[i]);
		if (!record) {
			*error = where + " is not a workspace and a mode";
			return std::nullopt;
		}
		auto [workspace, mode] = *record;
		if (workspace <= previous || workspace >= kMaxWorkspaces) {
			*error = where + ": workspace " + std::to_string(workspace) + " out of order or range";
			return std::nullopt;
		}
		if (validate_mode(mode) != B_OK) {
			*error = where + ": a mode no monitor could show";
			return std::nullopt;
		}
		boot.Set(workspace, mode);
		previous = workspace;
	}
	return boot;
}

}  // namespace kit
