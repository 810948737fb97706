// Every connected output of an X screen as a person tuning monitors reads it: where it is, the
// mode it shows and the modes it offers. For printing; the screen services use RandRScreen.
#pragma once

#include <Accelerant.h>

#include <string>
#include <vector>

namespace kit {

class X11Connection;

struct OfferedMode {
	std::string name;
	display_timing timing;
	bool current = false;
	bool preferred = false;
};

struct OutputReport {
	std::string name;
	bool primary = false;
	// Whether a CRTC shows a mode on it; only then do the place and `current` mean anything.
	bool on = false;
	int x = 0;
	int y = 0;
	display_timing current;
	std::vector<OfferedMode> modes;
};

// The connected outputs of the screen on `connection`, in the server's order. B_ERROR, with why
// in `error`, without RandR 1.2 or when the screen cannot be read.
status_t read_output_reports(X11Connection& connection, std::vector<OutputReport>* outputs,
	std::string* error);

}  // namespace kit
