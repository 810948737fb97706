/*
 * Rectangle arithmetic on four edges that count as inside: the plain methods change the rectangle
 * and return it for chaining, the ByCopy ones work on a copy.
 */
#include <Rect.h>

#include <algorithm>

BRect& BRect::OffsetBy(float dx, float dy)
{
	left += dx;
	right += dx;
	top += dy;
	bottom += dy;
	return *this;
}

BRect BRect::OffsetByCopy(float dx, float dy) const
{
	BRect copy = *this;
	return copy.OffsetBy(dx, dy);
}

BRect& BRect::OffsetTo(float x, float y)
{
	return OffsetBy(x - left, y - top);
}

BRect& BRect::InsetBy(float dx, float dy)
{
	// Negative amounts grow the rectangle; insetting a width of 10 by 6 leaves left beyond right.
	left += dx;
	right -= dx;
	top += dy;
	bottom -= dy;
	return *this;
}

BRect BRect::InsetByCopy(float dx, float dy) const
{
	BRect copy = *this;
	return copy.InsetBy(dx, dy);
}

bool BRect::Contains(BPoint p) const
{
	return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

bool BRect::Contains(const BRect& r) const
{
	return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
}

bool BRect::Intersects(const BRect& r) const
{
	// Touching edges count as intersecting.
	return IsValid() && r.IsValid() && r.left <= right && r.right >= left && r.top <= bottom
		&& r.bottom >= top;
}

BRect BRect::operator&(const BRect& r) const
{
	// Disjoint rectangles give crossed edges: 0..10 and 20..30 make left 20, right 10.
	return BRect(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
		std::min(bottom, r.bottom));
}

BRect BRect::operator|(const BRect& r) const
{
	// Validity is not checked, so an invalid operand's edges still count.
	return BRect(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
		std::max(bottom, r.bottom));
}
