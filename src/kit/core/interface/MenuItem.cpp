/*
 * Holds an item's label, message and state, and tells the menu it belongs to, if there is one, of
 * changes. A label that fits fShortLabel is stored there and a longer one in a heap block;
 * fLabelIsLong says which is in use and whether the destructor has a block to free.
 */
#include <MenuItem.h>

#include <Menu.h>

#include <cstring>
#include <utility>

BMenuItem::BMenuItem(const char* label, BMessage* message, char, uint32)
	: fHasMessage(message != nullptr)
{
	if (message != nullptr) {
		// The item takes the message over: its content is moved and the object deleted, so the
		// caller must not use the pointer again.
		fMessage = std::move(*message);
		delete message;
	}
	StoreLabel(label != nullptr ? label : "");
}

BMenuItem::~BMenuItem()
{
	if (fLabelIsLong)
		delete[] fLongLabel;
}

void BMenuItem::SetLabel(const char* label)
{
	if (label == nullptr)
		label = "";
	if (std::strcmp(label, Label()) == 0)
		return;
	StoreLabel(label);
	fLabelWidth = -1;
	if (fMenu != nullptr)
		fMenu->ItemRelabelled();
}

void BMenuItem::StoreLabel(const char* label)
{
	// `label` may be a part of the label it replaces: the old block goes last.
	char* old = fLabelIsLong ? fLongLabel : nullptr;
	const size_t size = std::strlen(label) + 1;
	if (size <= sizeof(fShortLabel)) {
		// memmove, since `label` may point into fShortLabel itself.
		std::memmove(fShortLabel, label, size);
		fLabelIsLong = false;
	} else {
		char* copy = new char[size];
		std::memcpy(copy, label, size);
		fLongLabel = copy;
		fLabelIsLong = true;
	}
	delete[] old;
}

void BMenuItem::SetMarked(bool marked)
{
	if (marked == fMarked)
		return;
	fMarked = marked;
	if (fMenu == nullptr)
		return;
	if (marked)
		fMenu->ItemMarked(this);
	else
		fMenu->ItemUnmarked(this);
	fMenu->Changed(false);
}

void BMenuItem::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	if (fMenu != nullptr)
		fMenu->Changed(false);
}

uint32 BMenuItem::Command() const
{
	return fHasMessage ? fMessage.what : 0;
}

float BMenuItem::LabelWidth() const
{
	// Negative means not measured since the label last changed.
	if (fLabelWidth < 0)
		fLabelWidth = fMenu != nullptr ? fMenu->StringWidth(Label()) : 0;
	return fLabelWidth;
}

BSeparatorItem::BSeparatorItem()
	: BMenuItem("", nullptr)
{
	SetEnabled(false);
}

BSeparatorItem::~BSeparatorItem() = default;
