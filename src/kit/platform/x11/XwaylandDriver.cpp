/*
 * Reads the screen and switches workspaces over one X connection that it owns, holding fLock
 * through each such call so that threads take turns; SetMode needs neither.
 */
#include "XwaylandDriver.h"

#include "RandRDriver.h"

namespace kit {

// The connection is declared before the screen and the desktops, so it exists when they bind to it
// and outlives them.
XwaylandDriver::XwaylandDriver(std::unique_ptr<X11Connection> connection)
	: fConnection(std::move(connection)),
	  fScreen(*fConnection),
	  fDesktops(*fConnection)
{
}

status_t XwaylandDriver::GetMode(display_mode* mode)
{
	std::lock_guard lock(fLock);
	return fScreen.GetMode(mode);
}

status_t XwaylandDriver::SetMode(const display_mode&, bool, std::string* reason)
{
	*reason = kRefusal;
	return B_NOT_ALLOWED;
}

status_t XwaylandDriver::GetFrame(BRect* frame)
{
	std::lock_guard lock(fLock);
	return fScreen.GetFrame(frame);
}

int32 XwaylandDriver::CountWorkspaces()
{
	std::lock_guard lock(fLock);
	return fDesktops.Count();
}

int32 XwaylandDriver::CurrentWorkspace()
{
	std::lock_guard lock(fLock);
	return fDesktops.Current();
}

status_t XwaylandDriver::ActivateWorkspace(int32 workspace)
{
	std::lock_guard lock(fLock);
	return fDesktops.Activate(workspace, RandRDriver::kDesktopSwitchTimeout);
}

}  // namespace kit
