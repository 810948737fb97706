// Pop-up menus in menu fields: marks, the label taken from the marked item, separators, removal,
// choosing with the mouse and the keyboard, and menus taller than the screen.
#include "TestWindow.h"

#include <MenuField.h>
#include <MenuItem.h>
#include <PopUpMenu.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kit::testing;

// A menu laid out like the video mode menu: entries whose codes are their positions, with a
// separator at position `separator`.
BPopUpMenu* ModeMenu(int32 count, int32 separator = 8)
{
	// The separator uses up a number, so positions and codes stay equal after it: in a menu of 12,
	// position 9 has code 9 and no item has code 8. A count of 8 or less with the default leaves
	// the separator out.
	auto* menu = new BPopUpMenu("Current");
	for (int32 i = 0; i < count; i++) {
		if (i == separator) {
			menu->AddItem(new BSeparatorItem);
			continue;
		}
		char label[40];
		// The label gives the position away: item 3 reads "643 x 483 ~ 60Hz".
		std::snprintf(label, sizeof label, "%d x %d ~ 60Hz", 640 + i, 480 + i);
		menu->AddItem(new BMenuItem(label, new BMessage(static_cast<uint32>(i))));
	}
	return menu;
}

// A window with one menu field. The field and the menu are null until Build has run, so each test
// calls it first. The pointers only look at the objects, which belong to the window's view tree.
struct MenuFixture : ::testing::Test {
	void Build(BPopUpMenu* popUp)
	{
		menu = popUp;
		// The bottom edge, 0, lies above the top, 10, as in the program's own frames, so the field
		// has to find its height itself.
		field = new BMenuField(BRect(10, 10, 250, 0), "VideoMode", "Video Mode:", menu);
		field->SetDivider(70);
		window->AddChild(field);
		window.Show();
	}

	// Waits until the window has handled what was sent to it, then copies the text under the lock,
	// since the field's pointer may not outlive the next change. Call it with the window unlocked:
	// its thread cannot finish its work while the test holds the lock.
	std::string Label()
	{
		EXPECT_TRUE(WaitIdle(window.get()));
		window->Lock();
		std::string label = field->MenuLabel();
		window->Unlock();
		return label;
	}

	WindowHolder<> window{BRect(100, 100, 399, 299)};
	BPopUpMenu* menu = nullptr;
	BMenuField* field = nullptr;
};

TEST_F(MenuFixture, ChoosingMarksTheItemAndSendsACopyOfItsMessage)
{
	Build(ModeMenu(12));
	window->Lock();
	menu->ItemAt(0)->SetMarked(true);
	window->Unlock();
	EXPECT_EQ(Label(), "640 x 480 ~ 60Hz");

	ASSERT_TRUE(ChooseMenuItem(field, 3));
	// Codes equal positions in this menu, so the 3 received shows which item was chosen.
	EXPECT_EQ(window->Codes(), std::vector<uint32>{3});
	EXPECT_FALSE(IsMenuOpen(window.get()));
	window->Lock();
	EXPECT_TRUE(menu->ItemAt(3)->IsMarked());
	EXPECT_FALSE(menu->ItemAt(0)->IsMarked()) << "radio mode keeps one mark";
	EXPECT_NE(menu->ItemAt(3)->Message(), nullptr) << "the item keeps its own message";
	window->Unlock();
	EXPECT_EQ(Label(), "643 x 483 ~ 60Hz");

	// The separator cannot be chosen: the menu stays open and nothing is sent.
	window->Forget();
	// The result is left unchecked because this choice is meant to fail. The open menu and the
	// empty list of codes are the proof.
	ChooseMenuItem(field, 8);
	EXPECT_TRUE(IsMenuOpen(window.get()));
	PressKey(window.get(), B_ESCAPE);
	EXPECT_TRUE(WaitIdle(window.get()));
	EXPECT_FALSE(IsMenuOpen(window.get()));
	EXPECT_TRUE(window->Codes().empty());
}

