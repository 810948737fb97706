// Runs of menu items (BMenuItemRun): items described by a table instead of an object each. They
// show, measure, walk and choose as ordinary items do; an item gets its object only when one is
// asked for, keeps it, and keeps its place through every addition and removal around it.
#include "TestWindow.h"

#include <MenuField.h>
#include <MenuItem.h>
#include <MenuItemRun.h>
#include <PopUpMenu.h>

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kit::testing;

std::string ModeLabel(int32 code)
{
	char label[40];
	std::snprintf(label, sizeof label, "%d x %d ~ 60Hz", 640 + code, 480 + code);
	return label;
}

// Items labelled and coded like the video mode menu's, from code `first` on; counts the
// messages it makes, which is how often one of its items got an object.
class ModeRun : public BMenuItemRun {
public:
	ModeRun(int32 first, int32 count, int* made = nullptr)
		: fFirst(first),
		  fCount(count),
		  fMade(made)
	{
	}

	int32 CountItems() const override { return fCount; }
	void GetLabel(int32 index, std::string* label) const override
	{
		*label = ModeLabel(fFirst + index);
	}
	uint32 Command(int32 index) const override { return static_cast<uint32>(fFirst + index); }
	BMessage* CreateMessage(int32 index) const override
	{
		if (fMade != nullptr)
			(*fMade)++;
		return BMenuItemRun::CreateMessage(index);
	}

private:
	int32 fFirst;
	int32 fCount;
	int* fMade;
};

// The video mode menu's shape: "Current", presets, a separator at 8, then `stored` entries,
// as ordinary items or as one run.
BPopUpMenu* ModeMenu(int32 stored, bool asRun, int* made = nullptr)
{
	auto* menu = new BPopUpMenu("Current");
	for (int32 i = 0; i < 8; i++)
		menu->AddItem(new BMenuItem(ModeLabel(i).c_str(), new BMessage(static_cast<uint32>(i))));
	menu->AddItem(new BSeparatorItem);
	if (asRun) {
		menu->AddItems(new ModeRun(9, stored, made));
	} else {
		for (int32 i = 9; i < 9 + stored; i++) {
			menu->AddItem(new BMenuItem(ModeLabel(i).c_str(),
				new BMessage(static_cast<uint32>(i))));
		}
	}
	menu->ItemAt(0)->SetMarked(true);
	return menu;
}

// A shown window with a menu field.
struct RunWindow {
	void Build(BPopUpMenu* popUp)
	{
		menu = popUp;
		field = new BMenuField(BRect(10, 10, 250, 0), "VideoMode", "Video Mode:", menu);
		field->SetDivider(70);
		window->AddChild(field);
		window.Show();
	}

	// The open menu's image, as its pop-up shows it.
	std::vector<unsigned char> OpenMenuPixels()
	{
		EXPECT_TRUE(WaitIdle(window.get()));
		window->Lock();
		std::vector<unsigned char> pixels;
		if (kit::MenuTracker* tracker = window->Internals().OpenMenuTracker()) {
			cairo_surface_t* image = tracker->RenderImage();
			cairo_surface_flush(image);
			const unsigned char* data = cairo_image_surface_get_data(image);
			pixels.assign(data,
				data
					+ static_cast<size_t>(cairo_image_surface_get_stride(image))
						* static_cast<size_t>(cairo_image_surface_get_height(image)));
			cairo_surface_destroy(image);
		}
		window->Unlock();
		return pixels;
	}

	WindowHolder<> window{BRect(100, 100, 399, 299)};
	BPopUpMenu* menu = nullptr;
	BMenuField* field = nullptr;
};

struct RunFixture : ::testing::Test, RunWindow {};

// The same menu with its stored entries as objects and as a run: the same pop-up, pixel for
// pixel, scrolled or not, and the same answers about its items.
TEST(MenuRunLooks, TheSameAsItemObjects)
{
	for (const int32 stored : {3, 20000}) {
		std::vector<std::vector<unsigned char>> shown;
		std::vector<BRect> frames;
		for (const bool asRun : {false, true}) {
			RunWindow fixture;
			fixture.Build(ModeMenu(stored, asRun));
			fixture.window->Lock();
			fixture.menu->ItemAt(9 + stored / 2)->SetMarked(true);
			fixture.window->Unlock();
			ASSERT_TRUE(OpenMenu(fixture.field));
			PressKey(fixture.window.get(), B_DOWN_ARROW);
			shown.push_back(fixture.OpenMenuPixels());
			frames.push_back(OpenMenuFrame(fixture.window.get()));
			if (asRun) {
				EXPECT_TRUE(RenderMenuToPng(fixture.window.get(),
					OutputPath("menu-run-" + std::to_string(stored) + ".png")));
			}
			PressKey(fixture.window.get(), B_ESCAPE);
			ASSERT_TRUE(WaitIdle(fixture.window.get()));
		}
		EXPECT_EQ(frames[0], frames[1]) << stored;
		EXPECT_FALSE(shown[0].empty());
		EXPECT_TRUE(shown[0] == shown[1]) << stored << " stored entries drawn differently";
	}
}

