// A mode line without its name, as the driver hands a mode to another process or keeps it in a
// file: "31.500 640 656 720 840 480 481 484 500 +HSync +VSync" (written by format_mode_line),
// read back here.
#pragma once

#include <Accelerant.h>
#include <ModeLineText.h>

#include <string>

namespace kit {

// B_OK with `timing` filled; B_BAD_DATA for anything else than the form above (the clock in MHz
// with at most three decimals, eight values from 0 to 65535, both polarities, then optionally
// "Interlace" and "DoubleScan"), with `timing` untouched.
status_t parse_mode_line(const std::string& text, display_timing* timing);

}  // namespace kit