TEST_F(MenuFixture, LabelFollowsTheMarkOrShowsTheTitle)
{
	Build(ModeMenu(3));
	EXPECT_EQ(Label(), "Current") << "nothing marked: the title";
	window->Lock();
	menu->ItemAt(1)->SetMarked(true);
	window->Unlock();
	EXPECT_EQ(Label(), "641 x 481 ~ 60Hz");
	window->Lock();
	// RemoveItem hands the item to the caller, who has to delete it. The mark goes with it, so the
	// title comes back.
	delete menu->RemoveItem(1);
	window->Unlock();
	EXPECT_EQ(Label(), "Current");
	window->Lock();
	menu->SetLabelFromMarked(false);
	// An item is marked again, so only the switched-off label setting can explain the title below.
	menu->ItemAt(0)->SetMarked(true);
	window->Unlock();
	EXPECT_EQ(Label(), "Current");
}

TEST(MenuItemLabel, KeepsShortAndLongLabelsWholeThroughEveryRelabel)
{
	const std::string long_label(200, 'w');
	BMenuItem item("640 x 480 ~ 60Hz", nullptr);
	EXPECT_STREQ(item.Label(), "640 x 480 ~ 60Hz");
	item.SetLabel(long_label.c_str());
	EXPECT_EQ(item.Label(), long_label);
	// From a part of its own label, long to short and short to shorter.
	item.SetLabel(item.Label() + 190);
	EXPECT_STREQ(item.Label(), "wwwwwwwwww");
	// The text passed in lies inside the label being replaced, so SetLabel must have copied it
	// before it lets go of or overwrites the old one. The lengths go from 200 to 10 to 6.
	item.SetLabel(item.Label() + 4);
	EXPECT_STREQ(item.Label(), "wwwwww");
	item.SetLabel(nullptr);
	EXPECT_STREQ(item.Label(), "");
	EXPECT_STREQ(BMenuItem(long_label.c_str(), nullptr).Label(), long_label.c_str());
	// Either side of what the item holds in itself (23 characters), each way.
	for (const char* label : {"1920 x 1080 ~ 120Hz 16:9", "1920 x 1080 ~ 120Hz 4:3",
			 "1024 x 768 ~ 75Hz", "1920 x 1080 ~ 120Hz 16:9"}) {
		// The lengths are 24, 23, 17 and 24, so the label moves from just too long to an exact
		// fit, then to a shorter one, and back out again.
		item.SetLabel(label);
		EXPECT_STREQ(item.Label(), label);
	}
}

TEST(MenuItemMessage, IsTakenOverWithItsFields)
{
	// Not deleted here: the item owns the message once it is constructed with it.
	auto* message = new BMessage('wksp');
	message->AddInt32("workspace", 3);
	BMenuItem item("Workspace 4", message);
	ASSERT_NE(item.Message(), nullptr);
	EXPECT_EQ(item.Command(), static_cast<uint32>('wksp'));
	EXPECT_EQ(item.Message()->GetInt32("workspace", -1), 3);

	BMenuItem plain("Current", nullptr);
	EXPECT_EQ(plain.Message(), nullptr);
	// A command of 0 does not prove that there is no message, since ModeMenu's first item has the
	// code 0 as well.
	EXPECT_EQ(plain.Command(), 0u);
}

