// The running state of the virtual screen: each workspace's current mode and the active one.
//
// As text (the state file in the runtime directory), a version line, the number of workspaces,
// the active one, then one line per workspace in order: its number, a blank and the mode record.
//   scanwright virtual screen 1
//   workspaces 4
//   active 0
//   0 78750 1024 1040 1136 1312 768 769 772 800 0x60000000 0x8 1024 768 0 0 0x0
//   ...
#pragma once

#include "BootModes.h"

#include <Accelerant.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

constexpr int32 kDefaultWorkspaces = 4;
constexpr int32 kMaxWorkspaces = 32;

struct VirtualScreenState {
	std::vector<display_mode> modes;
	int32 active = 0;

	// The screen after a boot: every workspace at its boot-time mode, workspace 0 active.
	static VirtualScreenState AfterBoot(int32 workspaces, const BootModes& boot);
	// New workspaces start at their boot-time mode; when the active one goes, 0 becomes active.
	void Resize(int32 workspaces, const BootModes& boot);

	std::string ToText() const;
	// None, with the reason in `error`, for text that is not exactly what ToText writes, for a
	// count outside 1 to kMaxWorkspaces, or for a mode no monitor could show.
	static std::optional<VirtualScreenState> FromText(std::string_view text, std::string* error);

	bool operator==(const VirtualScreenState& other) const = default;
};

}  // namespace kit
