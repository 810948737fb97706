/*
 * Bounds a stored window corner to finite coordinates, and computes the move that brings an
 * off-screen frame back.
 */
#include "app/WindowPosition.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kCornerLimit = 1048576.0f;

float usable_coordinate(float value)
{
	if (!std::isfinite(value))
		return 0;
	return std::clamp(value, -kCornerLimit, kCornerLimit);
}

}  // namespace

BPoint usable_corner(BPoint corner)
{
	if (!std::isfinite(corner.x) || !std::isfinite(corner.y))
		return BPoint(0, 0);
	return BPoint(usable_coordinate(corner.x), usable_coordinate(corner.y));
}

BPoint onscreen_offset(const BRect& screen, const BRect& frame)
{
	if (screen.Contains(frame.LeftTop()))
		return BPoint(0, 0);
	// With the screen at (0, 0) and the frame at (-500, 30), the move is (520, 10), landing at
	// (20, 40).
	return BPoint(screen.left - frame.left + 20, screen.top - frame.top + 40);
}
