// Every switching test runs in private settings and runtime directories, on the virtual screen.
#include <ScratchEnvironment.h>

static ScratchEnvironment* const scratch = ScratchEnvironment::Install();
