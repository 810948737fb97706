// The countdown of recomputations after a stored mode was chosen: when it runs out, the save
// button turns from "Delete" back to "Save".
#pragma once

#include <SupportDefs.h>

extern int32 calc;
