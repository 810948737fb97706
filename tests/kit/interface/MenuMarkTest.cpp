// Which item of a menu is marked, as FindMarked reports it, through every way the marks change:
// in radio mode one mark at most, moving as items are marked, unmarked, added and removed; out
// of it any number, the first one found; and the switch between the two.
#include <MenuItem.h>
#include <PopUpMenu.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

BMenuItem* add(BMenu& menu, bool marked = false)
{
	auto* item = new BMenuItem("mode", new BMessage(static_cast<uint32>(menu.CountItems())));
	item->SetMarked(marked);
	menu.AddItem(item);
	return item;
}

TEST(MenuMarks, RadioModeKeepsOneMarkWhereverItMoves)
{
	BPopUpMenu menu("Current");
	ASSERT_TRUE(menu.IsRadioMode());
	EXPECT_EQ(menu.FindMarked(), nullptr);
	BMenuItem* a = add(menu, true);
	BMenuItem* b = add(menu, true);
	BMenuItem* c = add(menu);
	EXPECT_EQ(menu.FindMarked(), b) << "an item added marked takes the mark";
	EXPECT_FALSE(a->IsMarked());

	c->SetMarked(true);
	EXPECT_EQ(menu.FindMarked(), c);
	EXPECT_FALSE(b->IsMarked());
	c->SetMarked(false);
	EXPECT_EQ(menu.FindMarked(), nullptr);

	a->SetMarked(true);
	std::unique_ptr<BMenuItem> removed(menu.RemoveItem(static_cast<int32>(0)));
	EXPECT_EQ(removed.get(), a);
	EXPECT_EQ(menu.FindMarked(), nullptr) << "the mark leaves with its item";
	b->SetMarked(true);
	EXPECT_EQ(menu.FindMarked(), b);
	removed->SetMarked(false);
	EXPECT_EQ(menu.FindMarked(), b) << "an item no longer in the menu changes nothing";
}

TEST(MenuMarks, OutOfRadioModeAnyNumberAndTheSwitchKeepsTheFirst)
{
	BPopUpMenu menu("Current", false);
	BMenuItem* a = add(menu);
	BMenuItem* b = add(menu, true);
	BMenuItem* c = add(menu, true);
	EXPECT_EQ(menu.FindMarked(), b);
	EXPECT_TRUE(c->IsMarked());

	menu.SetRadioMode(true);
	EXPECT_EQ(menu.FindMarked(), b);
	EXPECT_FALSE(c->IsMarked());
	a->SetMarked(true);
	EXPECT_EQ(menu.FindMarked(), a);
	EXPECT_FALSE(b->IsMarked());

	menu.SetRadioMode(false);
	c->SetMarked(true);
	EXPECT_EQ(menu.FindMarked(), a);
	a->SetMarked(false);
	EXPECT_EQ(menu.FindMarked(), c);
}

}  // namespace
