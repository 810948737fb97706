#include "TestDirectory.h"

ScratchEnvironment* const scratch = ScratchEnvironment::Install();
