/*
 * Carries out the screen calls on the shared state in fStore. Each operation is a single Read or
 * Update with a function that looks at or changes the state, so what it decides and what it writes
 * rest on the same state. Modes are validated before they go into an update, while workspace
 * numbers are checked inside it, where the current count is known. The environment is consulted
 * once, when the driver is constructed.
 */
#include "VirtualScreenDriver.h"

#include <KitIdentity.h>

#include "ScreenDrivers.h"

#include <RuntimeDirectory.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kit {

namespace {

// Unset and empty both mean no wish. A value with anything after the digits, such as "4x", or one
// outside the range is warned about and then treated as unset.
std::optional<int32> workspace_setting()
{
	const char* text = getenv("SCANWRIGHT_WORKSPACES");
	if (text == nullptr || text[0] == '\0')
		return std::nullopt;
	int32 value = 0;
	const char* end = text + strlen(text);
	auto [last, error] = std::from_chars(text, end, value);
	if (error != std::errc() || last != end || value < 1 || value > kMaxWorkspaces) {
		kit::print_warning("SCANWRIGHT_WORKSPACES must be a whole number from 1 to %d, "
						   "not \"%s\"; the virtual screen keeps its number of workspaces\n",
			kMaxWorkspaces, text);
		return std::nullopt;
	}
	return value;
}

std::string store_directory()
{
	const std::string& directory = runtime_directory();
	if (directory.empty()) {
		kit::print_warning("without a runtime directory the virtual screen is private "
						   "to this process\n");
	}
	return directory;
}

}  // namespace

std::unique_ptr<ScreenDriver> make_virtual_driver()
{
	return std::make_unique<VirtualScreenDriver>();
}

VirtualScreenDriver::VirtualScreenDriver()
	: fStore(store_directory(), workspace_setting())
{
}

status_t VirtualScreenDriver::GetMode(display_mode* mode)
{
	return fStore.Read([&](const VirtualScreenState& state) {
		*mode = state.modes[static_cast<size_t>(state.active)];
	});
}

status_t VirtualScreenDriver::SetMode(const display_mode& mode, bool makeDefault,
	std::string* reason)
{
	if (validate_mode(mode, reason) != B_OK)
		return B_BAD_VALUE;
	// The active workspace is looked up inside the update, so the current mode and the boot-time
	// mode go to the same workspace even if another process switches at that moment.
	status_t status = fStore.Update([&](VirtualScreenState& state, BootModes& boot) {
		state.modes[static_cast<size_t>(state.active)] = mode;
		if (makeDefault)
			boot.Set(state.active, mode);
		return B_OK;
	});
	if (status != B_OK)
		*reason = "the virtual screen cannot be written";
	return status;
}

status_t VirtualScreenDriver::KeepBootMode(int32 workspace, const display_mode& mode,
	std::string* reason)
{
	status_t status = fStore.Update([&](VirtualScreenState& state, BootModes& boot) {
		// Recorded only while the workspace still shows this mode. If it was changed in the
		// meantime, or the workspace is gone, nothing is recorded and the result is still B_OK.
		if (workspace >= 0 && workspace < static_cast<int32>(state.modes.size())
			&& state.modes[static_cast<size_t>(workspace)] == mode)
			boot.Set(workspace, mode);
		return B_OK;
	});
	if (status != B_OK)
		*reason = "the virtual screen cannot be written";
	return status;
}

int32 VirtualScreenDriver::CountWorkspaces()
{
	// Stays 1 when the read fails and the function below never runs.
	int32 count = 1;
	fStore.Read([&](const VirtualScreenState& state) {
		count = static_cast<int32>(state.modes.size());
	});
	return count;
}

int32 VirtualScreenDriver::CurrentWorkspace()
{
	int32 active = 0;
	fStore.Read([&](const VirtualScreenState& state) { active = state.active; });
	return active;
}

status_t VirtualScreenDriver::ActivateWorkspace(int32 workspace)
{
	return fStore.Update([&](VirtualScreenState& state, BootModes&) {
		// Checked against the count inside the update, since one fetched earlier could be out of
		// date.
		if (workspace < 0 || workspace >= static_cast<int32>(state.modes.size()))
			return B_BAD_INDEX;
		state.active = workspace;
		return B_OK;
	});
}

status_t VirtualScreenDriver::Reset()
{
	return fStore.Update([&](VirtualScreenState& state, BootModes& boot) {
		// The new state keeps the old number of workspaces, which is read before the assignment
		// overwrites it.
		state = VirtualScreenState::AfterBoot(static_cast<int32>(state.modes.size()), boot);
		return B_OK;
	});
}

status_t VirtualScreenDriver::Read(Snapshot* screen)
{
	// Update although nothing changes: the function given to Read sees only the state, and the
	// boot-time modes are needed from the same moment.
	return fStore.Update([&](VirtualScreenState& state, BootModes& boot) {
		screen->workspaces.clear();
		for (size_t i = 0; i < state.modes.size(); i++) {
			int32 index = static_cast<int32>(i);
			screen->workspaces.push_back({state.modes[i], boot.ModeFor(index), boot.IsSet(index)});
		}
		screen->active = state.active;
		return B_OK;
	});
}

status_t VirtualScreenDriver::Replace(const Snapshot& screen)
{
	int32 count = static_cast<int32>(screen.workspaces.size());
	if (count < 1 || count > kMaxWorkspaces || screen.active < 0 || screen.active >= count)
		return B_BAD_VALUE;
	// Built completely before the store is touched, so a bad mode in the last workspace leaves the
	// screen as it was.
	VirtualScreenState newState;
	BootModes newBoot;
	for (int32 i = 0; i < count; i++) {
		const Workspace& workspace = screen.workspaces[static_cast<size_t>(i)];
		// Without `bootSet` the boot mode is neither checked nor stored, so its content does not
		// matter.
		if (validate_mode(workspace.current) != B_OK
			|| (workspace.bootSet && validate_mode(workspace.boot) != B_OK))
			return B_BAD_VALUE;
		newState.modes.push_back(workspace.current);
		if (workspace.bootSet)
			newBoot.Set(i, workspace.boot);
	}
	newState.active = screen.active;
	return fStore.Update([&](VirtualScreenState& state, BootModes& boot) {
		state = newState;
		boot = newBoot;
		return B_OK;
	});
}

}  // namespace kit
