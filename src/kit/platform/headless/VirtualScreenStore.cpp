#include "VirtualScreenStore.h"

#include <KitIdentity.h>

#include "FileLock.h"
#include "TextFile.h"

#include <FindDirectory.h>
#include <Path.h>
#include <RegularFile.h>

#include <cstdio>

namespace kit {

namespace {

// Far above the largest valid file (kMaxWorkspaces lines of about 80 characters).
constexpr size_t kFileLimit = 64 * 1024;

std::string boot_file_path(bool createDirectory)
{
	BPath path;
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &path, createDirectory) != B_OK
		|| path.Append(kVirtualScreenBootFile) != B_OK)
		return {};
	return path.Path();
}

bool take_lock(FileLock& lock, const std::string& path)
{
	status_t status = lock.Acquire(path);
	if (status != B_OK) {
		kit::print_warning("cannot lock the virtual screen (%s): %s\n", path.c_str(),
			file_failure_text(status));
	}
	return status == B_OK;
}

}  // namespace

VirtualScreenStore::VirtualScreenStore(std::string runtimeDirectory,
	std::optional<int32> workspaces)
	: fRuntimeDirectory(std::move(runtimeDirectory)),
	  fWorkspaces(workspaces)
{
}

status_t VirtualScreenStore::Update(const Change& change)
{
	std::lock_guard guard(fLock);
	// The running state is shared by the processes of one runtime directory, the boot-time
	// modes by all of the user's: each has its lock beside it, always taken in this order.
	FileLock stateLock;
	if (!fRuntimeDirectory.empty()
		&& !take_lock(stateLock, fRuntimeDirectory + "/" + kVirtualScreenLockFile))
		return B_ERROR;
	// Without its lock (a settings directory we may not write to) the boot-time modes are
	// still read, but not changed.
	FileLock bootLock;
	const std::string bootPath = boot_file_path(false);
	const bool bootLocked = bootPath.empty() || take_lock(bootLock, bootPath + kBootLockSuffix);

	BootModes boot;
	status_t status = LoadBootModes(&boot);
	if (status != B_OK)
		return status;
	VirtualScreenState state;
	bool stored = false;
	status = LoadState(boot, &state, &stored);
	if (status != B_OK)
		return status;
	if (fWorkspaces && static_cast<int32>(state.modes.size()) != *fWorkspaces) {
		state.Resize(*fWorkspaces, boot);
		stored = false;
	}

	VirtualScreenState newState = state;
	BootModes newBoot = boot;
	status_t changeStatus = change(newState, newBoot);
	if (changeStatus != B_OK) {
		newState = state;
		newBoot = boot;
	}

	bool bootChanged = !(newBoot == boot);
	if (bootChanged && !bootLocked)
		return B_NOT_ALLOWED;
	if (bootChanged && (status = SaveBootModes(newBoot)) != B_OK)
		return status;
	if (!stored || !(newState == state)) {
		status = SaveState(newState);
		if (status != B_OK) {
			// The boot-time modes and the running state change together or not at all.
			if (bootChanged)
				SaveBootModes(boot);
			return status;
		}
	}
	return changeStatus;
}

status_t VirtualScreenStore::Read(const Look& look)
{
	if (!fRuntimeDirectory.empty()) {
		std::optional<VirtualScreenState> state;
		{
			std::lock_guard guard(fReadLock);
			const std::string path = StatePath();
			// The state read last, while the file it came from is still the one there.
			if (!fStateFile.Unchanged(path)) {
				fRead.reset();
				std::string text;
				std::string error;
				if (fStateFile.Read(path, kFileLimit, &text) == B_OK)
					fRead = VirtualScreenState::FromText(text, &error);
				if (!fRead
					|| (fWorkspaces
						&& static_cast<int32>(fRead->modes.size()) != *fWorkspaces)) {
					fRead.reset();
					fStateFile.Forget();
				}
			}
			state = fRead;
		}
		if (state) {
			look(*state);
			return B_OK;
		}
	}
	return Update([&](VirtualScreenState& state, BootModes&) {
		look(state);
		return B_OK;
	});
}

