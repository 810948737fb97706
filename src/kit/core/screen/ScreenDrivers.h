// Kit-internal: the constructors of the screen drivers, for the choice in ScreenDriverChoice.cpp.
#pragma once

#include "ScreenDriver.h"

#include <memory>

namespace kit {

// The virtual screen (src/kit/screen/virtual): always available.
std::unique_ptr<ScreenDriver> make_virtual_driver();

// The real X screen through XRandR (src/kit/screen/randr), or null when there is no X server on
// $DISPLAY or it cannot set modes.
std::unique_ptr<ScreenDriver> make_randr_driver();

}  // namespace kit
