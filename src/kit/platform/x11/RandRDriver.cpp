#include "RandRDriver.h"

#include "KitCommand.h"
#include "LoginMode.h"
#include "RandRModes.h"

#include <KitIdentity.h>

namespace kit {

namespace {

constexpr char kGuardEnded[] = "the screen guard ended during the trial, and nothing watches it";

}  // namespace

std::unique_ptr<RandRDriver> RandRDriver::Open(const char* displayName)
{
	std::string error;
	std::unique_ptr<X11Connection> connection = X11Connection::Open(displayName, &error,
		X11Connection::Keyboard::kNotRead);
	if (connection == nullptr)
		return nullptr;
	const XServerSignals signals = read_server_signals(*connection);
	return Open(std::move(connection), signals);
}

std::unique_ptr<RandRDriver> RandRDriver::Open(std::unique_ptr<X11Connection> connection,
	const XServerSignals& signals)
{
	if (connection == nullptr)
		return nullptr;
	std::unique_ptr<RandRDriver> driver(new RandRDriver(std::move(connection)));
	if (!driver->fScreen.CanSetModes(signals))
		return nullptr;
	return driver;
}

RandRDriver::RandRDriver(std::unique_ptr<X11Connection> connection)
	: fConnection(std::move(connection)),
	  fScreen(*fConnection),
	  fDesktops(*fConnection)
{
}

status_t RandRDriver::GetMode(display_mode* mode)
{
	std::lock_guard lock(fLock);
	return fScreen.GetMode(mode);
}

status_t RandRDriver::SetMode(const display_mode& mode, bool makeDefault, std::string* reason)
{
	status_t status = validate_mode(mode, reason);
	if (status != B_OK)
		return status;

	std::lock_guard lock(fLock);
	display_mode current;
	status = fScreen.GetMode(&current);
	if (status != B_OK) {
		*reason = fScreen.LastError();
		return status;
	}

	// Without its guard a trial may only go back to where it began.
	const auto unguarded = [&] {
		return fInTrial && fGuard.Ended() && !same_timing(mode.timing, fGuard.Previous());
	};
	if (unguarded()) {
		*reason = kGuardEnded;
		return B_ERROR;
	}
	const bool startsGuard = fInTrial && !fGuard.IsActive()
		&& !same_timing(current.timing, mode.timing);
	if (startsGuard) {
		// The trial stays on the output it began on (BeginTrial), and the guard restores that
		// one.
		std::string output;
		status = fScreen.CurrentOutput(&output);
		if (status == B_OK)
			status = fGuard.Start(fConnection->Name(), output, current.timing, kTrialLimit);
		if (status != B_OK) {
			*reason = output.empty() ? fScreen.LastError() : fGuard.LastError();
			return status;
		}
	}

	status = fScreen.SetMode(mode.timing);
	if (status != B_OK) {
		*reason = fScreen.LastError();
		// A failed switch is undone; should the undoing have failed too, the guard stays to put
		// the previous mode back.
		display_mode shown;
		if (startsGuard && fScreen.GetMode(&shown) == B_OK
			&& same_timing(shown.timing, current.timing))
			fGuard.Release();
		return status;
	}
	// The guard ended while the mode was being switched: its watcher may have put the previous
	// mode back before this switch, so it is put back once more, after it.
	if (unguarded()) {
		fScreen.SetMode(fGuard.Previous());
		*reason = kGuardEnded;
		return B_ERROR;
	}
	if (makeDefault && !fInTrial)
		return KeepForLogin(mode.timing, reason);
	return B_OK;
}

status_t RandRDriver::GetFrame(BRect* frame)
{
	std::lock_guard lock(fLock);
	return fScreen.GetFrame(frame);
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

status_t RandRDriver::BeginTrial(std::string* reason)
{
	std::lock_guard lock(fLock);
	if (fInTrial) {
		*reason = "another trial of a mode is running";
		return B_BUSY;
	}
	fInTrial = true;
	// The whole trial, Revert included, stays on the output the user looks at now, wherever
	// the window goes meanwhile. A screen that cannot be read now names none, and the
	// trial's first SetMode reads it again.
	std::string output;
	if (fScreen.CurrentOutput(&output) == B_OK)
		fScreen.UseOutput(output);
	return B_OK;
}

void RandRDriver::EndTrial()
{
	std::lock_guard lock(fLock);
	fGuard.Release();
	fInTrial = false;
	fScreen.UseOutput({});
}

status_t RandRDriver::KeepBootMode(int32, const display_mode& mode, std::string* reason)
{
	std::lock_guard lock(fLock);
	display_mode shown;
	if (fScreen.GetMode(&shown) != B_OK || !same_timing(shown.timing, mode.timing))
		return B_OK;
	return KeepForLogin(mode.timing, reason);
}

bool RandRDriver::TrialRunning()
{
	std::lock_guard lock(fLock);
	return fGuard.IsActive();
}

status_t RandRDriver::ChooseOutput(const std::string& name, std::string* reason)
{
	std::lock_guard lock(fLock);
	fScreen.UseOutput(name);
	std::string shown;
	if (name.empty() || fScreen.CurrentOutput(&shown) != B_OK) {
		*reason = name.empty() ? "no output was named" : fScreen.LastError();
		fScreen.UseOutput({});
		return B_ENTRY_NOT_FOUND;
	}
	return B_OK;
}

status_t RandRDriver::KeepForLogin(const display_timing& timing, std::string* reason)
{
	LoginMode login;
	status_t status = login.Save(timing, find_login_command(kScreenCommand));
	if (status != B_OK)
		*reason = login.LastError();
	return status;
}

}  // namespace kit
