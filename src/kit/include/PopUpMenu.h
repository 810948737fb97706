#pragma once

#include <Menu.h>

class BPopUpMenu : public BMenu {
public:
	// A pop-up menu starts in radio mode with its label taken from the marked item.
	explicit BPopUpMenu(const char* title, bool radioMode = true, bool labelFromMarked = true,
		menu_layout layout = B_ITEMS_IN_COLUMN);
	~BPopUpMenu() override;

	// Opens the menu as a context menu of `view`'s window, its top-left corner at `screenWhere`
	// (or above or left of it where the screen ends), and returns at once. It is followed like a
	// menu field's menu: the chosen item's message goes to that window, a click outside or
	// Escape closes it. `byKeyboard` highlights the first item, as a menu opened by a key does.
	// Call it on the window's thread with the window locked; the menu must stay alive while it
	// is open (deleting it closes it).
	void Go(BView* view, BPoint screenWhere, bool byKeyboard = false);
};
