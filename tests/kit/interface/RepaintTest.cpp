// Repainting only what changed leaves a window looking exactly as drawing it whole would.
#include "TestWindow.h"

#include <Box.h>
#include <StringView.h>
#include <TextControl.h>

namespace {

constexpr uint32 kFollow = B_FOLLOW_LEFT | B_FOLLOW_TOP;

}  // namespace

TEST(Repaint, ChangedPartsLookAsTheWholeWindowDrawnAgain)
{
	WindowHolder<> window(BRect(100, 100, 399, 249));
	auto* box = new BBox(BRect(10, 10, 289, 139), "box", kFollow, B_WILL_DRAW, B_FANCY_BORDER);
	box->SetLabel("Timings");
	auto* field = new BTextControl(BRect(10, 20, 139, 39), "field", "Width", "640",
		new BMessage('text'), kFollow, B_WILL_DRAW | B_NAVIGABLE);
	// The second text lies partly over the first, which comes before it.
	auto* under = new BStringView(BRect(10, 60, 149, 75), "under", "31.469 kHz", kFollow);
	auto* over = new BStringView(BRect(100, 68, 229, 83), "over", "59.940 Hz", kFollow);
	auto* outside = new BStringView(BRect(10, 145, 289, 149), "outside", "", kFollow);
	box->AddChild(field);
	box->AddChild(under);
	box->AddChild(over);
	window->Lock();
	window->AddChild(box);
	window->AddChild(outside);
	window->Unlock();
	window.Show();

	// Only the text below changes: the one over it must still be drawn over it.
	window->Lock();
	under->SetText("37.861 kHz, and longer");
	window->Unlock();
	EXPECT_TRUE(kit::testing::PaintedAsDrawnAnew(window.get(), "repaint-under"));

	kit::testing::ClickView(field, BPoint(120, 10));
	kit::testing::TypeText(window.get(), "0");
	kit::testing::PressKey(window.get(), B_BACKSPACE);
	kit::testing::TypeText(window.get(), "48");
	window->Lock();
	over->SetText("72.809 Hz");
	outside->SetText("a text across the window's bottom edge");
	box->SetLabel("Timings of the mode");
	window->Unlock();
	EXPECT_TRUE(kit::testing::PaintedAsDrawnAnew(window.get(), "repaint"));
}
