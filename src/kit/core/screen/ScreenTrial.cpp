/*
 * Runs a mode trial that is undone unless it is kept. The constructor claims the process-wide flag
 * and starts the driver's trial, SetMode records what each workspace showed before, and Keep or
 * Revert finishes through End. The destructor reverts, which does nothing once the trial is over.
 */
#include <Screen.h>

#include <KitIdentity.h>

#include "ScreenDriver.h"

#include <atomic>
#include <cstdio>

namespace {

// The one trial of this process, so that a second cannot take back what the first set.
std::atomic<bool> gTrialRunning{false};

}  // namespace

BScreenTrial::BScreenTrial()
{
	// The exchange tests and claims in one step, so two threads cannot both start a trial. The
	// loser keeps B_BUSY, so its destructor returns early and leaves the winner's flag alone.
	if (gTrialRunning.exchange(true)) {
		fStatus = B_BUSY;
		fRefusalReason = "another trial of a mode is running";
		return;
	}
	fStatus = kit::screen_driver().BeginTrial(&fRefusalReason);
	if (fStatus != B_OK)
		gTrialRunning = false;
}

BScreenTrial::~BScreenTrial()
{
	Revert();
}

status_t BScreenTrial::InitCheck() const
{
	return fStatus;
}

status_t BScreenTrial::SetMode(display_mode* mode, bool makeDefault)
{
	fRefusalReason.clear();
	if (fStatus != B_OK) {
		fRefusalReason = "the trial of a mode is over";
		return B_NO_INIT;
	}
	if (mode == nullptr) {
		fRefusalReason = "no mode was given";
		return B_BAD_VALUE;
	}
	kit::ScreenDriver& driver = kit::screen_driver();
	// Where all workspaces share a mode, key 0 stands for all of them.
	const int32 workspace = driver.OneModeForAllWorkspaces() ? 0 : driver.CurrentWorkspace();
	const bool reached = fBefore.contains(workspace);
	display_mode before;
	if (!reached && driver.GetMode(&before) != B_OK) {
		fRefusalReason = "the screen cannot be read";
		return B_ERROR;
	}

	// The boot-time mode waits for Keep: a mode tried and turned down, or left on screen by a
	// process that died, must not come back at the next boot.
	status_t status = driver.SetMode(*mode, false, &fRefusalReason);
	if (status != B_OK) {
		if (fRefusalReason.empty())
			fRefusalReason = "the screen refused it";
		return status;
	}
	// Only the first successful change saves the earlier mode: after A, then B, then C, Revert
	// must bring back A, not B.
	if (!reached)
		fBefore[workspace] = before;
	if (makeDefault)
		fBootModes[workspace] = *mode;
	return B_OK;
}

void BScreenTrial::Keep()
{
	if (fStatus != B_OK)
		return;
	kit::ScreenDriver& driver = kit::screen_driver();
	for (const auto& [workspace, mode] : fBootModes) {
		std::string reason;
		if (driver.KeepBootMode(workspace, mode, &reason) != B_OK)
			kit::print_warning("the boot-time mode was not kept: %s\n", reason.c_str());
	}
	End();
}

void BScreenTrial::Revert()
{
	if (fStatus != B_OK)
		return;
	kit::ScreenDriver& driver = kit::screen_driver();
	if (driver.OneModeForAllWorkspaces()) {
		for (const auto& [workspace, mode] : fBefore) {
			std::string reason;
			if (driver.SetMode(mode, false, &reason) != B_OK)
				kit::print_warning("the previous mode did not come back: %s\n", reason.c_str());
		}
	} else {
		// SetMode acts on the active workspace, so each one is activated before its mode is
		// restored, and the one that was active comes back last.
		const int32 active = driver.CurrentWorkspace();
		for (const auto& [workspace, mode] : fBefore) {
			std::string reason;
			if (driver.ActivateWorkspace(workspace) != B_OK
				|| driver.SetMode(mode, false, &reason) != B_OK) {
				kit::print_warning("workspace %d did not get its previous mode back%s%s\n",
					static_cast<int>(workspace), reason.empty() ? "" : ": ", reason.c_str());
			}
		}
		driver.ActivateWorkspace(active);
	}
	End();
}

void BScreenTrial::End()
{
	kit::screen_driver().EndTrial();
	// From here on Keep, Revert and SetMode see a finished trial. The flag is released last, so a
	// new trial cannot begin before this one is cleaned up.
	fStatus = B_NO_INIT;
	fBefore.clear();
	fBootModes.clear();
	gTrialRunning = false;
}
