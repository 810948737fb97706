#include "editor/FieldInput.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

int32 parse_integer(const char* text)
{
	if (text == nullptr)
		return 0;
	// strtoll clamps to the 64-bit range on overflow; clamp the rest of the way to int32.
	const long long value = std::strtoll(text, nullptr, 10);
	return static_cast<int32>(std::clamp<long long>(value, std::numeric_limits<int32>::min(),
		std::numeric_limits<int32>::max()));
}

float parse_clock(const char* text)
{
	if (text == nullptr)
		return 0;
	// Narrowing keeps the sign, NaN and infinities; a value beyond the float range becomes an
	// infinity, as IEEE rounding gives it.
	return static_cast<float>(std::strtod(text, nullptr));
}
