/*
 * Defines the catalogue's two shared globals, which start out empty.
 */
#include "catalogue/VideoMode.h"

video_mode* timings = nullptr;
// While this is 0, is_catalogue_index accepts no message code.
int32 video_modes = 0;
