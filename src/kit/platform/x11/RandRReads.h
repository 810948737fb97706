// The screen as RandR describes it, read through xcb so that the requests of one step go out
// together and their replies are read after: the whole read takes two round trips instead of one
// per request (the dummy driver has sixteen outputs and sixteen CRTCs). The answers come in
// libXrandr's structures, which the switching code hands back to libXrandr.
#pragma once

#include <X11/extensions/Xrandr.h>
#include <xcb/xcb.h>

#include "XcbReply.h"

#include <string>
#include <vector>

namespace kit {

// Each structure is one block, freed with free(): its arrays and names lie behind it.
using ScreenResources = std::unique_ptr<XRRScreenResources, FreeBlock>;
using OutputReply = std::unique_ptr<XRROutputInfo, FreeBlock>;
using CrtcReply = std::unique_ptr<XRRCrtcInfo, FreeBlock>;

struct ScreenRead {
	ScreenResources resources;
	RROutput primary = None;
	// The screen's size: the root window's.
	unsigned width = 0;
	unsigned height = 0;
	// In the order of resources->outputs and resources->crtcs; null where the server answered
	// with an error.
	std::vector<OutputReply> outputs;
	std::vector<CrtcReply> crtcs;
};

// Reads the resources (as the server has them now with `current`, else after polling the
// outputs), the primary output, the screen's size, every output and every CRTC. False, with why
// in `error`, when the resources or the screen's size cannot be read.
bool read_screen(xcb_connection_t* connection, xcb_window_t root, bool current, ScreenRead* read,
	std::string* error);

}  // namespace kit
