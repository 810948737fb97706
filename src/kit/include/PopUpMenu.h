#pragma once

#include <Menu.h>

class BPopUpMenu : public BMenu {
public:
	// A pop-up menu starts in radio mode with its label taken from the marked item.
	explicit BPopUpMenu(const char* title, bool radioMode = true, bool labelFromMarked = true,
		menu_layout layout = B_ITEMS_IN_COLUMN);
	~BPopUpMenu() override;
};
