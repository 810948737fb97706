/*
 * Holds a pair of float coordinates that is added, subtracted and compared component by component;
 * + and - return a new point, while += and -= change the point itself and return it for chaining.
 */
#pragma once

#include <SupportDefs.h>

class BPoint {
public:
	constexpr BPoint() = default;
	constexpr BPoint(float x_, float y_)
		: x(x_),
		  y(y_)
	{
	}

	constexpr BPoint operator+(const BPoint& o) const { return {x + o.x, y + o.y}; }
	constexpr BPoint operator-(const BPoint& o) const { return {x - o.x, y - o.y}; }
	BPoint& operator+=(const BPoint& o)
	{
		x += o.x;
		y += o.y;
		return *this;
	}
	BPoint& operator-=(const BPoint& o)
	{
		x -= o.x;
		y -= o.y;
		return *this;
	}
	constexpr bool operator==(const BPoint& o) const { return x == o.x && y == o.y; }
	constexpr bool operator!=(const BPoint& o) const { return !(*this == o); }

	float x = 0;
	float y = 0;
};

static_assert(sizeof(BPoint) == 8, "BPoint is stored as two 32-bit floats");
