// Which driver serves the real X server on $DISPLAY: Xwayland's screen belongs to the compositor
// and is only read; any other server that can set modes is switched through RandR.
#include "RandRDriver.h"
#include "X11Connection.h"
#include "XwaylandDriver.h"
#include "XwaylandSignals.h"

#include "ScreenDrivers.h"

namespace kit {

std::unique_ptr<ScreenDriver> make_randr_driver()
{
	std::string error;
	// The driver reads no keys, but it opens with the keyboard extension all the same: an open
	// without it waits for every other, and the application opens the display for its windows
	// at the same time (StartupPreload).
	std::unique_ptr<X11Connection> connection = X11Connection::Open(nullptr, &error);
	if (connection == nullptr)
		return nullptr;
	const XServerSignals signals = read_server_signals(*connection);
	if (is_xwayland(signals))
		return std::make_unique<XwaylandDriver>(std::move(connection));
	return RandRDriver::Open(std::move(connection), signals);
}

}  // namespace kit
