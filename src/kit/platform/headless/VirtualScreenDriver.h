// The virtual screen: several workspaces, each with its own current and boot-time mode, that
// accept every mode validate_mode allows. Separate processes share it through its files (see
// VirtualScreenStore); every call reads it afresh, and every change is made under the lock.
#pragma once

#include "ScreenDriver.h"
#include "VirtualScreenStore.h"

#include <map>
#include <mutex>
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
	// With makeDefault the mode becomes the workspace's boot-time mode once the trial is over
	// (every BScreen handle closed), and only if it is still on that workspace then: a mode that
	// was tried and taken back never comes back at the next boot.
	status_t SetMode(const display_mode& mode, bool makeDefault) override;
	void HandlesClosed() override;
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
	// Boot-time modes asked for during the current trial, by workspace. Changed under fStore's
	// lock and fPendingLock both, so that HandlesClosed can see it empty without the files.
	std::mutex fPendingLock;
	std::map<int32, display_mode> fPendingBoot;
};

}  // namespace kit
