/*
 * Defines the path global; while it is null, save_modes refuses every Save and Delete.
 */
#include "catalogue/SettingsPath.h"

char* settings = nullptr;
