// The Video Mode menu: its field, and one item per catalogue entry coded with the entry's index.
#include "WindowFixture.h"

#include "catalogue/BuiltInModes.h"

#include <Font.h>
#include <ModeFixtures.h>
#include <MenuField.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace catalogue;

namespace {

using Items = std::vector<std::pair<std::string, int64>>;

// The nine entries that start the menu, ahead of the stored modes. "Current" takes code 0 and
// preset i takes i + 1, so the separator falls at index 8 and the first stored mode gets 9. The
// separator's -1 is no menu code: MenuItems() reports it for a separator without a message.
Items head_items()
{
	Items items = {{"Current", 0}};
	for (int32 i = 0; i < kPresetCount; i++)
		items.emplace_back(preset_modes[i].name, i + 1);
	items.emplace_back("---", -1);
	return items;
}

}  // namespace

using VideoMenu = WindowFixture;

TEST_F(VideoMenu, FieldCarriesTheMenuUnderItsBoldLabel)
{
	TWindow& window = OpenWindow();
	BMenuField* field = window.video_field;
	ASSERT_NE(field, nullptr);
	EXPECT_STREQ(field->Name(), "VideoMode");
	EXPECT_STREQ(field->Label(), "Video Mode:");
	EXPECT_EQ(field->Menu(), window.video_popup);
	EXPECT_EQ(field->ResizingMode(), uint32(B_FOLLOW_LEFT | B_FOLLOW_TOP));
	EXPECT_EQ(field->Flags(), uint32(B_WILL_DRAW | B_NAVIGABLE));
	BFont font;
	field->GetFont(&font);
	EXPECT_EQ(font, *be_bold_font);
	// The divider is measured with three spaces that the label itself lacks, which keeps the menu
	// clear of the text.
	EXPECT_FLOAT_EQ(field->Divider(), be_bold_font->StringWidth("Video Mode:   "));

	BPopUpMenu* menu = window.video_popup;
	EXPECT_STREQ(menu->Title(), "Current");
	EXPECT_TRUE(menu->IsRadioMode());
	EXPECT_TRUE(menu->IsLabelFromMarked());
	EXPECT_EQ(menu->Layout(), B_ITEMS_IN_COLUMN);
	EXPECT_STREQ(field->MenuLabel(), "Current");
}

TEST_F(VideoMenu, NineEntriesEndWithTheSeparator)
{
	WriteSettings("");
	TWindow& window = OpenWindow();
	EXPECT_EQ(MenuItems(), head_items());
	EXPECT_EQ(window.video_popup->FindMarked(), window.video_popup->ItemAt(0));
	// The window has already filled its menu, so this second call must replace the items;
	// appending would leave eighteen.
	window.insert_video_modes();
	EXPECT_EQ(MenuItems(), head_items());
	EXPECT_EQ(window.last_item, window.video_popup->ItemAt(8));

	// The first start, without a file, offers the same.
	reset_catalogue();
	unlink(fSettings.c_str());
	window.insert_video_modes();
	EXPECT_EQ(MenuItems(), head_items());
}

TEST_F(VideoMenu, StoredModesFollowTheSeparatorCodedWithTheirIndex)
{
	WriteSettings(kLineA + kLineB);
	TWindow& window = OpenWindow();
	Items expected = head_items();
	expected.emplace_back("1024 x 768 ~ 75Hz", 9);
	expected.emplace_back("640 x 480 ~ 75Hz", 10);
	EXPECT_EQ(MenuItems(), expected);
	window.insert_video_modes();
	EXPECT_EQ(window.last_item, window.video_popup->ItemAt(10));
}

TEST_F(VideoMenu, RebuildMarksCurrentAgainAndLeavesNoGapAfterADelete)
{
	WriteSettings(kLineA + kLineB + kLineC);
	TWindow& window = OpenWindow();
	// Mark the entry that is about to go, so that the check below shows the mark returning to
	// "Current" and not staying at index 10.
	window.video_popup->ItemAt(10)->SetMarked(true);

	window.selected_mode = 10;
	// A null mode deletes the one at selected_mode, here the mode of kLineB. The next one moves up
	// with its code: 1600 x 1200 goes from 11 to 10.
	ASSERT_TRUE(window.save_modes(nullptr));
	Items expected = head_items();
	expected.emplace_back("1024 x 768 ~ 75Hz", 9);
	expected.emplace_back("1600 x 1200 ~ 56Hz", 10);
	EXPECT_EQ(MenuItems(), expected);
	EXPECT_EQ(window.video_popup->FindMarked(), window.video_popup->ItemAt(0));
	EXPECT_STREQ(window.video_field->MenuLabel(), "Current");
}
