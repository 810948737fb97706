// The screen driver for a real X server that can set modes (RandR 1.2 or later): one mode for
// every workspace, the window manager's desktops as workspaces, the login-time mode kept through
// an autostart entry, and every trial of a new mode guarded by a process of its own.
#pragma once

#include "EwmhDesktops.h"
#include "RandRScreen.h"
#include "TrialGuard.h"
#include "XConnection.h"

#include <ScreenDriver.h>

#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace kit {

class RandRDriver final : public ScreenDriver {
public:
	// How long a trial may run before the guard puts the previous mode back by itself: far
	// longer than the question the program asks.
	static constexpr bigtime_t kTrialLimit = 30'000'000;
	// How long a window manager gets to show a desktop switch.
	static constexpr bigtime_t kDesktopSwitchTimeout = 2'000'000;

	// A driver on `displayName` (null: $DISPLAY), or null when that X server cannot set modes.
	static std::unique_ptr<RandRDriver> Open(const char* displayName = nullptr);

	const char* Name() const override { return "randr"; }
	// During a trial, a desktop that no SetMode of the trial has reached yet reports the mode
	// from before the trial: the X screen has one mode for all desktops, but a switch of every
	// workspace must save, and on Revert put back, what each one showed before.
	status_t GetMode(display_mode* mode) override;
	// Starts a guarded trial when the mode changes; the trial lasts until HandlesClosed. With
	// `makeDefault`, the mode is kept for login once the trial ends with it on screen.
	status_t SetMode(const display_mode& mode, bool makeDefault) override;
	int32 CountWorkspaces() override;
	int32 CurrentWorkspace() override;
	status_t ActivateWorkspace(int32 workspace) override;
	void HandlesClosed() override;

	bool TrialRunning();

private:
	explicit RandRDriver(std::unique_ptr<XConnection> connection);

	status_t KeepForLogin(const display_timing& timing);
	void NoteDesktopReached();

	std::mutex fLock;
	std::unique_ptr<XConnection> fConnection;
	RandRScreen fScreen;
	EwmhDesktops fDesktops;
	TrialGuard fGuard;
	// A mode to keep for login, written once the trial ends with it on screen: a crash during
	// the trial must not leave a mode nobody kept as the next login's mode.
	std::optional<display_timing> fPendingLoginMode;
	// The mode on screen when the running trial began, and the desktops it has reached since.
	display_mode fTrialPrevious{};
	std::set<int32> fTrialDesktops;
};

}  // namespace kit
