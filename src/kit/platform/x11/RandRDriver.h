// The screen driver for a real X server that can set modes (RandR 1.2 or later): one mode for
// every workspace, the window manager's desktops as workspaces, the login-time mode kept through
// an autostart entry, and every trial of a new mode guarded by a process of its own.
#pragma once

#include "EwmhDesktops.h"
#include "RandRScreen.h"
#include "TrialGuard.h"
#include "X11Connection.h"
#include "XwaylandSignals.h"

#include <ScreenDriver.h>

#include <memory>
#include <mutex>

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
	// The same on `connection`, whose server showed `signals` (read_server_signals).
	static std::unique_ptr<RandRDriver> Open(std::unique_ptr<X11Connection> connection,
		const XServerSignals& signals);

	const char* Name() const override { return "randr"; }
	status_t GetMode(display_mode* mode) override;
	// Within a trial, the first change of mode starts the guard, with the mode it replaces as
	// the one to put back. Outside a trial the mode is set for good, unguarded; with
	// `makeDefault` it is kept for login at once.
	status_t SetMode(const display_mode& mode, bool makeDefault, std::string* reason) override;
	status_t GetFrame(BRect* frame) override;
	int32 CountWorkspaces() override;
	int32 CurrentWorkspace() override;
	status_t ActivateWorkspace(int32 workspace) override;
	status_t BeginTrial(std::string* reason) override;
	// Releases the guard: the mode on screen stays.
	void EndTrial() override;
	// Keeps `mode` for login if the screen shows it (the workspace does not matter).
	status_t KeepBootMode(int32 workspace, const display_mode& mode, std::string* reason) override;
	bool OneModeForAllWorkspaces() const override { return true; }

	// Whether a guard watches a trial now.
	bool TrialRunning();
	// From now on the driver works on the connected output named `name` alone, as a trial
	// does on the output it began on, whatever the main window shows (until a trial ends).
	// B_ENTRY_NOT_FOUND, with nothing changed and why in `reason`, when no connected output of
	// that name shows a mode.
	status_t ChooseOutput(const std::string& name, std::string* reason);

private:
	explicit RandRDriver(std::unique_ptr<X11Connection> connection);

	status_t KeepForLogin(const display_timing& timing, std::string* reason);

	std::mutex fLock;
	std::unique_ptr<X11Connection> fConnection;
	RandRScreen fScreen;
	EwmhDesktops fDesktops;
	TrialGuard fGuard;
	bool fInTrial = false;
};

}  // namespace kit
