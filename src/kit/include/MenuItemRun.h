// A run of menu items described by a table of the caller's instead of an item object each.
//
// A menu of many entries (thousands of stored modes, say) would otherwise hold an item, its
// message and its label for every entry. A menu keeps a run as the run alone: it asks the run for
// an item's label when it measures or draws that item, and makes an ordinary BMenuItem from the
// run (its label and its message) only when it is asked for that item as an object: by ItemAt,
// FindItem, RemoveItem or a choice. That item then stands for its place for as long as it is in
// the menu, so marks, enabling and pointers to it behave as for any other item.
//
// Until it has an object, an item of a run is enabled, unmarked and no separator.
#pragma once

#include <SupportDefs.h>

#include <string>

class BMessage;

class BMenuItemRun {
public:
	BMenuItemRun() = default;
	virtual ~BMenuItemRun();

	BMenuItemRun(const BMenuItemRun&) = delete;
	BMenuItemRun& operator=(const BMenuItemRun&) = delete;

	// The number of items, read once, when the run is added to a menu.
	virtual int32 CountItems() const = 0;
	// The label of item `index` (counted from 0 in the run) into `label`. What a run reports for
	// an item must not change while the run is in a menu.
	virtual void GetLabel(int32 index, std::string* label) const = 0;
	// The code of the message item `index` sends when it is chosen.
	virtual uint32 Command(int32 index) const = 0;
	// That message, made when the item gets its object; the caller takes it over. By default a
	// message with Command(index) as its code and no fields; a run whose messages carry fields
	// makes them here, with the same code.
	virtual BMessage* CreateMessage(int32 index) const;
};
