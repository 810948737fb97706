/*
 * Installs the scratch environment during static initialization, before any test runs.
 */
#include <ScratchEnvironment.h>

static ScratchEnvironment* const scratch = ScratchEnvironment::Install();
