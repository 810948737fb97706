/*
 * Computes totals, sync widths, refresh rates and clock conversions as pure functions without
 * shared state. Each one deals with zero divisors, overflow and values that are not finite before
 * it divides or casts.
 */
#include "editor/Timing.h"

#include <cmath>
#include <limits>

namespace {

// Keeps the low 32 bits, so 2147483648 becomes -2147483648.
int32 wrap32(int64 value)
{
	return static_cast<int32>(static_cast<uint32>(static_cast<uint64>(value)));
}

}  // namespace

int32 line_total(int32 display, int32 back_porch, int32 front_porch, int32 sync)
{
	return wrap32(int64{display} + back_porch + front_porch + sync);
}

int32 sync_width(int32 total, int32 display, int32 back_porch, int32 front_porch)
{
	return wrap32(int64{total} - display - back_porch - front_porch);
}

std::optional<float> horizontal_refresh(float clock_mhz, int32 h_total)
{
	if (h_total == 0)
		return std::nullopt;
	return static_cast<float>(double{clock_mhz} * 1000.0 / h_total);
}

std::optional<float> vertical_refresh(float clock_mhz, int32 h_total, int32 v_total)
{
	// The zero test needs the wrapped product: 65536 × 65536 is 2^32, which wraps to 0 although
	// neither total is zero.
	const int32 pixels = wrap32(int64{v_total} * h_total);
	if (pixels == 0)
		return std::nullopt;
	return static_cast<float>(double{clock_mhz} * 1000000.0 / pixels);
}

float clock_from_khz(uint32 khz)
{
	return static_cast<float>(khz / 1000.0);
}

uint32 clock_to_khz(float clock_mhz)
{
	const double khz = std::round(double{clock_mhz} * 1000.0);
	// Written as a negation so that NaN, which fails every comparison, gives 0 too.
	if (!(khz >= 0))
		return 0;
	// Must come before the cast, which is undefined for a double beyond the uint32 range.
	if (khz >= double{std::numeric_limits<uint32>::max()})
		return std::numeric_limits<uint32>::max();
	return static_cast<uint32>(khz);
}

std::optional<int32> refresh_for_name(float v_refresh)
{
	// Truncation is defined for values strictly between INT32_MIN - 1 and INT32_MAX + 1.
	constexpr double kBelow = double{std::numeric_limits<int32>::min()} - 1.0;
	constexpr double kAbove = double{std::numeric_limits<int32>::max()} + 1.0;
	if (!std::isfinite(v_refresh) || v_refresh <= kBelow || v_refresh >= kAbove)
		return std::nullopt;
	return static_cast<int32>(v_refresh);
}
