// What a Save refuses to write: a mode whose line would not read back as the same mode.
#pragma once

#include "catalogue/VideoMode.h"

#include <string>

namespace catalogue {

// Why `mode` (its name in file form) cannot be appended to the mode list file, as the line for
// standard error, or an empty text when it can. `v_refresh` is the vertical refresh its name was
// made from.
std::string save_refusal(const video_mode& mode, float v_refresh);

}  // namespace catalogue
