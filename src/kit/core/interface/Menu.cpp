#include <Menu.h>

#include "WindowCore.h"

#include "Look.h"
#include "Painter.h"

#include <MenuField.h>
#include <MenuItem.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Room left of a label for the mark, and right of it.
constexpr float kLabelLeft = 20;
constexpr float kLabelRight = 12;
constexpr float kItemPadding = 3;
constexpr float kSeparatorHeight = 9;

}  // namespace

BMenu::BMenu(const char* title, menu_layout layout)
	: BView(BRect(0, 0, 0, 0), title, B_FOLLOW_NONE, B_WILL_DRAW),
	  fTitle(title != nullptr ? title : ""),
	  fLayout(layout)
{
}

BMenu::~BMenu()
{
	if (fOpenAsPopUp != nullptr)
		fOpenAsPopUp->CloseMenu();
}

bool BMenu::AddItem(BMenuItem* item)
{
	return AddItem(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index)
{
	if (item == nullptr || item->fMenu != nullptr || index < 0 || index > CountItems())
		return false;
	fItems.emplace(fItems.begin() + index, item);
	item->fMenu = this;
	item->fLabelWidth = -1;
	if (index <= fHighlighted)
		fHighlighted++;
	if (item->IsMarked())
		ItemMarked(item);
	Changed(true, item->IsMarked());
	return true;
}

bool BMenu::AddSeparatorItem()
{
	return AddItem(new BSeparatorItem);
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	BMenuItem* item = fItems[index].release();
	fItems.erase(fItems.begin() + index);
	item->fMenu = nullptr;
	if (item == fRadioMarked)
		fRadioMarked = nullptr;
	if (fHighlighted == index)
		fHighlighted = -1;
	else if (fHighlighted > index)
		fHighlighted--;
	Changed(true, item->IsMarked());
	return item;
}

bool BMenu::RemoveItem(BMenuItem* item)
{
	const int32 index = IndexOf(item);
	if (index < 0)
		return false;
	RemoveItem(index);
	return true;
}

bool BMenu::RemoveItems(int32 index, int32 count, bool deleteItems)
{
	if (index < 0 || count < 0 || index > CountItems() - count)
		return false;
	if (count == 0)
		return true;
	const auto first = fItems.begin() + index;
	const auto last = first + count;
	bool markedRemoved = false;
	for (auto item = first; item != last; ++item) {
		markedRemoved |= (*item)->IsMarked();
		(*item)->fMenu = nullptr;
		if (item->get() == fRadioMarked)
			fRadioMarked = nullptr;
		if (!deleteItems)
			item->release();
	}
	if (fHighlighted >= index + count)
		fHighlighted -= count;
	else if (fHighlighted >= index)
		fHighlighted = -1;
	// One change for the lot: the field measures its label and an open menu closes once, not
	// once for every item of a long menu.
	fItems.erase(first, last);
	Changed(true, markedRemoved);
	return true;
}

int32 BMenu::CountItems() const
{
	return static_cast<int32>(fItems.size());
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	return fItems[index].get();
}

int32 BMenu::IndexOf(const BMenuItem* item) const
{
	if (item == nullptr || item->fMenu != this)
		return -1;
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[i].get() == item)
			return i;
	}
	return -1;
}

BMenuItem* BMenu::FindItem(uint32 command) const
{
	for (const auto& item : fItems) {
		if (item->Message() != nullptr && item->Message()->what == command)
			return item.get();
	}
	return nullptr;
}

BMenuItem* BMenu::FindItem(const char* label) const
{
	if (label == nullptr)
		return nullptr;
	for (const auto& item : fItems) {
		if (std::strcmp(item->Label(), label) == 0)
			return item.get();
	}
	return nullptr;
}

BMenuItem* BMenu::FindMarked() const
{
	if (fRadioMode)
		return fRadioMarked;
	for (const auto& item : fItems) {
		if (item->IsMarked())
			return item.get();
	}
	return nullptr;
}

void BMenu::SetRadioMode(bool on)
{
	if (on == fRadioMode)
		return;
	fRadioMode = on;
	fRadioMarked = nullptr;
	if (on) {
		auto marked = std::find_if(fItems.begin(), fItems.end(),
			[](const auto& item) { return item->IsMarked(); });
		if (marked != fItems.end()) {
			// The first marked item stays marked, as radio mode allows only one.
			for (const auto& other : fItems) {
				if (other != *marked)
					other->fMarked = false;
			}
			fRadioMarked = marked->get();
		}
	}
	Changed(false);
}

