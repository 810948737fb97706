#include "DirtyRegion.h"

#include <algorithm>

namespace kit {

namespace {

// Overlapping, or side by side with no pixel between them.
bool touches(const BRect& a, const BRect& b)
{
	return a.left <= b.right + 1 && b.left <= a.right + 1 && a.top <= b.bottom + 1
		&& b.top <= a.bottom + 1;
}

}  // namespace

void DirtyRegion::Include(BRect rect)
{
	if (!rect.IsValid())
		return;
	// A merge can make the rectangle touch others it did not touch before.
	for (auto other = fRects.begin(); other != fRects.end();) {
		if (touches(*other, rect)) {
			rect = rect | *other;
			fRects.erase(other);
			other = fRects.begin();
		} else {
			++other;
		}
	}
	fRects.push_back(rect);
	if (fRects.size() > kMaxRects) {
		BRect bounds = fRects.front();
		for (const BRect& each : fRects)
			bounds = bounds | each;
		fRects.assign(1, bounds);
	}
}

}  // namespace kit
