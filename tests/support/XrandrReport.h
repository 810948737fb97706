// What `xrandr --verbose` (x11-xserver-utils) says about the screen: an outside client's view of
// the modes, checked against what the driver did.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct XrandrMode {
	std::string name;
	std::string id;
	// The rest of the mode's first line: "31.500MHz +HSync +VSync *current".
	std::string summary;
	// "width 640 start 656 end 720 total 840" and "height 480 start 481 end 484 total 500",
	// spaces squeezed.
	std::string horizontal;
	std::string vertical;
	bool current = false;
};

struct XrandrReport {
	std::string text;
	unsigned width = 0;
	unsigned height = 0;
	std::vector<XrandrMode> modes;

	// The mode marked current; a test failure when there is none.
	XrandrMode Current() const;
	// Modes whose name starts with `prefix`.
	std::vector<XrandrMode> Named(const std::string& prefix) const;
};

// The screen as far as a change would show: its size, the current mode and every mode's name.
struct ScreenSummary {
	unsigned width = 0;
	unsigned height = 0;
	std::string current;
	std::vector<std::string> modes;
	bool operator==(const ScreenSummary&) const = default;
};
ScreenSummary summarize(const XrandrReport& report);
void PrintTo(const ScreenSummary& summary, std::ostream* out);

XrandrReport read_xrandr();
// Runs `xrandr ARGUMENTS` (to set up a state as another client would); true when it succeeded.
bool run_xrandr(const std::string& arguments);
