/*
 * Defines the shared countdown, starting at 0, where calculate() leaves it alone.
 */
#include "editor/Countdown.h"

int32 calc = 0;
