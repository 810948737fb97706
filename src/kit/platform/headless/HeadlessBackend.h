// Kit-internal: the display backend without a display. Windows and pop-ups keep their frame and
// state, and an image of what they show: the kit draws them exactly as it would for X11, and
// tests read the image.
// The clipboard and the primary selection are shared by the process's windows.
#pragma once

#include "DisplayBackend.h"

namespace kit {

std::unique_ptr<DisplayBackend> CreateHeadlessBackend();

// The headless windows' shared selections, for tests that play another program copying or
// pasting. GetHeadlessSelection returns false while nothing was ever set.
void SetHeadlessSelection(Selection which, const std::string& text);
bool GetHeadlessSelection(Selection which, std::string* text);

}  // namespace kit
