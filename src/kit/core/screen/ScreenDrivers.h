// Kit-internal: the constructors of the screen drivers, for the choice in ScreenDriverChoice.cpp.
#pragma once

#include "ScreenDriver.h"

#include <memory>

namespace kit {

// The virtual screen (src/kit/screen/virtual): always available.
std::unique_ptr<ScreenDriver> make_virtual_driver();

// The real X screen (src/kit/screen/randr): through XRandR where the X server on $DISPLAY can set
// modes, read-only where it is Xwayland, and null when there is no X server or it can do neither.
std::unique_ptr<ScreenDriver> make_randr_driver();

}  // namespace kit
