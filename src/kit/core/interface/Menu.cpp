/*
 * Holds a menu's items, lays them out as rows and draws them. An entry is either an item object or
 * part of a run, whose items get objects only when someone asks for one, so searching, measuring
 * and drawing work from the run where they can. Changes to the items end in Changed, which drops
 * the cached layout and tells the menu field; the next question about geometry rebuilds it. The
 * highlight is an index, so inserting and removing must shift it.
 */
#include <Menu.h>

#include "WindowCore.h"

#include "Look.h"
#include "MenuEntries.h"
#include "Painter.h"

#include <MenuField.h>
#include <MenuItem.h>
#include <MenuItemRun.h>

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
	  fEntries(std::make_unique<kit::MenuEntries>()),
	  fLayout(layout)
{
}

// The pop-up closes while the entries still exist, since members are destroyed only after this
// body.
BMenu::~BMenu()
{
	if (fOpenAsPopUp != nullptr)
		fOpenAsPopUp->CloseMenu();
}

bool BMenu::AddItem(BMenuItem* item)
{
	return AddItem(item, CountItems());
}

// The menu owns the item only when this returns true; after a refusal it is still the caller's. An
// item that already belongs to a menu is refused, as it would otherwise have two owners.
bool BMenu::AddItem(BMenuItem* item, int32 index)
{
	if (item == nullptr || item->fMenu != nullptr || index < 0 || index > CountItems())
		return false;
	fEntries->Insert(index, std::unique_ptr<BMenuItem>(item));
	item->fMenu = this;
	item->fLabelWidth = -1;
	// Keeps the highlight on the same item: with 3 highlighted, inserting at 3 makes it 4. With no
	// highlight (-1) this never applies.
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

bool BMenu::AddItems(BMenuItemRun* run)
{
	return AddItems(run, CountItems());
}

bool BMenu::AddItems(BMenuItemRun* run, int32 index)
{
	if (run == nullptr || index < 0 || index > CountItems())
		return false;
	// From here the run is the menu's, even when it turns out empty: it is then deleted and the
	// call still succeeds. A refusal above leaves it with the caller.
	std::unique_ptr<BMenuItemRun> owned(run);
	const int32 count = run->CountItems();
	if (count <= 0)
		return true;
	fEntries->Insert(index, std::move(owned), count);
	if (index <= fHighlighted)
		fHighlighted += count;
	// Items of a run come unmarked: the field's label stays as it is.
	Changed(true, false);
	return true;
}

// Detaches one removed object. The flag is only ever raised, so one variable started at false can
// gather the answer for a whole range.
void BMenu::ItemRemoved(std::unique_ptr<BMenuItem> item, bool deleteItem, bool* markedRemoved)
{
	*markedRemoved |= item->IsMarked();
	item->fMenu = nullptr;
	if (item.get() == fRadioMarked)
		fRadioMarked = nullptr;
	// Letting go of the pointer leaves the object alive for the caller to own.
	if (!deleteItem)
		item.release();
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
	// For an item of a run this makes the object, so that there is one to hand to the caller, who
	// then owns it.
	BMenuItem* item = ItemAt(index);
	if (item == nullptr)
		return nullptr;
	bool marked = false;
	fEntries->Remove(index, 1, [&](std::unique_ptr<BMenuItem> removed) {
		ItemRemoved(std::move(removed), false, &marked);
	});
	if (fHighlighted == index)
		fHighlighted = -1;
	else if (fHighlighted > index)
		fHighlighted--;
	Changed(true, marked);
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
	// Subtracting the count, instead of adding it to the index, keeps huge arguments from
	// overflowing.
	if (index < 0 || count < 0 || index > CountItems() - count)
		return false;
	if (count == 0)
		return true;
	bool markedRemoved = false;
	fEntries->Remove(index, count, [&](std::unique_ptr<BMenuItem> removed) {
		ItemRemoved(std::move(removed), deleteItems, &markedRemoved);
	});
	// Removing 3 items from index 2 moves a highlight at 7 to 4, clears one at 3 and leaves one at
	// 1.
	if (fHighlighted >= index + count)
		fHighlighted -= count;
	else if (fHighlighted >= index)
		fHighlighted = -1;
	// One change for the lot: the field measures its label and an open menu closes once, not
	// once for every item of a long menu.
	Changed(true, markedRemoved);
	return true;
}

int32 BMenu::CountItems() const
{
	return fEntries->Count();
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	bool made = false;
	BMenuItem* item = fEntries->Object(index, &made);
	// A freshly made object does not know its menu yet, and IndexOf would reject it.
	if (made)
		item->fMenu = const_cast<BMenu*>(this);
	return item;
}

int32 BMenu::IndexOf(const BMenuItem* item) const
{
	if (item == nullptr || item->fMenu != this)
		return -1;
	return fEntries->IndexOf(item);
}

// Runs are searched by their codes, without making objects; only the match gets one, in ItemAt. A
// callback that returns false ends the walk, and with no match the index stays -1, for which
// ItemAt returns null.
BMenuItem* BMenu::FindItem(uint32 command) const
{
	int32 found = -1;
	fEntries->ForEach(
		[&](int32 position, const BMenuItem* item) {
			if (item->Message() == nullptr || item->Message()->what != command)
				return true;
			found = position;
			return false;
		},
		[&](const kit::MenuEntries::Slice& slice) {
			// An item's object keeps the message its run made, so the run's code is its code.
			for (int32 i = 0; i < slice.count; i++) {
				if (slice.run->Command(slice.first + i) == command) {
					found = slice.position + i;
					return false;
				}
			}
			return true;
		});
	return ItemAt(found);
}

BMenuItem* BMenu::FindItem(const char* label) const
{
	if (label == nullptr)
		return nullptr;
	int32 found = -1;
	fEntries->ForEach(
		[&](int32 position, const BMenuItem* item) {
			if (std::strcmp(item->Label(), label) != 0)
				return true;
			found = position;
			return false;
		},
		[&](const kit::MenuEntries::Slice& slice) {
			for (int32 i = 0; i < slice.count; i++) {
				// LabelAt prefers an item's object to its run, so a label changed on the object is
				// the one compared.
				if (std::strcmp(LabelAt(slice.position + i), label) == 0) {
					found = slice.position + i;
					return false;
				}
			}
			return true;
		});
	return ItemAt(found);
}

BMenuItem* BMenu::FindMarked() const
{
	if (fRadioMode)
		return fRadioMarked;
	BMenuItem* marked = nullptr;
	const auto take = [&](BMenuItem* item) {
		if (!item->IsMarked())
			return true;
		marked = item;
		return false;
	};
	fEntries->ForEach([&](int32, BMenuItem* item) { return take(item); },
		[&](const kit::MenuEntries::Slice& slice) {
			// Only items with objects need looking at, because a run's items start unmarked and
			// marking one takes an object.
			for (const auto& [runIndex, made] : slice.made) {
				if (!take(made.get()))
					return false;
			}
			return true;
		});
	return marked;
}

void BMenu::SetRadioMode(bool on)
{
	if (on == fRadioMode)
		return;
	fRadioMode = on;
	fRadioMarked = nullptr;
	// Leaving radio mode keeps the present mark; from then on FindMarked searches for it.
	if (!on) {
		Changed(false);
		return;
	}
	// The first marked item stays marked, as radio mode allows only one.
	const auto keepFirst = [&](BMenuItem* item) {
		if (!item->IsMarked())
			return;
		if (fRadioMarked == nullptr)
			fRadioMarked = item;
		else
			item->fMarked = false;
	};
	fEntries->ForEach(
		[&](int32, BMenuItem* item) {
			keepFirst(item);
			return true;
		},
		[&](const kit::MenuEntries::Slice& slice) {
			for (const auto& [runIndex, made] : slice.made)
				keepFirst(made.get());
			return true;
		});
	Changed(false);
}

void BMenu::SetLabelFromMarked(bool on)
{
	if (on == fLabelFromMarked)
		return;
	fLabelFromMarked = on;
	Changed(false);
}

// In radio mode the previous item loses its mark here, which keeps fRadioMarked the single marked
// item that FindMarked returns without a search.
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

void BMenu::ItemRelabelled()
{
	// Widths go first, since UpdateLayout measures a slice again only when its stored width is
	// negative.
	fEntries->ForgetWidths();
	Changed(true);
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

// Refills the caches that ItemTop and ContentWidth read. Separator positions are collected in
// ascending order, which the binary search in ItemTop relies on.
void BMenu::UpdateLayout() const
{
	if (fLayoutValid)
		return;
	fSeparators.clear();
	float widest = 0;
	fEntries->ForEach(
		[&](int32 position, const BMenuItem* item) {
			if (item->IsSeparator())
				fSeparators.push_back(position);
			else
				widest = std::max(widest, item->LabelWidth());
			return true;
		},
		[&](const kit::MenuEntries::Slice& slice) {
			// A run's labels do not change, so a slice is measured once, not at every change
			// of the menu: only when it is cut or one of its items' objects is relabelled.
			if (slice.widest < 0) {
				slice.widest = 0;
				// Walks the made objects in step with the run's indices, so each is met without a
				// lookup; an object's own label counts instead of its run's.
				auto made = slice.made.begin();
				for (int32 i = 0; i < slice.count; i++) {
					const int32 runIndex = slice.first + i;
					float width;
					if (made != slice.made.end() && made->first == runIndex) {
						width = made->second->LabelWidth();
						++made;
					} else {
						slice.run->GetLabel(runIndex, &fRunLabel);
						width = StringWidth(fRunLabel.c_str());
					}
					slice.widest = std::max(slice.widest, width);
				}
			}
			widest = std::max(widest, slice.widest);
			return true;
		});
	fContentWidth = std::ceil(kLabelLeft + widest + kLabelRight);
	fLayoutValid = true;
}

float BMenu::ItemTop(int32 index) const
{
	UpdateLayout();
	index = std::clamp(index, 0, CountItems());
	// Counts the separators before the index. With separators at 2 and 5, item 4 lies below three
	// ordinary rows and one separator. An index equal to the item count is allowed and gives the
	// full height.
	const auto separators = static_cast<int32>(std::lower_bound(fSeparators.begin(),
												   fSeparators.end(), index)
		- fSeparators.begin());
	return (index - separators) * ItemHeight() + separators * SeparatorHeight();
}

float BMenu::ItemBottom(int32 index) const
{
	return ItemTop(index + 1) - 1;
}

// A y above the first row gives the first item and one below the last row gives the last, so
// callers that need a real hit must check the bounds themselves. Only an empty menu gives -1.
int32 BMenu::IndexAt(float y) const
{
	if (CountItems() == 0)
		return -1;
	// The last index whose top lies at or above y.
	int32 low = 0;
	int32 high = CountItems() - 1;
	while (low < high) {
		// Rounds up so that the range always shrinks: with low 3 and high 4, rounding down would
		// pick 3 again and loop forever.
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
	if (index < 0 || index >= CountItems())
		return false;
	const BMenuItem* item = fEntries->At(index).item;
	// An item of a run without an object cannot be a separator or disabled.
	return item == nullptr || (!item->IsSeparator() && item->IsEnabled());
}

const char* BMenu::LabelAt(int32 index) const
{
	const kit::MenuEntries::Entry entry = fEntries->At(index);
	if (entry.item != nullptr)
		return entry.item->Label();
	// The text goes into a buffer that the next run label overwrites, here or in UpdateLayout, so
	// use or copy the pointer before then.
	entry.slice->run->GetLabel(entry.runIndex, &fRunLabel);
	return fRunLabel.c_str();
}

void BMenu::Draw(BRect updateRect)
{
	kit::Painter* painter = CurrentPainter();
	if (painter == nullptr || CountItems() == 0)
		return;
	const rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	const float right = Bounds().right;
	// Only rows that meet the update rectangle are drawn. IndexAt keeps both ends within the
	// items, given that an empty menu has already returned.
	const int32 first = IndexAt(updateRect.top);
	const int32 last = IndexAt(updateRect.bottom);
	for (int32 i = first; i <= last; i++) {
		// An item of a run without an object is drawn as an enabled, unmarked item.
		const BMenuItem* item = fEntries->At(i).item;
		const bool separator = item != nullptr && item->IsSeparator();
		const bool enabled = item == nullptr || item->IsEnabled();
		const bool marked = item != nullptr && item->IsMarked();
		const BRect row(0, ItemTop(i), right, ItemBottom(i));
		// A highlight on a separator or disabled item is not shown.
		const bool highlighted = i == fHighlighted && IsSelectable(i);
		painter->SetColor(highlighted ? ui_color(B_MENU_SELECTION_BACKGROUND_COLOR) : background);
		painter->FillRect(row);
		if (separator) {
			// A separator's 9 rows have a Height of 8, so the dark line falls on row 4 and the
			// light one on row 5.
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
		if (!enabled)
			text = kit::look::Disabled(text, background);
		const float baseline = kit::look::CenteredBaseline(CurrentFont(), row);
		if (marked) {
			painter->SetColor(text);
			const float size = 5;
			// The mark stands on the text's baseline, within the room left of the label.
			const float top = baseline - size;
			painter->FillEllipse(BRect(8, top, 8 + size, top + size));
		}
		painter->SetColor(text);
		painter->DrawString(CurrentFont(), LabelAt(i), BPoint(kLabelLeft, baseline));
	}
}