void BMenu::SetLabelFromMarked(bool on)
{
	if (on == fLabelFromMarked)
		return;
	fLabelFromMarked = on;
	Changed(false);
}

void BMenu::ItemMarked(BMenuItem* item)
{
	if (!fRadioMode)
		return;
	if (fRadioMarked != nullptr && fRadioMarked != item)
		fRadioMarked->fMarked = false;
	fRadioMarked = item;
}

void BMenu::ItemUnmarked(BMenuItem* item)
{
	if (item == fRadioMarked)
		fRadioMarked = nullptr;
}

void BMenu::Changed(bool structural, bool labelMayChange)
{
	if (structural)
		fLayoutValid = false;
	if (fField != nullptr)
		fField->MenuChanged(structural, labelMayChange);
}

float BMenu::ItemHeight() const
{
	return kit::look::LineHeight(CurrentFont()) + kItemPadding;
}

float BMenu::SeparatorHeight() const
{
	return kSeparatorHeight;
}

void BMenu::UpdateLayout() const
{
	if (fLayoutValid)
		return;
	fSeparators.clear();
	float widest = 0;
	for (int32 i = 0; i < CountItems(); i++) {
		const BMenuItem* item = fItems[i].get();
		if (item->IsSeparator())
			fSeparators.push_back(i);
		else
			widest = std::max(widest, item->LabelWidth());
	}
	fContentWidth = std::ceil(kLabelLeft + widest + kLabelRight);
	fLayoutValid = true;
}

float BMenu::ItemTop(int32 index) const
{
	UpdateLayout();
	index = std::clamp(index, 0, CountItems());
	const auto separators = static_cast<int32>(std::lower_bound(fSeparators.begin(),
												   fSeparators.end(), index)
		- fSeparators.begin());
	return (index - separators) * ItemHeight() + separators * SeparatorHeight();
}

float BMenu::ItemBottom(int32 index) const
{
	return ItemTop(index + 1) - 1;
}

int32 BMenu::IndexAt(float y) const
{
	if (CountItems() == 0)
		return -1;
	// The last index whose top lies at or above y.
	int32 low = 0;
	int32 high = CountItems() - 1;
	while (low < high) {
		const int32 middle = low + (high - low + 1) / 2;
		if (ItemTop(middle) <= y)
			low = middle;
		else
			high = middle - 1;
	}
	return low;
}

float BMenu::ContentHeight() const
{
	return ItemTop(CountItems());
}

float BMenu::ContentWidth() const
{
	UpdateLayout();
	return fContentWidth;
}

bool BMenu::IsSelectable(int32 index) const
{
	const BMenuItem* item = ItemAt(index);
	return item != nullptr && !item->IsSeparator() && item->IsEnabled();
}

void BMenu::Draw(BRect updateRect)
{
	kit::Painter* painter = CurrentPainter();
	if (painter == nullptr || CountItems() == 0)
		return;
	const rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	const float right = Bounds().right;
	const int32 first = IndexAt(updateRect.top);
	const int32 last = IndexAt(updateRect.bottom);
	for (int32 i = first; i <= last; i++) {
		const BMenuItem* item = fItems[i].get();
		const BRect row(0, ItemTop(i), right, ItemBottom(i));
		const bool highlighted = i == fHighlighted && IsSelectable(i);
		painter->SetColor(highlighted ? ui_color(B_MENU_SELECTION_BACKGROUND_COLOR) : background);
		painter->FillRect(row);
		if (item->IsSeparator()) {
			const float middle = row.top + std::floor(row.Height() / 2);
			painter->SetColor(kit::look::Tint(background, kit::look::kDarken2));
			painter->StrokeLine(BPoint(row.left + 1, middle), BPoint(row.right - 1, middle));
			painter->SetColor(kit::look::Tint(background, kit::look::kLighten2));
			painter->StrokeLine(BPoint(row.left + 1, middle + 1),
				BPoint(row.right - 1, middle + 1));
			continue;
		}
		rgb_color text = ui_color(highlighted ? B_MENU_SELECTED_ITEM_TEXT_COLOR
											  : B_MENU_ITEM_TEXT_COLOR);
		if (!item->IsEnabled())
			text = kit::look::Disabled(text, background);
		const float baseline = kit::look::CenteredBaseline(CurrentFont(), row);
		if (item->IsMarked()) {
			painter->SetColor(text);
			const float size = 5;
			const float top = baseline - size;
			painter->FillEllipse(BRect(8, top, 8 + size, top + size));
		}
		painter->SetColor(text);
		painter->DrawString(CurrentFont(), item->Label(), BPoint(kLabelLeft, baseline));
	}
}
