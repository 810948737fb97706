// A main window on the headless display, built (and so its menu filled) from the file as the
// test has left it; locked by the test, which plays the window's thread.
#pragma once

#include "CatalogueFixture.h"

#include "app/TWindow.h"

#include <BeepCounter.h>
#include <Menu.h>
#include <MenuItem.h>
#include <PopUpMenu.h>

class WindowFixture : public CatalogueFixture {
protected:
	void TearDown() override
	{
		if (fWindow != nullptr)
			fWindow->Quit();
		CatalogueFixture::TearDown();
	}

	TWindow& OpenWindow()
	{
		fWindow = new TWindow(_window_size);
		fWindow->Lock();
		return *fWindow;
	}

	// The menu as label and code per item; a separator shows as "---" with no code.
	std::vector<std::pair<std::string, int64>> MenuItems() const
	{
		std::vector<std::pair<std::string, int64>> items;
		BMenu* menu = fWindow->video_popup;
		for (int32 i = 0; i < menu->CountItems(); i++) {
			const BMenuItem* item = menu->ItemAt(i);
			if (item->IsSeparator())
				items.emplace_back("---",
					item->Message() == nullptr ? int64(-1) : int64(item->Command()));
			else
				items.emplace_back(item->Label(), item->Command());
		}
		return items;
	}

	TWindow* fWindow = nullptr;
};
