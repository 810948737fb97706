/*
 * Picks the output that shows the largest part of a window. Without a window, or with one that no
 * output shows, it takes the first primary output, else index 0. Only an empty list gives no
 * choice.
 */
#include "OutputChoice.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// The pixels of `window` that `output` shows. The window's edges are inclusive: its right edge
// is the last column it covers.
double shown_area(const OutputPlace& output, BRect window)
{
	double left = std::max<double>(output.x, std::floor(window.left));
	// With outputs 1920 wide at x 0 and 1920, a window from 1900 to 1999 has 20 columns on the
	// first and 80 on the second.
	double right = std::min<double>(static_cast<double>(output.x) + output.width,
		std::floor(window.right) + 1);
	double top = std::max<double>(output.y, std::floor(window.top));
	double bottom = std::min<double>(static_cast<double>(output.y) + output.height,
		std::floor(window.bottom) + 1);
	if (right <= left || bottom <= top)
		return 0;
	return (right - left) * (bottom - top);
}

}  // namespace

std::optional<size_t> choose_output(const std::vector<OutputPlace>& outputs,
	std::optional<BRect> window)
{
	if (outputs.empty())
		return std::nullopt;
	std::optional<size_t> chosen;
	double chosenArea = 0;
	if (window) {
		for (size_t i = 0; i < outputs.size(); i++) {
			double area = shown_area(outputs[i], *window);
			// On a tie a primary output replaces one that is not. An equal area above 0 means
			// `chosen` is already set, so it can be dereferenced.
			bool better = area > chosenArea
				|| (area == chosenArea && area > 0 && outputs[i].primary
					&& !outputs[*chosen].primary);
			if (better) {
				chosen = i;
				chosenArea = area;
			}
		}
	}
	if (chosen)
		return chosen;
	auto primary = std::find_if(outputs.begin(), outputs.end(),
		[](const OutputPlace& output) { return output.primary; });
	return primary != outputs.end() ? static_cast<size_t>(primary - outputs.begin()) : 0;
}

}  // namespace kit
