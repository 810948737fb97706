#include "RandRDriver.h"

#include "KitCommand.h"
#include "LoginMode.h"
#include "RandRModes.h"

#include "ScreenDrivers.h"

#include <cstdio>

namespace kit {

namespace {

constexpr char kScreenCommand[] = "scanwright-screen";

}  // namespace

std::unique_ptr<ScreenDriver> make_randr_driver()
{
	return RandRDriver::Open(nullptr);
}

std::unique_ptr<RandRDriver> RandRDriver::Open(const char* displayName)
{
	auto connection = std::make_unique<XConnection>(displayName);
	if (!connection->IsOpen())
		return nullptr;
	std::unique_ptr<RandRDriver> driver(new RandRDriver(std::move(connection)));
	if (!driver->fScreen.CanSetModes())
		return nullptr;
	return driver;
}

RandRDriver::RandRDriver(std::unique_ptr<XConnection> connection)
	:
	fConnection(std::move(connection)),
	fScreen(*fConnection),
	fDesktops(*fConnection)
{
}

status_t RandRDriver::GetMode(display_mode* mode)
{
	std::lock_guard lock(fLock);
	if (fGuard.IsActive() && !fTrialDesktops.contains(fDesktops.Current())) {
		*mode = fTrialPrevious;
		return B_OK;
	}
	return fScreen.GetMode(mode);
}

status_t RandRDriver::SetMode(const display_mode& mode, bool makeDefault)
{
	status_t status = validate_mode(mode);
	if (status != B_OK)
		return status;

	std::lock_guard lock(fLock);
	display_mode current;
	status = fScreen.GetMode(&current);
	if (status != B_OK) {
		fprintf(stderr, "scanwright: %s\n", fScreen.LastError().c_str());
		return status;
	}

	bool startsTrial = !same_timing(current.timing, mode.timing) && !fGuard.IsActive();
	if (startsTrial) {
		status = fGuard.Start(fConnection->Name(), current.timing, kTrialLimit);
		if (status != B_OK) {
			fprintf(stderr, "scanwright: %s\n", fGuard.LastError().c_str());
			return status;
		}
		fTrialPrevious = current;
		fTrialDesktops.clear();
	}

	status = fScreen.SetMode(mode.timing);
	if (status != B_OK) {
		fprintf(stderr, "scanwright: %s\n", fScreen.LastError().c_str());
		// A failed switch is undone; should the undoing have failed too, the guard stays to put
		// the previous mode back.
		display_mode shown;
		if (startsTrial && fScreen.GetMode(&shown) == B_OK
			&& same_timing(shown.timing, current.timing))
			fGuard.Release();
		return status;
	}
	NoteDesktopReached();

	if (makeDefault) {
		if (fGuard.IsActive())
			fPendingLoginMode = mode.timing;
		else
			return KeepForLogin(mode.timing);
	}
	return B_OK;
}

int32 RandRDriver::CountWorkspaces()
{
	std::lock_guard lock(fLock);
	return fDesktops.Count();
}

int32 RandRDriver::CurrentWorkspace()
{
	std::lock_guard lock(fLock);
	return fDesktops.Current();
}

status_t RandRDriver::ActivateWorkspace(int32 workspace)
{
	std::lock_guard lock(fLock);
	status_t status = fDesktops.Activate(workspace, kDesktopSwitchTimeout);
	// The wait for the desktop reads the connection's events and discards them.
	fScreen.ForgetMode();
	return status;
}

void RandRDriver::HandlesClosed()
{
	std::lock_guard lock(fLock);
	if (!fGuard.IsActive())
		return;
	fGuard.Release();
	fTrialDesktops.clear();

	std::optional<display_timing> pending = fPendingLoginMode;
	fPendingLoginMode.reset();
	display_mode shown;
	if (pending && fScreen.GetMode(&shown) == B_OK && same_timing(shown.timing, *pending))
		KeepForLogin(*pending);
}

bool RandRDriver::TrialRunning()
{
	std::lock_guard lock(fLock);
	return fGuard.IsActive();
}

void RandRDriver::NoteDesktopReached()
{
	if (fGuard.IsActive())
		fTrialDesktops.insert(fDesktops.Current());
}

status_t RandRDriver::KeepForLogin(const display_timing& timing)
{
	LoginMode login;
	status_t status = login.Save(timing, find_login_command(kScreenCommand));
	if (status != B_OK)
		fprintf(stderr, "scanwright: %s\n", login.LastError().c_str());
	return status;
}

}  // namespace kit
