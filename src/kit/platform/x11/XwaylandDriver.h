// The screen driver for an X server inside a Wayland session (Xwayland). The screen is the
// session's real one, and only the compositor sets its modes: no Wayland interface takes exact
// timings, and Xwayland only pretends to switch. So the screen is read, never set.
#pragma once

#include "EwmhDesktops.h"
#include "RandRScreen.h"
#include "X11Connection.h"

#include <ScreenDriver.h>

#include <memory>
#include <mutex>

namespace kit {

class XwaylandDriver final : public ScreenDriver {
public:
	static constexpr char kRefusal[] =
		"this is a Wayland session: the compositor sets the "
		"screen's modes, and no Wayland interface takes exact timings";

	explicit XwaylandDriver(std::unique_ptr<X11Connection> connection);

	const char* Name() const override { return "xwayland"; }
	// The size and refresh the session shows, in the timings Xwayland gives them.
	status_t GetMode(display_mode* mode) override;
	// Refuses every mode with B_NOT_ALLOWED and kRefusal, and changes nothing.
	status_t SetMode(const display_mode& mode, bool makeDefault, std::string* reason) override;
	status_t GetFrame(BRect* frame) override;
	int32 CountWorkspaces() override;
	int32 CurrentWorkspace() override;
	status_t ActivateWorkspace(int32 workspace) override;

private:
	std::mutex fLock;
	std::unique_ptr<X11Connection> fConnection;
	RandRScreen fScreen;
	EwmhDesktops fDesktops;
};

}  // namespace kit
