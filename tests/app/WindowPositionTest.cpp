/*
 * Checks where a window opens for a stored corner by chaining the two steps under test:
 * usable_corner first turns the stored point into one to work with, then onscreen_offset gives the
 * move for the frame placed there.
 */
#include "app/WindowPosition.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const BRect kScreen(0, 0, 799, 599);
const BRect kWindowSize(0, 0, 400, 225);

BRect opened_at(BPoint stored)
{
	BRect frame = kWindowSize;
	frame.OffsetBy(usable_corner(stored));
	const BPoint move = onscreen_offset(kScreen, frame);
	frame.OffsetBy(move);
	return frame;
}

TEST(WindowPosition, OpensAtTheStoredCornerOrIsBroughtBack)
{
	constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
	constexpr float kInf = std::numeric_limits<float>::infinity();
	// At 1e30 a float absorbs the added 400, so that row keeps its width only if usable_corner
	// shrinks the corner first.
	const struct {
		BPoint stored;
		BRect frame;
	} cases[] = {
		{{0, 0}, {0, 0, 400, 225}},
		{{300, 200}, {300, 200, 700, 425}},
		{{799, 599}, {799, 599, 1199, 824}},
		{{900, 700}, {20, 40, 420, 265}},
		{{-50, 100}, {20, 40, 420, 265}},
		{{800, 0}, {20, 40, 420, 265}},
		{{kNaN, 100}, {0, 0, 400, 225}},
		{{100, -kInf}, {0, 0, 400, 225}},
		{{1e30f, -1e30f}, {20, 40, 420, 265}},
	};
	for (const auto& c : cases) {
		EXPECT_EQ(opened_at(c.stored), c.frame)
			<< "stored (" << c.stored.x << ", " << c.stored.y << ")";
	}
}

}  // namespace
