// Kit-internal: the display backend without a display. Windows and pop-ups keep their frame and
// state; the kit draws them into its image exactly as it would for X11, and tests read the image.
// The clipboard and the primary selection are shared by the process's windows.
#pragma once

#include "DisplayBackend.h"

namespace kit {

std::unique_ptr<DisplayBackend> CreateHeadlessBackend();

}  // namespace kit
