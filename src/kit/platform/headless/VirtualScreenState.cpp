/*
 * Builds, resizes and serialises the state of the workspaces: a mode for each and the number of
 * the active one. FromText checks the three header lines first, then the number of lines, then
 * each workspace line, and the later steps index into the lines relying on the earlier ones. It
 * gives a state only when everything holds, otherwise a reason for the first fault.
 */
#include "VirtualScreenState.h"

#include "ModeRecord.h"
#include "ScreenDriver.h"
#include "TextFile.h"

namespace kit {

namespace {

constexpr std::string_view kVersionLine = "scanwright virtual screen 1";

// The number after `key` and one blank on a line "<key> <number>".
std::optional<int32> keyed_number(std::string_view line, std::string_view key)
{
	// The length comes first, so that the character after the key exists and at least one more
	// follows: "active " with no number is refused.
	if (line.size() <= key.size() + 1 || line.substr(0, key.size()) != key
		|| line[key.size()] != ' ')
		return std::nullopt;
	return parse_number(line.substr(key.size() + 1));
}

}  // namespace

VirtualScreenState VirtualScreenState::AfterBoot(int32 workspaces, const BootModes& boot)
{
	VirtualScreenState state;
	state.Resize(workspaces, boot);
	return state;
}

void VirtualScreenState::Resize(int32 workspaces, const BootModes& boot)
{
	// Growing gives the new workspaces their boot-time modes and leaves existing ones alone.
	// Shrinking skips this loop and drops the highest: from 4 to 2 with workspace 3 active, 0 and
	// 1 stay and 0 becomes active.
	for (int32 i = static_cast<int32>(modes.size()); i < workspaces; i++)
		modes.push_back(boot.ModeFor(i));
	modes.resize(static_cast<size_t>(workspaces));
	if (active >= workspaces)
		active = 0;
}

std::string VirtualScreenState::ToText() const
{
	std::string text(kVersionLine);
	text += "\nworkspaces " + std::to_string(modes.size()) + "\nactive " + std::to_string(active)
		+ "\n";
	for (size_t i = 0; i < modes.size(); i++)
		text += format_numbered_record(static_cast<int32>(i), modes[i]) + '\n';
	return text;
}

std::optional<VirtualScreenState> VirtualScreenState::FromText(std::string_view text,
	std::string* error)
{
	std::optional<std::vector<std::string_view>> lines = split_lines(text);
	if (!lines || lines->size() < 3) {
		*error = "truncated";
		return std::nullopt;
	}
	if ((*lines)[0] != kVersionLine) {
		*error = "line 1 is not \"" + std::string(kVersionLine) + "\"";
		return std::nullopt;
	}
	std::optional<int32> count = keyed_number((*lines)[1], "workspaces");
	if (!count || *count < 1 || *count > kMaxWorkspaces) {
		*error = "line 2 is not \"workspaces N\" with N from 1 to "
			+ std::to_string(kMaxWorkspaces);
		return std::nullopt;
	}
	std::optional<int32> active = keyed_number((*lines)[2], "active");
	// No test for a negative number is needed, as parse_number yields none.
	if (!active || *active >= *count) {
		*error = "line 3 is not \"active N\" with N below the number of workspaces";
		return std::nullopt;
	}
	// Two workspaces need exactly five lines. This keeps the loop below within `lines`.
	if (lines->size() != static_cast<size_t>(*count) + 3) {
		*error = std::to_string(lines->size() - 3) + " workspace lines for "
			+ std::to_string(*count) + " workspaces";
		return std::nullopt;
	}

	VirtualScreenState state;
	state.active = *active;
	for (int32 i = 0; i < *count; i++) {
		std::string where = "line " + std::to_string(i + 4);
		auto record = parse_numbered_record((*lines)[static_cast<size_t>(i) + 3]);
		// The numbers must run from 0 without gaps, repeats or reordering, because a mode's
		// position in `modes` is its workspace.
		if (!record || record->first != i) {
			*error = where + " is not workspace " + std::to_string(i) + " and its mode";
			return std::nullopt;
		}
		if (validate_mode(record->second) != B_OK) {
			*error = where + ": a mode no monitor could show";
			return std::nullopt;
		}
		state.modes.push_back(record->second);
	}
	return state;
}

}  // namespace kit
