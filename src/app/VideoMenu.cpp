// The Video Mode menu: one item per catalogue entry, whose message code is the entry's index.
#include "app/TWindow.h"

#include "catalogue/BuiltInModes.h"
#include "catalogue/VideoMode.h"

#include <Font.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <MenuItemRun.h>
#include <Message.h>
#include <PopUpMenu.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The stored modes, entries 9 onward, as one run of the menu: item i shows the name of entry
// 9 + i and sends that index. The menu keeps no object per stored mode, so a list of a million
// takes no more than its catalogue records. The run reads the catalogue it was made over: the
// menu is emptied before every rebuild replaces it.
class StoredModeItems : public BMenuItemRun {
public:
	int32 CountItems() const override { return video_modes - catalogue::kHeadEntries; }

	void GetLabel(int32 index, std::string* label) const override
	{
		// A name fills its field when it has no NUL.
		const video_mode& mode = timings[catalogue::kHeadEntries + index];
		label->assign(mode.name, strnlen(mode.name, sizeof(mode.name)));
	}

	uint32 Command(int32 index) const override { return uint32(catalogue::kHeadEntries + index); }
};

}  // namespace

void TWindow::add_video_popup()
{
	video_popup = new BPopUpMenu("Current", true, true, B_ITEMS_IN_COLUMN);
	video_field = new BMenuField(BRect(0, 0, 200, 10), "VideoMode", "Video Mode:", video_popup,
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	video_field->SetFont(be_bold_font, B_FONT_ALL);
	video_field->SetDivider(be_bold_font->StringWidth("Video Mode:   "));
	insert_video_modes();
}

void TWindow::insert_video_modes()
{
	video_popup->RemoveItems(0, video_popup->CountItems(), true);

	load_modes();

	const int32 head = std::min(video_modes, catalogue::kHeadEntries);
	for (int32 i = 0; i < head; i++) {
		BMenuItem* item;
		if (i == catalogue::kSeparatorEntry) {
			item = new BSeparatorItem();
		} else {
			// A name fills its field when it has no NUL; the copy ends it either way.
			char label[sizeof(timings[i].name) + 1] = {};
			std::memcpy(label, timings[i].name, sizeof(timings[i].name));
			item = new BMenuItem(label, new BMessage(uint32(i)));
		}
		last_item = item;
		if (i == 0)
			item->SetMarked(true);
		video_popup->AddItem(item);
	}
	if (video_modes > catalogue::kHeadEntries) {
		video_popup->AddItems(new StoredModeItems());
		last_item = video_popup->ItemAt(video_modes - 1);
	}

	// The field now shows "Current": the button acts on it too, so that Delete never removes a
	// stored mode that is no longer shown. A caller that marks another entry selects it.
	selected_mode = 0;
	if (save_button != nullptr)
		set_label(true);
}
