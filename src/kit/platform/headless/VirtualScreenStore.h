// Where the virtual screen lives between calls, so that separate processes see one screen: its
// running state in the runtime directory, its boot-time modes in the settings directory, each
// read and written under a file lock beside it.
#pragma once

#include "BootModes.h"
#include "TextFile.h"
#include "VirtualScreenState.h"

#include <KitIdentity.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace kit {

// The boot-time modes' lock is their file's name (kVirtualScreenBootFile) with this after it.
inline constexpr const char* kBootLockSuffix = ".lock";

class VirtualScreenStore {
public:
	using Change = std::function<status_t(VirtualScreenState& state, BootModes& boot)>;

	// With an empty `runtimeDirectory` the running state is kept in this object only. With
	// `workspaces` set the screen is given that many workspaces; without it a screen keeps its
	// own number, and a new one has kDefaultWorkspaces.
	VirtualScreenStore(std::string runtimeDirectory, std::optional<int32> workspaces);

	// Runs `change` under the lock on the screen as last written and writes back what it
	// changed. A missing state (the first use after a boot) is the boot state; a damaged one is
	// reported on standard error and replaced by the boot state, as is a damaged boot file (which
	// is moved aside). When `change` fails nothing it did is kept and its status is returned.
	status_t Update(const Change& change);

	using Look = std::function<void(const VirtualScreenState& state)>;
	// Runs `look` on the screen as last written, as Update would, for calls that change
	// nothing. The state file is only ever replaced whole (written aside and renamed), so it
	// is read without the lock and without the boot-time modes, and what was read is kept while
	// the file is the one it came from, unchanged (KeptTextFile); a state that is missing,
	// damaged or of another number of workspaces goes through Update, which settles it.
	status_t Read(const Look& look);

private:
	status_t LoadBootModes(BootModes* boot);
	status_t SaveBootModes(const BootModes& boot);
	// `stored` tells whether `state` is what the state file holds.
	status_t LoadState(const BootModes& boot, VirtualScreenState* state, bool* stored);
	status_t SaveState(const VirtualScreenState& state);
	std::string StatePath() const;

	std::mutex fLock;
	// What Read read last, and the file it came from.
	std::mutex fReadLock;
	KeptTextFile fStateFile;
	std::optional<VirtualScreenState> fRead;
	std::string fRuntimeDirectory;
	std::optional<int32> fWorkspaces;
	std::optional<VirtualScreenState> fPrivateState;
};

}  // namespace kit
