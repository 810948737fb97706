// What a window paints again: changes that overlap or touch become one rectangle, changes apart
// stay apart (so typing into a field repaints the field and the texts it changes, not the window
// between them), and many scattered changes become their bounding rectangle.
#include "DirtyRegion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DirtyRegion, MergesWhatTouchesAndKeepsWhatIsApart)
{
	const struct {
		const char* what;
		std::vector<BRect> included;
		std::vector<BRect> rects;
	} cases[] = {
		{"nothing", {}, {}},
		{"an invalid rectangle", {BRect()}, {}},
		{"apart", {{0, 0, 9, 9}, {20, 0, 29, 9}}, {{0, 0, 9, 9}, {20, 0, 29, 9}}},
		{"overlapping", {{0, 0, 9, 9}, {5, 5, 14, 14}}, {{0, 0, 14, 14}}},
		{"side by side", {{0, 0, 9, 9}, {10, 0, 19, 9}}, {{0, 0, 19, 9}}},
		{"one pixel between", {{0, 0, 9, 9}, {11, 0, 19, 9}}, {{0, 0, 9, 9}, {11, 0, 19, 9}}},
		{"a bridge joins two", {{0, 0, 9, 9}, {20, 0, 29, 9}, {5, 0, 24, 4}}, {{0, 0, 29, 9}}},
		{"inside another", {{0, 0, 99, 99}, {10, 10, 20, 20}}, {{0, 0, 99, 99}}},
	};
	for (const auto& c : cases) {
		kit::DirtyRegion region;
		for (const BRect& rect : c.included)
			region.Include(rect);
		EXPECT_EQ(region.Rects(), c.rects) << c.what;
		EXPECT_EQ(region.IsEmpty(), c.rects.empty()) << c.what;
	}
}

TEST(DirtyRegion, ManyScatteredChangesBecomeTheirBounds)
{
	kit::DirtyRegion region;
	for (int i = 0; i < 20; i++)
		region.Include(BRect(i * 20, i * 10, i * 20 + 9, i * 10 + 4));
	ASSERT_LE(region.Rects().size(), 8u);
	// Every change is still covered.
	for (int i = 0; i < 20; i++) {
		const BRect change(i * 20, i * 10, i * 20 + 9, i * 10 + 4);
		bool covered = false;
		for (const BRect& rect : region.Rects())
			covered = covered || rect.Contains(change);
		EXPECT_TRUE(covered) << "change " << i;
	}
	region.Clear();
	EXPECT_TRUE(region.IsEmpty());
}

}  // namespace