TEST_F(RunFixture, ItemsGetAnObjectOnlyWhenAskedAndKeepIt)
{
	int made = 0;
	Build(ModeMenu(100000, true, &made));
	ASSERT_TRUE(OpenMenu(field));
	PressKey(window.get(), B_END);
	PressKey(window.get(), B_PAGE_UP);
	PressKey(window.get(), B_ESCAPE);
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_EQ(made, 0) << "opened, measured, drawn and walked without an object";

	window->Lock();
	EXPECT_EQ(menu->CountItems(), 100009);
	BMenuItem* item = menu->ItemAt(50000);
	ASSERT_NE(item, nullptr);
	EXPECT_STREQ(item->Label(), ModeLabel(50000).c_str());
	EXPECT_EQ(item->Command(), 50000u);
	EXPECT_EQ(item->Menu(), menu);
	EXPECT_EQ(menu->ItemAt(50000), item);
	EXPECT_EQ(menu->FindItem(50000u), item);
	EXPECT_EQ(menu->FindItem(ModeLabel(50000).c_str()), item);
	EXPECT_EQ(menu->IndexOf(item), 50000);
	EXPECT_EQ(menu->FindItem(100009u), nullptr);
	EXPECT_EQ(menu->FindItem(8u), nullptr) << "the separator sends nothing";
	EXPECT_EQ(made, 1);
	EXPECT_EQ(menu->ItemAt(menu->CountItems()), nullptr);

	// An object stands for its place: disabled, it cannot be chosen; relabelled, it shows its
	// new label and the menu widens for it.
	item->SetEnabled(false);
	item->SetLabel("a label far longer than any mode's name");
	window->Unlock();
	ASSERT_TRUE(OpenMenu(field));
	const BRect frame = OpenMenuFrame(window.get());
	window->Lock();
	EXPECT_GE(frame.Width() + 1, menu->StringWidth("a label far longer than any mode's name"));
	window->Unlock();
	PressKey(window.get(), B_ESCAPE);
	ChooseMenuItem(field, 50000);
	EXPECT_TRUE(IsMenuOpen(window.get()));
	PressKey(window.get(), B_ESCAPE);
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_TRUE(window->Codes().empty());
}

TEST_F(RunFixture, ChoosingAnItemOfTheRunMarksItAndSendsItsCode)
{
	Build(ModeMenu(100000, true));
	ASSERT_TRUE(ChooseMenuItem(field, 10));
	ASSERT_TRUE(ChooseMenuItem(field, 100008));
	window->Lock();
	EXPECT_EQ(menu->FindMarked(), menu->ItemAt(100008));
	EXPECT_FALSE(menu->ItemAt(10)->IsMarked()) << "radio mode keeps one mark";
	EXPECT_FALSE(menu->ItemAt(0)->IsMarked());
	EXPECT_STREQ(field->MenuLabel(), ModeLabel(100008).c_str());
	window->Unlock();

	// Walked into from the ordinary items, across the separator, and chosen by the keyboard.
	ASSERT_TRUE(OpenMenu(field));
	PressKey(window.get(), B_HOME);
	for (int i = 0; i < 9; i++)
		PressKey(window.get(), B_DOWN_ARROW);
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_EQ(HighlightedMenuItem(window.get()), 10);
	PressKey(window.get(), B_ENTER);
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_EQ(window->Codes(), (std::vector<uint32>{10, 100008, 10}));
}

