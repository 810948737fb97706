// One display_mode as a line of the virtual screen's files: its sixteen fields in record order,
// separated by single blanks, the flags and the colour space in hexadecimal:
//   78750 1024 1040 1136 1312 768 769 772 800 0x60000000 0x8 1024 768 0 0 0x0
// (clock in kHz, h display/sync start/sync end/total, v the same, timing flags, space, virtual
// width and height, display start h and v, flags).
#pragma once

#include <Accelerant.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kit {

std::string format_mode_record(const display_mode& mode);

// The mode of a record, or none when `text` is not exactly one record or a value does not fit
// its field.
std::optional<display_mode> parse_mode_record(std::string_view text);

// A line of the form "<number> <mode record>" (a workspace and its mode).
std::string format_numbered_record(int32 number, const display_mode& mode);
std::optional<std::pair<int32, display_mode>> parse_numbered_record(std::string_view line);

// A whole decimal number from 0 to INT32_MAX; none for anything else.
std::optional<int32> parse_number(std::string_view word);

}  // namespace kit
