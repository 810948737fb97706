// Conversions between our timing records and RandR's mode records, and the names of the modes
// the driver creates. Pure functions: no connection involved.
#pragma once

#include <Accelerant.h>

#include <X11/extensions/Xrandr.h>

#include <string>

namespace kit {

// Dot clock in Hz to kHz, to the nearest kHz.
uint32 khz_of(unsigned long dotClockHz);

display_timing timing_of(const XRRModeInfo& info);

// The same picture on the wire: clock to the kHz, the eight values, the sync polarities and
// interlacing. Mode ids and names are not compared: the server may list the same timings twice.
bool same_timing(const XRRModeInfo& info, const display_timing& timing);
bool same_timing(const display_timing& a, const display_timing& b);

// A mode record for XRRCreateMode. `name` must outlive the record.
XRRModeInfo mode_info_of(const display_timing& timing, const std::string& name);

// "scanwright-640x480-75.00": the name given to a mode the driver creates.
std::string created_mode_name(const display_timing& timing);
bool is_created_mode_name(const char* name, unsigned int length);

// The colour space of a root window depth: 24 and 32 -> B_RGB32, 16 -> B_RGB16, 15 -> B_RGB15,
// 8 -> B_CMAP8, anything else B_NO_COLOR_SPACE.
uint32 space_of_depth(int depth);

}  // namespace kit
