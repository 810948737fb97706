#include "TestDirectory.h"

#include <cstdlib>

// Windows made by these tests stay off any real display: they exist, lay out and beep headless.
static const bool headless = setenv("SCANWRIGHT_DISPLAY", "headless", 1) == 0;

ScratchEnvironment* const scratch = ScratchEnvironment::Install();
