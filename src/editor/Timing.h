// The arithmetic of a mode being edited: totals, refresh rates and the clock conversions.
//
// Every function is total: any int32 and any float give a defined result. Sums and products
// are formed in 64 bits and brought back to 32 bits by wrapping, which is what 32-bit
// arithmetic gives wherever it does not overflow, so real timings see no difference.
#pragma once

#include <SupportDefs.h>

#include <optional>

// display + back porch + front porch + sync, the pixels per line or lines per frame.
int32 line_total(int32 display, int32 back_porch, int32 front_porch, int32 sync);
// total - display - back porch - front porch: the sync width a stored record implies.
int32 sync_width(int32 total, int32 display, int32 back_porch, int32 front_porch);

// Line rate in kHz: clock × 1000 / h_total in double precision, stored as a float. None for a
// zero total.
std::optional<float> horizontal_refresh(float clock_mhz, int32 h_total);
// Frame rate in Hz: clock × 1 000 000 / (v_total × h_total), the product as a 32-bit integer.
// None when that product is 0, which covers a zero v_total and a zero h_total alike.
std::optional<float> vertical_refresh(float clock_mhz, int32 h_total, int32 v_total);

// A clock of a record (kHz) as the editor's float MHz.
float clock_from_khz(uint32 khz);
// The editor's clock as whole kHz: × 1000 in double precision, rounded to the nearest kHz, so
// that a clock typed with three decimals converts to the count it names although its float
// may lie just below it. NaN and negative clocks give 0, clocks beyond 32 bits the largest
// count, so that the screen's own check refuses such a mode instead of the conversion being
// undefined. A mode applied and a mode saved carry the one clock this gives.
uint32 clock_to_khz(float clock_mhz);

// The vertical refresh as the whole number a saved mode's name carries (truncated toward
// zero). None when it is not a finite number in the int32 range.
std::optional<int32> refresh_for_name(float v_refresh);

// X and Y are limited from above to the end of the resolution sliders' range, and nothing else.
constexpr int32 kMaxResolution = 3000;
