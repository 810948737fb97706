/*
 * Changes a menu item's state and tells the menu holding it, if there is one. Each setter returns
 * early on an unchanged value, so the menu hears only of real changes: Changed(true) for a label,
 * Changed(false) for a mark or enabled state.
 */
#include <MenuItem.h>

#include <Menu.h>

BMenuItem::BMenuItem(const char* label, BMessage* message, char, uint32)
	: fLabel(label != nullptr ? label : ""),
	  fMessage(message)
{
}

BMenuItem::~BMenuItem() = default;

void BMenuItem::SetLabel(const char* label)
{
	std::string text = label != nullptr ? label : "";
	if (text == fLabel)
		return;
	fLabel = std::move(text);
	// A negative width means not measured, so the next LabelWidth call measures the new text.
	fLabelWidth = -1;
	if (fMenu != nullptr)
		fMenu->Changed(true);
}

void BMenuItem::SetMarked(bool marked)
{
	if (marked == fMarked)
		return;
	// Set before the menu is told, so a nested call with the same value returns at once.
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
	return fMessage != nullptr ? fMessage->what : 0;
}

float BMenuItem::LabelWidth() const
{
	if (fLabelWidth < 0)
		fLabelWidth = fMenu != nullptr ? fMenu->StringWidth(fLabel.c_str()) : 0;
	return fLabelWidth;
}

BSeparatorItem::BSeparatorItem() : BMenuItem("", nullptr)
{
	SetEnabled(false);
}

BSeparatorItem::~BSeparatorItem() = default;
