/*
 * Sets a menu's radio and label modes at construction, and has the window of the given view open
 * it as a pop-up; a view outside a window opens nothing.
 */
#include <PopUpMenu.h>

#include "WindowCore.h"

#include <Window.h>

BPopUpMenu::BPopUpMenu(const char* title, bool radioMode, bool labelFromMarked, menu_layout layout)
	: BMenu(title, layout)
{
	SetRadioMode(radioMode);
	SetLabelFromMarked(labelFromMarked);
}

BPopUpMenu::~BPopUpMenu() = default;

void BPopUpMenu::Go(BView* view, BPoint screenWhere, bool byKeyboard)
{
	if (view == nullptr || view->Window() == nullptr)
		return;
	view->Window()->Internals().OpenPopUp(this, screenWhere, byKeyboard);
}
