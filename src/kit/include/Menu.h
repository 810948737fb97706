// A list of items. Choosing an item marks it (in radio mode, unmarking the others) and sends a
// copy of its message to the window of the menu's field.
#pragma once

#include <View.h>

#include <memory>
#include <string>
#include <vector>

class BMenuField;
class BMenuItem;
class BMenuItemRun;

namespace kit {
class MenuEntries;
class MenuTracker;
class WindowCore;
}  // namespace kit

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
	// Adds the items of `run` (see MenuItemRun.h) at `index` on, or at the end; the menu owns
	// the run, and deletes it at once when it has no items. False, with the run not taken, for
	// a null run or an index beyond the items.
	bool AddItems(BMenuItemRun* run);
	bool AddItems(BMenuItemRun* run, int32 index);
	// Hands the item over to the caller; null when there is no item at `index`. An item of a run
	// is handed over as the object made for it (see MenuItemRun.h).
	BMenuItem* RemoveItem(int32 index);
	// Also hands the item over: the caller owns it afterwards.
	bool RemoveItem(BMenuItem* item);
	// Removes `count` items from `index` on, deleting them with `deleteItems` and otherwise
	// handing them over; false, with nothing removed, unless all of them are in the menu.
	bool RemoveItems(int32 index, int32 count, bool deleteItems = false);
	int32 CountItems() const;
	// An item of a run gets its object here, the first time it is asked for.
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

	// Draws the items that `updateRect` (in the coordinates of the whole column) touches.
	void Draw(BRect updateRect) override;

private:
	friend class BMenuItem;
	friend class BMenuField;
	friend class kit::MenuTracker;

	// An item was added, removed, marked or relabelled: tell the field that shows the menu.
	// Without `labelMayChange` the marked item, which is all the field's label depends on,
	// stayed as it was: an item that is not marked came or went, as when a menu is filled.
	void Changed(bool structural, bool labelMayChange = true);
	void ItemMarked(BMenuItem* item);
	void ItemUnmarked(BMenuItem* item);
	void ItemRelabelled();
	// An item object left the menu: it forgets the menu and its mark here, and is deleted or
	// handed over.
	void ItemRemoved(std::unique_ptr<BMenuItem> item, bool deleteItem, bool* markedRemoved);
	// The label of item `index` as it shows, whether or not it has an object.
	const char* LabelAt(int32 index) const;
	// The column's geometry, computed on demand and kept until the items change.
	void UpdateLayout() const;
	float ItemHeight() const;
	float SeparatorHeight() const;
	float ItemTop(int32 index) const;
	float ItemBottom(int32 index) const;
	// The item whose row holds `y`, clamped to the items (-1 when there are none).
	int32 IndexAt(float y) const;
	float ContentHeight() const;
	float ContentWidth() const;
	bool IsSelectable(int32 index) const;

	std::string fTitle;
	std::unique_ptr<kit::MenuEntries> fEntries;
	// Where the label of an item of a run is put while it is measured or drawn.
	mutable std::string fRunLabel;
	menu_layout fLayout = B_ITEMS_IN_COLUMN;
	bool fRadioMode = false;
	bool fLabelFromMarked = false;
	BMenuField* fField = nullptr;
	// The window that shows this menu as a context menu now, if any: a menu deleted while open
	// closes first.
	kit::WindowCore* fOpenAsPopUp = nullptr;
	int32 fHighlighted = -1;
	// In radio mode, the one marked item (or null), so that finding it does not walk a long
	// menu each time an item is added.
	BMenuItem* fRadioMarked = nullptr;
	mutable bool fLayoutValid = false;
	mutable std::vector<int32> fSeparators;
	mutable float fContentWidth = 0;
};
