// Kit-internal: the parts of a window's image that must be painted again before it is shown. A
// few rectangles, each change added to one it overlaps or touches, so that changes far apart
// (a field being typed into, and the texts it updates across the window) repaint themselves and
// not everything between them.
#pragma once

#include <Rect.h>

#include <cstddef>
#include <vector>

namespace kit {

class DirtyRegion {
public:
	// Adds `rect` (inclusive edges); an invalid one is ignored.
	void Include(BRect rect);
	void Clear() { fRects.clear(); }
	bool IsEmpty() const { return fRects.empty(); }
	// Rectangles that neither overlap nor touch each other.
	const std::vector<BRect>& Rects() const { return fRects; }

private:
	// Beyond this many, the region becomes their bounding rectangle: painting more pieces
	// would cost more than the pixels saved.
	static constexpr size_t kMaxRects = 8;

	std::vector<BRect> fRects;
};

}  // namespace kit
