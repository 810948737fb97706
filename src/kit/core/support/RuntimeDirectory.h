// Kit-internal: where per-user running state lives (lock files, the virtual screen's state).
#pragma once

#include <string>

namespace kit {

// $XDG_RUNTIME_DIR when it is a private directory of ours (a real directory, owned by us, closed
// to everyone else); otherwise a private directory /tmp/scanwright-<uid> (mode 0700), created on
// first use, with one warning line on standard error per process that says why. Empty when
// neither can be had.
const std::string& runtime_directory();

}  // namespace kit
