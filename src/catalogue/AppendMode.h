// A Save without the window: one mode appended to the mode list file on disk, by the rules the
// window's Save follows, for a command that adds a mode from outside the program.
#pragma once

#include "catalogue/VideoMode.h"

#include <string>

namespace catalogue {

struct AppendResult {
	bool appended = false;
	// The lines for standard error: a journal put back, lines that hold no mode, and when
	// nothing was appended, why.
	std::string report;
};

// Appends `mode` (its name in file form, made from `v_refresh`) to the file at `path` as Save
// does: a journal an interrupted rewrite left is put back first, the lines that hold no mode
// are kept in their places, every stored mode is rewritten with two tabs and the new line
// appended with one. Refused as Save refuses, and when the file exists but cannot be read.
AppendResult append_mode(const char* path, const video_mode& mode, float v_refresh);

}  // namespace catalogue
