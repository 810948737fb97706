// A display_mode as a person tuning a monitor reads it.
#pragma once

#include <Accelerant.h>

#include <string>

// The X11 mode line, as `xrandr --newmode` takes it: the quoted name "WxH", the clock in MHz,
// the horizontal and the vertical display, sync start, sync end and total, the sync polarities,
// "Interlace" for an interlaced mode and "DoubleScan" for a double-scanned one.
//   "1024x768" 78.750 1024 1040 1136 1312 768 769 772 800 +HSync +VSync
std::string format_mode_line(const display_mode& mode);

// The refresh rates and the colour space: "(60.02 kHz, 75.03 Hz, B_RGB32)". The vertical rate of
// an interlaced mode is its field rate, that of a double-scanned one half the frame rate; a zero total gives a rate of 0. An unknown colour space
// shows as its code.
std::string format_mode_rates(const display_mode& mode);

// The refresh rates alone, as format_mode_rates gives them: "(60.02 kHz, 75.03 Hz)".
std::string format_timing_rates(const display_timing& timing);
