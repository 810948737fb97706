#pragma once

#include <Message.h>

class BMenu;

class BMenuItem {
public:
	// The item takes `message` over: it keeps the message's contents in itself and deletes it.
	BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
	virtual ~BMenuItem();

	BMenuItem(const BMenuItem&) = delete;
	BMenuItem& operator=(const BMenuItem&) = delete;

	void SetLabel(const char* label);
	const char* Label() const { return fLabelIsLong ? fLongLabel : fShortLabel; }
	virtual void SetMarked(bool marked);
	bool IsMarked() const { return fMarked; }
	void SetEnabled(bool enabled);
	bool IsEnabled() const { return fEnabled; }
	BMessage* Message() const { return fHasMessage ? &fMessage : nullptr; }
	uint32 Command() const;
	BMenu* Menu() const { return fMenu; }
	virtual bool IsSeparator() const { return false; }

private:
	friend class BMenu;

	// Width of the label in the menu's font, measured once.
	float LabelWidth() const;
	void StoreLabel(const char* label);

	// The item keeps what it needs in itself, so that an item is one heap block: the message,
	// and the label when it is short, as most labels are. A longer label has a heap block of its
	// own, named in the place of the short one. (A menu of thousands of entries does better with
	// a run of items, MenuItemRun.h, which takes no item object for each.)
	mutable BMessage fMessage;
	BMenu* fMenu = nullptr;
	union {
		char fShortLabel[24] = {};
		char* fLongLabel;
	};
	mutable float fLabelWidth = -1;
	bool fHasMessage = false;
	bool fLabelIsLong = false;
	bool fMarked = false;
	bool fEnabled = true;
};

// A line between items; it cannot be chosen and sends nothing.
class BSeparatorItem : public BMenuItem {
public:
	BSeparatorItem();
	~BSeparatorItem() override;

	bool IsSeparator() const override { return true; }
};