TEST_F(RunFixture, RemovingRunItemsHandsTheirObjectsOverAndEmptiesAtOnce)
{
	int made = 0;
	Build(ModeMenu(10, true, &made));
	window->Lock();
	BMenuItem* kept = menu->ItemAt(15);
	kept->SetMarked(true);
	std::unique_ptr<BMenuItem> removed(menu->RemoveItem(12));
	ASSERT_NE(removed, nullptr);
	EXPECT_EQ(removed->Command(), 12u);
	EXPECT_EQ(removed->Menu(), nullptr);
	EXPECT_EQ(menu->CountItems(), 18);
	EXPECT_EQ(menu->ItemAt(12)->Command(), 13u) << "the later items move up";
	EXPECT_EQ(menu->IndexOf(kept), 14);
	EXPECT_EQ(menu->FindMarked(), kept);

	EXPECT_TRUE(menu->RemoveItems(14, 2));
	EXPECT_EQ(kept->Menu(), nullptr);
	EXPECT_EQ(menu->FindMarked(), nullptr) << "the mark left with its item";
	delete kept;
	EXPECT_EQ(menu->ItemAt(14)->Command(), 17u);

	EXPECT_TRUE(menu->RemoveItems(0, menu->CountItems(), true));
	EXPECT_EQ(menu->CountItems(), 0);
	EXPECT_FALSE(menu->AddItems(nullptr));
	const auto beyond = std::make_unique<ModeRun>(0, 1);
	EXPECT_FALSE(menu->AddItems(beyond.get(), 1)) << "beyond the items, and not taken";
	EXPECT_TRUE(menu->AddItems(new ModeRun(0, 0)));
	EXPECT_EQ(menu->CountItems(), 0);
	window->Unlock();
	EXPECT_STREQ(field->MenuLabel(), "Current");
}

// Ordinary items and runs added and removed anywhere, pieces of runs among them, against a
// plain list of what each place should hold.
TEST(MenuRunPlaces, FollowEveryAdditionAndRemoval)
{
	BPopUpMenu menu("Places", false);
	std::vector<uint32> expected;
	std::vector<BMenuItem*> objects;
	std::mt19937 random(20261225);
	uint32 nextCode = 0;
	const auto check = [&](int round) {
		ASSERT_EQ(menu.CountItems(), static_cast<int32>(expected.size())) << round;
		for (size_t i = 0; i < expected.size(); i++) {
			const int32 index = static_cast<int32>(i);
			BMenuItem* item = menu.ItemAt(index);
			ASSERT_EQ(item->Command(), expected[i]) << round << " at " << i;
			ASSERT_STREQ(item->Label(), ModeLabel(static_cast<int32>(expected[i])).c_str());
			ASSERT_EQ(menu.IndexOf(item), index);
		}
	};
	for (int round = 0; round < 400; round++) {
		const auto count = static_cast<int32>(expected.size());
		const int32 at = static_cast<int32>(random() % (expected.size() + 1));
		switch (random() % 5) {
			case 0: {
				const uint32 code = nextCode++;
				menu.AddItem(new BMenuItem(ModeLabel(static_cast<int32>(code)).c_str(),
								 new BMessage(code)),
					at);
				expected.insert(expected.begin() + at, code);
				break;
			}
			case 1:
			case 2: {
				const auto length = static_cast<int32>(1 + random() % 20);
				ASSERT_TRUE(menu.AddItems(new ModeRun(static_cast<int32>(nextCode), length), at));
				for (int32 i = 0; i < length; i++)
					expected.insert(expected.begin() + at + i, nextCode + static_cast<uint32>(i));
				nextCode += static_cast<uint32>(length);
				break;
			}
			case 3: {
				if (count == 0)
					break;
				const int32 from = static_cast<int32>(random() % static_cast<uint32>(count));
				const int32 length = std::min(count - from, static_cast<int32>(1 + random() % 8));
				ASSERT_TRUE(menu.RemoveItems(from, length, true));
				expected.erase(expected.begin() + from, expected.begin() + from + length);
				break;
			}
			case 4: {
				if (count == 0)
					break;
				const int32 from = static_cast<int32>(random() % static_cast<uint32>(count));
				BMenuItem* item = menu.ItemAt(from);
				if (random() % 2 == 0) {
					std::unique_ptr<BMenuItem> removed(menu.RemoveItem(from));
					ASSERT_EQ(removed.get(), item);
					expected.erase(expected.begin() + from);
				} else {
					item->SetMarked(true);
				}
				break;
			}
		}
		// Looking at every place makes an object for each: check only now and then, so that
		// most rounds work on runs that have none.
		if (round % 50 == 49)
			check(round);
	}
	check(400);
}

}  // namespace