status_t VirtualScreenStore::LoadBootModes(BootModes* boot)
{
	std::string path = boot_file_path(false);
	if (path.empty())
		return B_OK;

	std::string text;
	status_t status = read_text_file(path, kFileLimit, &text, Links::kFollow);
	if (status == B_ENTRY_NOT_FOUND)
		return B_OK;
	std::string error = "too large";
	std::optional<BootModes> read;
	if (status == B_OK)
		read = BootModes::FromText(text, &error);
	else if (status != B_BAD_DATA) {
		kit::print_warning("cannot read the virtual screen's boot-time modes (%s): %s\n",
			path.c_str(), file_failure_text(status));
		return status;
	}
	if (read) {
		*boot = *read;
		return B_OK;
	}

	// Kept for the person who wants to look at it, and out of the way of the next read. Behind
	// a link it is the file the link leads to that moves, so the next write goes through the
	// link again.
	std::string damaged;
	std::string aside;
	if ((status = resolve_links(path, &damaged)) == B_OK)
		status = move_aside(damaged, ".damaged", &aside);
	if (status == B_OK) {
		kit::print_warning("the virtual screen's boot-time modes in %s are damaged (%s); "
						   "moved to %s, every workspace boots at 1024x768\n",
			path.c_str(), error.c_str(), aside.c_str());
	} else {
		kit::print_warning("the virtual screen's boot-time modes in %s are damaged (%s) "
						   "and cannot be moved aside (%s); every workspace boots at 1024x768\n",
			path.c_str(), error.c_str(), file_failure_text(status));
	}
	boot->Clear();
	return B_OK;
}

status_t VirtualScreenStore::SaveBootModes(const BootModes& boot)
{
	std::string path = boot_file_path(true);
	if (path.empty()) {
		kit::print_warning("no settings directory; the boot-time mode cannot be kept\n");
		return B_ENTRY_NOT_FOUND;
	}
	status_t status = write_text_file_atomically(path, boot.ToText(), Links::kFollow);
	if (status != B_OK) {
		kit::print_warning("cannot write the virtual screen's boot-time modes (%s): %s\n",
			path.c_str(), file_failure_text(status));
	}
	return status;
}

status_t VirtualScreenStore::LoadState(const BootModes& boot, VirtualScreenState* state,
	bool* stored)
{
	int32 newCount = fWorkspaces.value_or(kDefaultWorkspaces);
	if (fRuntimeDirectory.empty()) {
		*stored = fPrivateState.has_value();
		*state = fPrivateState.value_or(VirtualScreenState::AfterBoot(newCount, boot));
		return B_OK;
	}

	std::string path = StatePath();
	std::string text;
	status_t status = read_text_file(path, kFileLimit, &text);
	if (status == B_ENTRY_NOT_FOUND) {
		*stored = false;
		*state = VirtualScreenState::AfterBoot(newCount, boot);
		return B_OK;
	}
	std::string error = "too large";
	std::optional<VirtualScreenState> read;
	if (status == B_OK)
		read = VirtualScreenState::FromText(text, &error);
	else if (status != B_BAD_DATA) {
		kit::print_warning("cannot read the virtual screen (%s): %s\n", path.c_str(),
			file_failure_text(status));
		return status;
	}
	if (read) {
		*stored = true;
		*state = *read;
		return B_OK;
	}

	kit::print_warning("the virtual screen's state in %s is damaged (%s); starting it "
					   "afresh from the boot-time modes\n",
		path.c_str(), error.c_str());
	*stored = false;
	*state = VirtualScreenState::AfterBoot(newCount, boot);
	return B_OK;
}

status_t VirtualScreenStore::SaveState(const VirtualScreenState& state)
{
	if (fRuntimeDirectory.empty()) {
		fPrivateState = state;
		return B_OK;
	}
	std::string path = StatePath();
	status_t status = write_text_file_atomically(path, state.ToText());
	if (status != B_OK) {
		kit::print_warning("cannot write the virtual screen (%s): %s\n", path.c_str(),
			file_failure_text(status));
	}
	return status;
}

std::string VirtualScreenStore::StatePath() const
{
	return fRuntimeDirectory + "/" + kVirtualScreenStateFile;
}

}  // namespace kit
