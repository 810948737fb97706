// Kit-internal: the items of a menu by position. An ordinary item is an object with a slot of
// its own; a run (BMenuItemRun) takes its positions without any slot, as slices that each cover
// consecutive positions, and one of its items gets an object only when one is asked for. In a
// menu without runs a position is its slot; with runs, the few slices say where each run stands.
#pragma once

#include <SupportDefs.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class BMenuItem;
class BMenuItemRun;

namespace kit {

class MenuEntries {
public:
	// A part of a run that stands at consecutive positions of the menu.
	struct Slice {
		std::shared_ptr<BMenuItemRun> run;
		int32 first = 0;  // the run's index of the slice's first item
		int32 count = 0;
		int32 position = 0;  // the menu's position of that first item
		int32 slotsBefore = 0;  // the number of ordinary items before it
		// The objects made for items of the slice, by the run's index.
		std::map<int32, std::unique_ptr<BMenuItem>> made;
		// The widest label of the slice in the menu's font; negative until measured.
		mutable float widest = -1;
	};

	// What stands at a position: an item object (an ordinary item, or one made for an item of a
	// run), or an item of a run that has no object yet, whose `item` is null.
	struct Entry {
		BMenuItem* item = nullptr;
		const Slice* slice = nullptr;
		int32 runIndex = 0;
	};

	MenuEntries();
	~MenuEntries();

	MenuEntries(const MenuEntries&) = delete;
	MenuEntries& operator=(const MenuEntries&) = delete;

	int32 Count() const { return static_cast<int32>(fItems.size()) + fRunItems; }
	// `position` must be below Count().
	Entry At(int32 position) const;
	// The object at `position`, made from its run when it has none yet, in which case `made` is
	// set. `position` must be below Count().
	BMenuItem* Object(int32 position, bool* made);
	// The position of an item object of the menu, or -1.
	int32 IndexOf(const BMenuItem* item) const;

	// `position` may be Count(), to append.
	void Insert(int32 position, std::unique_ptr<BMenuItem> item);
	void Insert(int32 position, std::unique_ptr<BMenuItemRun> run, int32 count);
	// Removes the positions [position, position + count), which must all exist, and hands every
	// item object among them, ordinary or made, to `removed`.
	void Remove(int32 position, int32 count,
		const std::function<void(std::unique_ptr<BMenuItem>)>& removed);

	// The ordinary items with their positions, and the slices, in the order they stand; stops
	// early, and returns false, once `onItem(position, item)` or `onSlice(slice)` returns false.
	template <typename OnItem, typename OnSlice>
	bool ForEach(OnItem onItem, OnSlice onSlice) const;

	// A label of the menu changed: the slices measure theirs again.
	void ForgetWidths() const;

private:
	// Where a position stands: in slice `slice`, or at slot `slot` (slice is npos then).
	struct Place {
		size_t slice = kNoSlice;
		int32 slot = 0;
	};
	static constexpr size_t kNoSlice = static_cast<size_t>(-1);

	Place Locate(int32 position) const;
	// The number of ordinary items at positions below `position`.
	int32 SlotsBefore(int32 position) const;
	// The first slice at or after `position`.
	size_t FirstSliceFrom(int32 position) const;
	// Splits the slice that covers `position` past its first item in two, the second beginning
	// at `position`; nothing when no slice does.
	void SplitAt(int32 position);
	// Joins slice `index` to the one before it where they are consecutive items of one run.
	void JoinWithPrevious(size_t index);

	std::deque<std::unique_ptr<BMenuItem>> fItems;
	std::vector<Slice> fSlices;
	int32 fRunItems = 0;
};

template <typename OnItem, typename OnSlice>
bool MenuEntries::ForEach(OnItem onItem, OnSlice onSlice) const
{
	int32 slot = 0;
	int32 runItems = 0;
	const auto itemsUpTo = [&](int32 end) {
		for (; slot < end; slot++) {
			if (!onItem(slot + runItems, fItems[slot].get()))
				return false;
		}
		return true;
	};
	for (const Slice& slice : fSlices) {
		if (!itemsUpTo(slice.slotsBefore) || !onSlice(slice))
			return false;
		runItems += slice.count;
	}
	return itemsUpTo(static_cast<int32>(fItems.size()));
}

}  // namespace kit
