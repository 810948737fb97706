/*
 * Maps menu positions to item objects in fItems and to runs held as slices in fSlices, by binary
 * search over slices sorted by position. Insertions and removals first split a slice that
 * straddles the place, then shift `position` and `slotsBefore` of the slices behind it; the
 * lookups depend on both fields being exact. An item of a run gets its object through Object(),
 * which keeps it in the slice's `made` map under the run's index.
 */
#include "MenuEntries.h"

#include <MenuItem.h>
#include <MenuItemRun.h>

#include <algorithm>
#include <string>

namespace kit {

MenuEntries::MenuEntries() = default;

MenuEntries::~MenuEntries() = default;

MenuEntries::Place MenuEntries::Locate(int32 position) const
{
	// The last slice that begins at or before `position`.
	const auto after = std::upper_bound(fSlices.begin(), fSlices.end(), position,
		[](int32 p, const Slice& slice) { return p < slice.position; });
	// With no slice at or before it, a position is its own slot.
	if (after == fSlices.begin())
		return {kNoSlice, position};
	const Slice& slice = *(after - 1);
	if (position < slice.position + slice.count)
		return {static_cast<size_t>(after - 1 - fSlices.begin()), 0};
	// Counts on from the slice's end. With a slice at position 2, count 3 and slotsBefore 2,
	// position 6 gives slot 2 + (6 - 2 - 3) = 3.
	return {kNoSlice, slice.slotsBefore + (position - slice.position - slice.count)};
}

int32 MenuEntries::SlotsBefore(int32 position) const
{
	const size_t from = FirstSliceFrom(position);
	if (from == 0)
		return position;
	const Slice& slice = fSlices[from - 1];
	// The maximum covers a position inside the slice: for position 2, count 3 and slotsBefore 2,
	// position 4 would give -1 more slots, but none of the slice's items has a slot, so the answer
	// stays 2.
	return slice.slotsBefore + std::max(0, position - slice.position - slice.count);
}

size_t MenuEntries::FirstSliceFrom(int32 position) const
{
	// A slice that begins exactly at `position` is included, so an insertion there pushes it back
	// and a removal from there takes it.
	return static_cast<size_t>(std::lower_bound(fSlices.begin(), fSlices.end(), position,
								   [](const Slice& slice, int32 p) { return slice.position < p; })
		- fSlices.begin());
}

MenuEntries::Entry MenuEntries::At(int32 position) const
{
	const Place place = Locate(position);
	if (place.slice == kNoSlice)
		return {fItems[place.slot].get(), nullptr, 0};
	const Slice& slice = fSlices[place.slice];
	const int32 runIndex = slice.first + (position - slice.position);
	const auto made = slice.made.find(runIndex);
	return {made != slice.made.end() ? made->second.get() : nullptr, &slice, runIndex};
}

BMenuItem* MenuEntries::Object(int32 position, bool* made)
{
	*made = false;
	const Place place = Locate(position);
	if (place.slice == kNoSlice)
		return fItems[place.slot].get();
	Slice& slice = fSlices[place.slice];
	const int32 runIndex = slice.first + (position - slice.position);
	const auto found = slice.made.find(runIndex);
	if (found != slice.made.end())
		return found->second.get();
	std::string label;
	slice.run->GetLabel(runIndex, &label);
	// The new item takes over the message and deletes it in its constructor.
	auto item = std::make_unique<BMenuItem>(label.c_str(), slice.run->CreateMessage(runIndex));
	*made = true;
	// The slice keeps ownership; the caller gets a plain pointer, and later calls for the same
	// position return the same object.
	return slice.made.emplace(runIndex, std::move(item)).first->second.get();
}

int32 MenuEntries::IndexOf(const BMenuItem* item) const
{
	if (item == nullptr)
		return -1;
	for (size_t slot = 0; slot < fItems.size(); slot++) {
		if (fItems[slot].get() != item)
			continue;
		// Every slice whose ordinary items before it are at most `slot` stands before it.
		const auto after = std::upper_bound(fSlices.begin(), fSlices.end(),
			static_cast<int32>(slot),
			[](int32 s, const Slice& slice) { return s < slice.slotsBefore; });
		if (after == fSlices.begin())
			return static_cast<int32>(slot);
		const Slice& last = *(after - 1);
		// `position - slotsBefore` is the number of run items ahead of that last slice, and its
		// own count is added. Slot 3 behind a slice at position 2 with count 3 and slotsBefore 2
		// gives 3 + 0 + 3 = 6.
		return static_cast<int32>(slot) + (last.position - last.slotsBefore) + last.count;
	}
	for (const Slice& slice : fSlices) {
		for (const auto& [runIndex, made] : slice.made) {
			if (made.get() == item)
				return slice.position + (runIndex - slice.first);
		}
	}
	return -1;
}

// Splitting a slice with first 0, count 10 and position 2 at position 6 leaves a head of 4 items
// and makes a tail with first 4 and count 6. Both share the run and have the same slotsBefore, as
// no ordinary item lies between them.
void MenuEntries::SplitAt(int32 position)
{
	if (position >= Count())
		return;
	const Place place = Locate(position);
	if (place.slice == kNoSlice || fSlices[place.slice].position == position)
		return;
	Slice& head = fSlices[place.slice];
	Slice tail;
	tail.run = head.run;
	tail.first = head.first + (position - head.position);
	tail.count = head.count - (position - head.position);
	tail.position = position;
	tail.slotsBefore = head.slotsBefore;
	// Moving the map nodes keeps the item objects at their addresses. The iterator steps on before
	// its node leaves the map.
	for (auto made = head.made.lower_bound(tail.first); made != head.made.end();)
		tail.made.insert(head.made.extract(made++));
	head.count -= tail.count;
	// The widest label may now be in either half, so both must be measured again; the tail starts
	// out at -1.
	head.widest = -1;
	// The insertion can move the vector's elements, so `head` must not be used after it.
	fSlices.insert(fSlices.begin() + static_cast<std::ptrdiff_t>(place.slice) + 1, std::move(tail));
}

void MenuEntries::JoinWithPrevious(size_t index)
{
	if (index == 0 || index >= fSlices.size())
		return;
	Slice& previous = fSlices[index - 1];
	Slice& next = fSlices[index];
	if (previous.run != next.run || previous.position + previous.count != next.position
		|| previous.first + previous.count != next.first)
		return;
	previous.count += next.count;
	// The index ranges do not overlap, so every node finds its key free and moves over.
	previous.made.merge(next.made);
	previous.widest = previous.widest >= 0 && next.widest >= 0
		? std::max(previous.widest, next.widest)
		: -1;
	fSlices.erase(fSlices.begin() + static_cast<std::ptrdiff_t>(index));
}

void MenuEntries::Insert(int32 position, std::unique_ptr<BMenuItem> item)
{
	// After the split the place lies between slices, and the shift below can treat each slice as a
	// whole.
	SplitAt(position);
	const int32 slot = SlotsBefore(position);
	fItems.insert(fItems.begin() + slot, std::move(item));
	for (size_t i = FirstSliceFrom(position); i < fSlices.size(); i++) {
		fSlices[i].position++;
		fSlices[i].slotsBefore++;
	}
}

void MenuEntries::Insert(int32 position, std::unique_ptr<BMenuItemRun> run, int32 count)
{
	SplitAt(position);
	Slice slice;
	slice.run = std::move(run);
	slice.count = count;
	slice.position = position;
	slice.slotsBefore = SlotsBefore(position);
	const size_t at = FirstSliceFrom(position);
	// Only positions shift: a run takes no slots, so slotsBefore of the later slices stays as it
	// is.
	for (size_t i = at; i < fSlices.size(); i++)
		fSlices[i].position += count;
	fSlices.insert(fSlices.begin() + static_cast<std::ptrdiff_t>(at), std::move(slice));
	fRunItems += count;
}

void MenuEntries::Remove(int32 position, int32 count,
	const std::function<void(std::unique_ptr<BMenuItem>)>& removed)
{
	if (count <= 0)
		return;
	const int32 end = position + count;
	// Splitting at both ends lets the range be removed as whole slices.
	SplitAt(position);
	SplitAt(end);
	const int32 slotFrom = SlotsBefore(position);
	const int32 slotTo = SlotsBefore(end);
	const size_t sliceFrom = FirstSliceFrom(position);
	const size_t sliceTo = FirstSliceFrom(end);
	// While `removed` runs, emptied slots hold null and the counts are half changed, so it must
	// not look up positions here.
	for (int32 slot = slotFrom; slot < slotTo; slot++)
		removed(std::move(fItems[slot]));
	for (size_t i = sliceFrom; i < sliceTo; i++) {
		for (auto& [runIndex, made] : fSlices[i].made)
			removed(std::move(made));
		fRunItems -= fSlices[i].count;
	}
	fItems.erase(fItems.begin() + slotFrom, fItems.begin() + slotTo);
	fSlices.erase(fSlices.begin() + static_cast<std::ptrdiff_t>(sliceFrom),
		fSlices.begin() + static_cast<std::ptrdiff_t>(sliceTo));
	// After the erase, sliceFrom is the first slice behind the gap.
	for (size_t i = sliceFrom; i < fSlices.size(); i++) {
		fSlices[i].position -= count;
		fSlices[i].slotsBefore -= slotTo - slotFrom;
	}
	// Two parts of a run meet again when just the ordinary items between them went. If run items
	// went too, their indexes leave a gap and the slices stay apart.
	JoinWithPrevious(sliceFrom);
}

void MenuEntries::ForgetWidths() const
{
	for (const Slice& slice : fSlices)
		slice.widest = -1;
}

}  // namespace kit
