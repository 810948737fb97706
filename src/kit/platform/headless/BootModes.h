// The modes the virtual screen's workspaces start in after a boot: those made with makeDefault,
// the VESA 1024x768 at 75 Hz mode for the rest.
//
// As text (the boot file in the settings directory), a version line, then one line per mode
// made, by ascending workspace: the workspace number, a blank and the mode record.
//   scanwright virtual screen boot modes 1
//   2 49500 800 816 896 1056 600 601 604 625 0x60000000 0x2008 800 600 0 0 0xf
#pragma once

#include <Accelerant.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// VESA 1024x768 at 75 Hz: 78.75 MHz, 1024 1040 1136 1312, 768 769 772 800, positive syncs, B_RGB32.
display_mode vesa_1024x768_75();

class BootModes {
public:
	display_mode ModeFor(int32 workspace) const;
	// Whether a boot-time mode was made for `workspace`.
	bool IsSet(int32 workspace) const { return fModes.count(workspace) != 0; }
	void Set(int32 workspace, const display_mode& mode) { fModes[workspace] = mode; }
	void Clear() { fModes.clear(); }

	std::string ToText() const;
	// None, with the reason in `error`, for text that is not exactly what ToText writes or that
	// holds a mode no monitor could show.
	static std::optional<BootModes> FromText(std::string_view text, std::string* error);

	bool operator==(const BootModes& other) const = default;

private:
	std::map<int32, display_mode> fModes;
};

}  // namespace kit
