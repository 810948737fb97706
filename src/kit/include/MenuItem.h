#pragma once

#include <Message.h>

#include <memory>

class BMenu;

class BMenuItem {
public:
	// The item takes `message` over: it keeps the message's contents in itself and deletes it.
	BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
	virtual ~BMenuItem();

	BMenuItem(const BMenuItem&) = delete;
	BMenuItem& operator=(const BMenuItem&) = delete;

	void SetLabel(const char* label);
	const char* Label() const { return fLongLabel != nullptr ? fLongLabel.get() : fShortLabel; }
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

	// A menu of every stored mode holds an item for each, so the item keeps what it needs in
	// itself: the label when it is short, as the labels of long menus are (a heap block for
	// each was a good part of what refilling such a menu cost), else in fLongLabel; and the
	// message, whose own heap block was a fifth of the memory a stored mode took.
	char fShortLabel[24] = {};
	std::unique_ptr<char[]> fLongLabel;
	mutable BMessage fMessage;
	BMenu* fMenu = nullptr;
	bool fHasMessage = false;
	bool fMarked = false;
	bool fEnabled = true;
	mutable float fLabelWidth = -1;
};

// A line between items; it cannot be chosen and sends nothing.
class BSeparatorItem : public BMenuItem {
public:
	BSeparatorItem();
	~BSeparatorItem() override;

	bool IsSeparator() const override { return true; }
};
