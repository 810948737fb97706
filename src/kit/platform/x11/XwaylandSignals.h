// How an X server shows that it is Xwayland: an X server inside a Wayland session, whose screen
// belongs to the compositor. Xwayland lists modes and takes RandR requests, but keeps only the
// size of a mode, shows the change to the asking client alone, and leaves the real output as it
// was. Releases differ in which marks they carry, so any one of them is enough.
#pragma once

#include <string>
#include <vector>

namespace kit {

class X11Connection;

struct XServerSignals {
	// The names of the RandR outputs; Xwayland names its outputs "XWAYLAND0", "XWAYLAND1", ...
	std::vector<std::string> outputNames;
	// Some output has the property "RANDR Emulation" set to 1.
	bool randrEmulation = false;
	// The monitor model that the XFree86-VidMode extension reports ("XWAYLAND").
	std::string vidModeModel;
	// The server offers the "XWAYLAND" extension.
	bool xwaylandExtension = false;
};

bool is_xwayland(const XServerSignals& signals);

// What the server on `connection` shows of the marks above; whatever cannot be read is left out.
XServerSignals read_server_signals(X11Connection& connection);

}  // namespace kit
