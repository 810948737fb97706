// Where the mode list file is: set once at start by the application, read by every rebuild and
// rewrite of the catalogue.
#pragma once

// Full path of the mode list file, or null when there is no settings directory.
extern char* settings;

// The mode list file's name in the user settings directory.
constexpr const char kModeListFileName[] = "Scanwright_settings";
