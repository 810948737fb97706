// The virtual screen: several workspaces, each with its own current and boot-time mode, that
// accept every mode validate_mode allows. Separate processes share it through its files (see
// VirtualScreenStore); every call reads it afresh, and every change is made under the lock.
#pragma once

#include "ScreenDriver.h"
#include "VirtualScreenStore.h"

#include <vector>

namespace kit {

class VirtualScreenDriver final : public ScreenDriver {
public:
	struct Workspace {
		display_mode current;
		display_mode boot;
		// Whether `boot` was made with makeDefault (otherwise it is the VESA default).
		bool bootSet = false;
	};

	struct Snapshot {
		std::vector<Workspace> workspaces;
		int32 active = 0;
	};

	// On kit::runtime_directory(), with as many workspaces as SCANWRIGHT_WORKSPACES asks for (1
	// to kMaxWorkspaces) when it is set.
	VirtualScreenDriver();

	const char* Name() const override { return "virtual"; }
	status_t GetMode(display_mode* mode) override;
	// With makeDefault the mode is the workspace's boot-time mode at once (a trial asks for it
	// only when it is kept, through KeepBootMode).
	status_t SetMode(const display_mode& mode, bool makeDefault, std::string* reason) override;
	status_t KeepBootMode(int32 workspace, const display_mode& mode, std::string* reason) override;
	// 1 when the screen cannot be read (the failure is reported on standard error).
	int32 CountWorkspaces() override;
	// 0 when the screen cannot be read.
	int32 CurrentWorkspace() override;
	// B_BAD_INDEX, with nothing changed, for a workspace that does not exist.
	status_t ActivateWorkspace(int32 workspace) override;

	// What a reboot does: every workspace back to its boot-time mode, workspace 0 active.
	status_t Reset();
	status_t Read(Snapshot* screen);
	// Replaces the whole screen, boot-time modes included: a workspace without `bootSet` gets the
	// VESA default back. B_BAD_VALUE, with nothing changed, for 0 or more than kMaxWorkspaces
	// workspaces, an active workspace that does not exist, or a mode validate_mode refuses.
	status_t Replace(const Snapshot& screen);

private:
	VirtualScreenStore fStore;
};

}  // namespace kit