TEST_F(MenuFixture, RemovingHandsItemsOverAndRebuildingLeavesNoGap)
{
	Build(ModeMenu(10));
	window->Lock();
	// Position 10 is one past the last of ten items. Like a negative position, it gives null and
	// removes nothing.
	EXPECT_EQ(menu->RemoveItem(10), nullptr);
	EXPECT_EQ(menu->RemoveItem(-1), nullptr);
	std::unique_ptr<BMenuItem> removed(menu->RemoveItem(2));
	ASSERT_NE(removed, nullptr);
	EXPECT_EQ(removed->Command(), 2u);
	EXPECT_EQ(removed->Menu(), nullptr);
	EXPECT_EQ(menu->FindItem(2u), nullptr);
	// The items behind the gap move up by one, so code 9 is now at position 8 and the two no
	// longer agree.
	EXPECT_EQ(menu->FindItem(9u), menu->ItemAt(8));
	EXPECT_EQ(menu->CountItems(), 9);

	// Emptied from the front and filled again, as the program rebuilds its menu.
	while (BMenuItem* item = menu->RemoveItem(static_cast<int32>(0)))
		delete item;
	// The loop above ends on the null that RemoveItem returns for an empty menu. Its cast is
	// needed because a bare 0 could also mean a null item pointer.
	EXPECT_EQ(menu->CountItems(), 0);
	for (int32 i = 0; i < 9; i++) {
		BMenuItem* item = i == 8 ? new BSeparatorItem
								 : new BMenuItem("mode", new BMessage(static_cast<uint32>(i)));
		// Marked before it is in the menu, so AddItem has to take note of the mark for FindMarked
		// to report it.
		if (i == 0)
			item->SetMarked(true);
		menu->AddItem(item);
	}
	EXPECT_EQ(menu->CountItems(), 9);
	EXPECT_TRUE(menu->ItemAt(8)->IsSeparator());
	EXPECT_EQ(menu->FindMarked(), menu->ItemAt(0));
	window->Unlock();
}

TEST_F(MenuFixture, RemovingARangeHandsItOverOrDeletesItAtOnce)
{
	Build(ModeMenu(10));
	window->Lock();
	menu->ItemAt(3)->SetMarked(true);
	// Positions 8 to 10 are asked for, but the last one is 9. The whole call is refused rather
	// than cut short, and the count stays 10.
	EXPECT_FALSE(menu->RemoveItems(8, 3));
	EXPECT_FALSE(menu->RemoveItems(-1, 2));
	EXPECT_EQ(menu->CountItems(), 10);

	// The pointers are collected first, because RemoveItems does not return the items it lets go.
	// Until it succeeds both the menu and this vector count as owners, so nothing may end the test
	// in between.
	std::vector<std::unique_ptr<BMenuItem>> removed;
	for (int32 i = 2; i < 5; i++)
		removed.emplace_back(menu->ItemAt(i));
	EXPECT_TRUE(menu->RemoveItems(2, 3));
	EXPECT_EQ(menu->CountItems(), 7);
	EXPECT_EQ(menu->ItemAt(2)->Command(), 5u);
	// Entry 1 is the item from position 3, the marked one.
	EXPECT_EQ(removed[1]->Menu(), nullptr);
	EXPECT_EQ(menu->FindMarked(), nullptr) << "the marked item went with the range";
	window->Unlock();
	EXPECT_EQ(Label(), "Current");

	window->Lock();
	// The third argument makes the menu delete the items itself, so no pointers to them are
	// collected.
	EXPECT_TRUE(menu->RemoveItems(0, menu->CountItems(), true));
	EXPECT_EQ(menu->CountItems(), 0);
	window->Unlock();
}

TEST_F(MenuFixture, KeyboardOpensWalksAndChooses)
{
	Build(ModeMenu(12));
	PressKey(window.get(), B_TAB);
	PressKey(window.get(), B_SPACE);
	ASSERT_TRUE(WaitIdle(window.get()));
	ASSERT_TRUE(IsMenuOpen(window.get()));
	// With nothing marked, the highlight starts at the first item. Seven steps down reach 7, and
	// the eighth passes over the separator to 9.
	EXPECT_EQ(HighlightedMenuItem(window.get()), 0);
	for (int i = 0; i < 8; i++)
		PressKey(window.get(), B_DOWN_ARROW);  // walks over the separator at 8
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_EQ(HighlightedMenuItem(window.get()), 9);
	// Back over the separator, from 9 to 7, which is the code expected below.
	PressKey(window.get(), B_UP_ARROW);
	PressKey(window.get(), B_ENTER);
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_EQ(window->Codes(), std::vector<uint32>{7});

	// Down opens it too, Escape closes it without a choice; so does a click outside.
	PressKey(window.get(), B_DOWN_ARROW);
	PressKey(window.get(), B_ESCAPE);
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_FALSE(IsMenuOpen(window.get()));
	ASSERT_TRUE(OpenMenu(field));
	const BRect menuFrame = OpenMenuFrame(window.get());
	// The menu's frame is in screen coordinates and Click takes window coordinates, hence the
	// subtraction. The point lies 20 beyond the menu's lower right corner.
	Click(window.get(), menuFrame.RightBottom() + BPoint(20, 20) - window->Frame().LeftTop());
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_FALSE(IsMenuOpen(window.get()));
	EXPECT_EQ(window->Codes(), std::vector<uint32>{7});
}

