// A pop-up menu opened at a point as a context menu: where it shows, how it is chosen from and
// dismissed, and that deleting it while it is open closes it first.
#include "TestWindow.h"

#include <MenuItem.h>
#include <PopUpMenu.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace kit::testing;

// Opens a three-item pop-up at a screen point over a view and checks its place, its choices, the
// keyboard walk and its deletion. The fixture shows the window before a test runs; Go then opens
// the menu under the window's lock and waits for the window to go idle, so the checks after it see
// the menu open. The codes the window has received tell what was chosen.
std::unique_ptr<BPopUpMenu> context_menu()
{
	auto menu = std::make_unique<BPopUpMenu>("Context", false, false);
	menu->AddItem(new BMenuItem("Copy", new BMessage('copy')));
	menu->AddSeparatorItem();
	menu->AddItem(new BMenuItem("Paste", new BMessage('past')));
	return menu;
}

struct ContextMenu : ::testing::Test {
	void SetUp() override
	{
		view = new BView(BRect(0, 0, 299, 149), "view", B_FOLLOW_NONE, B_WILL_DRAW);
		window->AddChild(view);
		window.Show();
	}

	// A failed assertion here leaves only this helper; the calling test goes on.
	void Go(BPoint screenWhere, bool byKeyboard)
	{
		window->Lock();
		menu->Go(view, screenWhere, byKeyboard);
		window->Unlock();
		ASSERT_TRUE(WaitIdle(window.get()));
	}

	WindowHolder<TestWindow> window{BRect(100, 100, 399, 249)};
	BView* view = nullptr;
	// Declared after the window, so it is destroyed before it.
	std::unique_ptr<BPopUpMenu> menu = context_menu();
};

TEST_F(ContextMenu, ShowsAtThePointAndSendsTheChosenItem)
{
	Go(BPoint(150, 120), false);
	ASSERT_TRUE(IsMenuOpen(window.get()));
	EXPECT_EQ(OpenMenuFrame(window.get()).LeftTop(), BPoint(150, 120));
	EXPECT_EQ(HighlightedMenuItem(window.get()), -1);
	// The separator counts as an item: index 2 is Paste.
	ASSERT_TRUE(ChooseOpenMenuItem(window.get(), 2));
	EXPECT_FALSE(IsMenuOpen(window.get()));
	EXPECT_EQ(window->Codes(), std::vector<uint32>{'past'});
	EXPECT_FALSE(menu->ItemAt(2)->IsMarked());
}

TEST_F(ContextMenu, StaysOnTheScreenAtItsEdge)
{
	const BRect screen = kit::display_backend().ScreenFrame();
	Go(screen.RightBottom(), false);
	const BRect frame = OpenMenuFrame(window.get());
	// Opened rightwards and down from the last pixel, the menu would be off the screen, so it is
	// moved back until the corners meet.
	EXPECT_EQ(frame.RightBottom(), screen.RightBottom());
}

TEST_F(ContextMenu, ByKeyboardItIsWalkedAndEscapeClosesIt)
{
	Go(BPoint(150, 120), true);
	EXPECT_EQ(HighlightedMenuItem(window.get()), 0);
	PressKey(window.get(), B_DOWN_ARROW);
	ASSERT_TRUE(WaitIdle(window.get()));
	// One step down from 0 gives 2, as the separator at 1 is skipped.
	EXPECT_EQ(HighlightedMenuItem(window.get()), 2);
	PressKey(window.get(), B_ESCAPE);
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_FALSE(IsMenuOpen(window.get()));
	EXPECT_TRUE(window->Codes().empty());
}

TEST_F(ContextMenu, DeletedWhileOpenItClosesFirst)
{
	Go(BPoint(150, 120), false);
	ASSERT_TRUE(IsMenuOpen(window.get()));
	window->Lock();
	menu.reset();
	window->Unlock();
	EXPECT_FALSE(IsMenuOpen(window.get()));
	// The window goes on handling input where the menu was.
	Click(window.get(), BPoint(60, 30));
	ASSERT_TRUE(WaitIdle(window.get()));
}

}  // namespace
