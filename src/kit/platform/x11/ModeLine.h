// A mode's timings as the text of an X11 mode line without its name, the form `xrandr --newmode`
// takes: "31.500 640 656 720 840 480 481 484 500 +HSync +VSync". Used wherever the driver hands a
// mode to another process or keeps it in a file.
#pragma once

#include <Accelerant.h>

#include <string>

namespace kit {

std::string format_mode_line(const display_timing& timing);

// B_OK with `timing` filled; B_BAD_DATA for anything else than the form above (the clock in MHz
// with at most three decimals, eight values from 0 to 65535, both polarities, then optionally
// "Interlace" and "DoubleScan"), with `timing` untouched.
status_t parse_mode_line(const std::string& text, display_timing* timing);

}  // namespace kit
