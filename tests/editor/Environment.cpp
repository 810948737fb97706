// The editor tests run in private settings and runtime directories, on the virtual screen,
// with every window on the headless display.
#include <ScratchEnvironment.h>

#include <cstdlib>

static const bool headless = setenv("SCANWRIGHT_DISPLAY", "headless", 1) == 0;
extern ScratchEnvironment* const scratch;
ScratchEnvironment* const scratch = ScratchEnvironment::Install();
