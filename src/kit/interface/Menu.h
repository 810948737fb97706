// A list of items. Choosing an item marks it (in radio mode, unmarking the others) and sends a
// copy of its message to the window of the menu's field.
#pragma once

#include <View.h>

#include <memory>
#include <string>
#include <vector>

class BMenuItem;

enum menu_layout {
	B_ITEMS_IN_ROW = 0,
	B_ITEMS_IN_COLUMN,
	B_ITEMS_IN_MATRIX,
};

class BMenu : public BView {
public:
	explicit BMenu(const char* title, menu_layout layout = B_ITEMS_IN_COLUMN);
	~BMenu() override;

	// The menu owns its items.
	bool AddItem(BMenuItem* item);
	bool AddItem(BMenuItem* item, int32 index);
	bool AddSeparatorItem();
	// Hands the item over to the caller; null when there is no item at `index`.
	BMenuItem* RemoveItem(int32 index);
	bool RemoveItem(BMenuItem* item);
	int32 CountItems() const;
	BMenuItem* ItemAt(int32 index) const;
	int32 IndexOf(const BMenuItem* item) const;
	// The first item whose message has `command` as its code, or null.
	BMenuItem* FindItem(uint32 command) const;
	BMenuItem* FindItem(const char* label) const;
	BMenuItem* FindMarked() const;

	void SetRadioMode(bool on);
	bool IsRadioMode() const { return fRadioMode; }
	void SetLabelFromMarked(bool on);
	bool IsLabelFromMarked() const { return fLabelFromMarked; }
	menu_layout Layout() const { return fLayout; }
	const char* Title() const { return fTitle.c_str(); }

	void Draw(BRect updateRect) override;

private:
	friend class BMenuItem;

	std::string fTitle;
	std::vector<std::unique_ptr<BMenuItem>> fItems;
	menu_layout fLayout = B_ITEMS_IN_COLUMN;
	bool fRadioMode = false;
	bool fLabelFromMarked = false;
};
