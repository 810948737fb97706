// Well-known directories of the user and the system.
#pragma once

#include <SupportDefs.h>

class BPath;
class BVolume;

enum directory_which {
	// $XDG_CONFIG_HOME, else $HOME/.config.
	B_USER_SETTINGS_DIRECTORY = 0xbbe,
};

// Fills `path` with the directory. Returns B_ENTRY_NOT_FOUND when it cannot be determined, or
// when it does not exist and `createIt` is false; with `createIt` true it is created, with
// its missing parents (mode 0700).
status_t find_directory(directory_which which, BPath* path, bool createIt = false,
	BVolume* volume = nullptr);
