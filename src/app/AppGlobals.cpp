/*
 * Holds the window's base frame; the included extern declaration gives this const external
 * linkage.
 */
#include "app/TApplication.h"

const BRect _window_size(0, 0, 400, 225);
