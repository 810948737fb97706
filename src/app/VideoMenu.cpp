// The Video Mode menu: one item per catalogue entry, whose message code is the entry's index.
#include "app/TWindow.h"

#include "catalogue/BuiltInModes.h"
#include "catalogue/VideoMode.h"

#include <Font.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>

#include <cstring>

namespace {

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

	for (int32 i = 0; i < video_modes; i++) {
		BMenuItem* item;
		if (i == catalogue::kSeparatorEntry) {
			item = new BSeparatorItem();
		} else {
			// A name fills its field when it has no NUL; a copy on the stack ends it either way
			// without a heap allocation per entry of a long list.
			char label[sizeof(timings[i].name) + 1] = {};
			std::memcpy(label, timings[i].name, sizeof(timings[i].name));
			item = new BMenuItem(label, new BMessage(uint32(i)));
		}
		last_item = item;
		if (i == 0)
			item->SetMarked(true);
		video_popup->AddItem(item);
	}

	// The field now shows "Current": the button acts on it too, so that Delete never removes a
	// stored mode that is no longer shown. A caller that marks another entry selects it.
	selected_mode = 0;
	if (save_button != nullptr)
		set_label(true);
}
