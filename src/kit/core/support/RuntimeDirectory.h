// Kit-internal: where per-user running state lives (lock files, the virtual screen's state).
#pragma once

#include <string>

namespace kit {

// $XDG_RUNTIME_DIR when it is set and names a directory; otherwise a private directory
// /tmp/scanwright-<uid> with mode 0700, created on first use, with one warning line on standard
// error per process. Empty when neither can be had (the fallback exists but is not ours, or is
// not a directory, or cannot be created).
const std::string& runtime_directory();

}  // namespace kit
