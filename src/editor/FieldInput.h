// Reading the numbers a person types into the edit fields.
#pragma once

#include <SupportDefs.h>

// The integer of a text, read like strtol in base 10: leading blanks and a sign are allowed,
// reading stops at the first non-digit, and a text without leading digits gives 0. Values
// beyond the int32 range are clamped to it.
int32 parse_integer(const char* text);
// The clock of a text in MHz, read like strtod and narrowed to a float, whatever its value:
// negative clocks, NaN and infinities are kept as typed. A text that is not a number gives 0.
float parse_clock(const char* text);
