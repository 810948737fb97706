// The texts the main window shows for a mode: field values, refresh rates and the X11 mode line.
#pragma once

#include "editor/TimingFields.h"

#include <Accelerant.h>
#include <SupportDefs.h>

#include <string>

// "%d": a minus sign for negative values, no padding.
std::string decimal_text(int32 value);
// "%.3f" of a clock in MHz.
std::string clock_text(double mhz);
// "Horizontal: %.2f kHz" and "Vertical: %.2f Hz".
std::string horizontal_refresh_text(float h_refresh);
std::string vertical_refresh_text(float v_refresh);
// The X11 mode line: the quoted name "XxY", the dot clock with two decimals, then hdisplay,
// hsyncstart, hsyncend, htotal, vdisplay, vsyncstart, vsyncend, vtotal. A mode other than a
// progressive one with both syncs positive has its flags after them: "-HSync +VSync Interlace".
std::string mode_line(const timing_fields& fields);
// The command that adds the mode to an X server: `xrandr --newmode "1920x1080_59.96" 173.000
// 1920 2048 2248 2576 1080 1083 1088 1120 -HSync +VSync`. Its name is the size and the vertical
// refresh with two decimals, as `cvt` names its modes, which no mode of the server's own list
// has; the clock has three decimals, the flags are always written.
std::string xrandr_command(const timing_fields& fields, float v_refresh);
// The file form of a saved mode's name, "%dx%dx%dHz": width, height and vertical refresh.
std::string save_name(int32 xres, int32 yres, int32 refresh);