TEST_F(MenuFixture, PressDragReleaseChooses)
{
	Build(ModeMenu(5));
	// 80 is right of the divider at 70, so the press lands on the menu and not on the label.
	const BPoint start = ToWindow(field, BPoint(80, 8));
	MouseDown(window.get(), start);
	ASSERT_TRUE(WaitIdle(window.get()));
	ASSERT_TRUE(IsMenuOpen(window.get()));
	// Releasing on the spot leaves it open (a click); a press dragged onto an item chooses it.
	MouseUp(window.get(), start);
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_TRUE(IsMenuOpen(window.get()));
	PressKey(window.get(), B_ESCAPE);
	MouseDown(window.get(), start);
	ASSERT_TRUE(WaitIdle(window.get()));
	window->Lock();
	// The item's place is known only while the menu is open, so it is read between the press and
	// the drag, under the lock.
	const BRect item = window->Internals().OpenMenuTracker()->VisibleItemFrame(2);
	window->Unlock();
	const BPoint target = BPoint(item.left + 30, item.top + 5) - window->Frame().LeftTop();
	// Moved with the button still down, which is what makes the release below a drag onto the item
	// and not a second click.
	MouseMove(window.get(), target, B_PRIMARY_MOUSE_BUTTON);
	MouseUp(window.get(), target);
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_FALSE(IsMenuOpen(window.get()));
	EXPECT_EQ(window->Codes(), std::vector<uint32>{2});
}

TEST_F(MenuFixture, MenusTallerThanTheScreenScroll)
{
	constexpr int32 kItems = 100000;
	Build(ModeMenu(kItems));
	window->Lock();
	menu->ItemAt(kItems / 2)->SetMarked(true);
	window->Unlock();

	ASSERT_TRUE(OpenMenu(field));
	const BRect frame = OpenMenuFrame(window.get());
	// A BRect's height is one less than the rows it covers, so 767 stands for 768 rows.
	EXPECT_LE(frame.Height(), 767) << "no taller than the headless screen";
	EXPECT_GE(frame.top, 0);
	window->Lock();
	const kit::MenuTracker* tracker = window->Internals().OpenMenuTracker();
	EXPECT_TRUE(tracker->IsScrollable());
	EXPECT_TRUE(tracker->VisibleItemFrame(kItems / 2).IsValid()) << "opens at the marked item";
	// An item scrolled out of view has an invalid frame, so the first item cannot be showing along
	// with the one in the middle.
	EXPECT_FALSE(tracker->VisibleItemFrame(0).IsValid());
	window->Unlock();
	EXPECT_TRUE(RenderMenuToPng(window.get(), OutputPath("menu-scrolling.png")));

	PressKey(window.get(), B_END);
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_EQ(HighlightedMenuItem(window.get()), kItems - 1);
	PressKey(window.get(), B_ESCAPE);

	// Escape left the mark in the middle, so item 3 is far out of view when the menu opens.
	// Choosing it moves the mark there, which puts the last item just as far away for the next
	// choice.
	ASSERT_TRUE(ChooseMenuItem(field, 3));
	ASSERT_TRUE(ChooseMenuItem(field, kItems - 1));
	EXPECT_EQ(window->Codes(), (std::vector<uint32>{3, kItems - 1}));
}

TEST_F(MenuFixture, AMenuWithoutItemsDoesNotOpen)
{
	Build(new BPopUpMenu("Current"));
	// Tries the mouse first and then the keyboard, the two ways that open a filled menu in the
	// tests above.
	ClickView(field, BPoint(80, 8));
	PressKey(window.get(), B_TAB);
	PressKey(window.get(), B_SPACE);
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_FALSE(IsMenuOpen(window.get()));
	EXPECT_EQ(Label(), "Current");
}

}  // namespace
