// Kit-internal: how many times beep() has sounded in this process (read by the testing API).
#pragma once

#include <SupportDefs.h>

namespace kit {

int32 BeepCount();

}  // namespace kit
