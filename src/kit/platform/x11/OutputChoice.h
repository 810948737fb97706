// Which output of a screen the user means: the one that shows the larger part of the main
// window. A pure function over the outputs' places, apart from any X connection.
#pragma once

#include <Rect.h>

#include <optional>
#include <string>
#include <vector>

namespace kit {

// A connected output that shows something, and where on the screen.
struct OutputPlace {
	std::string name;
	bool primary = false;
	int x = 0;
	int y = 0;
	unsigned width = 0;
	unsigned height = 0;
};

// The index of the output that shows the larger part of `window` (screen coordinates, edges
// inclusive); the primary output when `window` is on none of them or not given, else the first.
// A tie goes to the primary, else to the earlier output. Nothing when there are no outputs.
std::optional<size_t> choose_output(const std::vector<OutputPlace>& outputs,
	std::optional<BRect> window);

}  // namespace kit
