// Where a window goes to lie wholly on the screen with its window manager's frame.
// GoogleTest goes before Xlib, whose macros (None, Bool) would otherwise rename its types.
#include <gtest/gtest.h>

#include <x11/X11Placement.h>

namespace {

using kit::FrameExtents;
using kit::place_on_screen;

const BRect kScreen(0, 0, 1023, 767);
// Openbox's look: one pixel around, a title bar of 20 above, 4 below for the handle.
const FrameExtents kFramed{1, 1, 21, 5};

TEST(X11Placement, MovesTheWindowJustEnoughToBringItsFrameOnTheScreen)
{
	struct Case {
		const char* name;
		BRect content;
		FrameExtents extents;
		BPoint expected;
	};
	const Case cases[] = {
		{"fits with its frame", BRect(300, 200, 700, 425), kFramed, BPoint(300, 200)},
		{"title bar above the screen", BRect(0, 0, 400, 225), kFramed, BPoint(1, 21)},
		{"frame beyond the bottom right", BRect(623, 542, 1023, 767), kFramed, BPoint(622, 537)},
		{"off the screen altogether", BRect(1500, -900, 1900, -675), kFramed, BPoint(622, 21)},
		{"no window manager", BRect(0, 0, 400, 225), FrameExtents{}, BPoint(0, 0)},
		// Too big for the screen: the title bar stays on it, at the top left.
		{"larger than the screen", BRect(-10, -10, 1500, 1000), kFramed, BPoint(1, 21)},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(place_on_screen(c.content, c.extents, kScreen), c.expected);
	}
}

}  // namespace
