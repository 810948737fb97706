// A float rectangle whose edges are inclusive: (0, 0, 400, 225) covers 401 by 226 pixels.
#pragma once

#include <Point.h>

class BRect {
public:
	constexpr BRect() = default;
	constexpr BRect(float l, float t, float r, float b)
		: left(l),
		  top(t),
		  right(r),
		  bottom(b)
	{
	}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
		: left(leftTop.x),
		  top(leftTop.y),
		  right(rightBottom.x),
		  bottom(rightBottom.y)
	{
	}

	// The distance between the edges, one less than the pixels covered: left 0 and right 400 give
	// 400, though 401 columns are covered.
	constexpr float Width() const { return right - left; }
	constexpr float Height() const { return bottom - top; }
	// The cast drops the fraction, rounding toward zero: 10.9 becomes 10.
	constexpr int32 IntegerWidth() const { return static_cast<int32>(right - left); }
	constexpr int32 IntegerHeight() const { return static_cast<int32>(bottom - top); }
	constexpr BPoint LeftTop() const { return {left, top}; }
	constexpr BPoint RightBottom() const { return {right, bottom}; }
	constexpr BPoint RightTop() const { return {right, top}; }
	constexpr BPoint LeftBottom() const { return {left, bottom}; }
	// Equal edges are valid, since edges are inclusive: (5, 5, 5, 5) has width 0 and covers one
	// pixel.
	constexpr bool IsValid() const { return left <= right && top <= bottom; }

	BRect& OffsetBy(float dx, float dy);
	BRect& OffsetBy(BPoint delta) { return OffsetBy(delta.x, delta.y); }
	BRect OffsetByCopy(float dx, float dy) const;
	BRect& OffsetTo(float x, float y);
	BRect& OffsetTo(BPoint p) { return OffsetTo(p.x, p.y); }
	BRect& InsetBy(float dx, float dy);
	BRect InsetByCopy(float dx, float dy) const;

	bool Contains(BPoint p) const;
	bool Contains(const BRect& r) const;
	bool Intersects(const BRect& r) const;
	BRect operator&(const BRect& r) const;  // intersection
	BRect operator|(const BRect& r) const;  // union
	constexpr bool operator==(const BRect& r) const
	{
		return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
	}
	constexpr bool operator!=(const BRect& r) const { return !(*this == r); }

	float left = 0;
	float top = 0;
	// With left and top at 0, the -1 here makes a default rectangle invalid (0 <= -1 fails) and
	// its width -1; a 0 would make it cover one pixel.
	float right = -1;
	float bottom = -1;
};

// A new field or a virtual method would change the size and stop the build here.
static_assert(sizeof(BRect) == 16, "BRect is stored as four 32-bit floats");
