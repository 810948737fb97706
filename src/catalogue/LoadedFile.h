// What the last rebuild of the catalogue took from the mode list file, beside `timings`: the
// bytes the stored modes were read from, the lines that held no mode (written back in their
// places by every rewrite), and what the file was at that rebuild.
#pragma once

#include "catalogue/ModeList.h"

#include <string>
#include <vector>

namespace catalogue {

enum class FileState {
	kNotBuilt,    // no rebuild yet
	kRead,        // the file held `bytes`, which the stored modes were read from
	kMissing,     // there was no file: the stored modes, if any, are remembered from `bytes`
	kUnreadable,  // the file exists but could not be read; a rewrite would lose what it holds
};

struct LoadedFile {
	FileState state = FileState::kNotBuilt;
	std::string bytes;
	std::vector<KeptLine> kept;
};

extern LoadedFile loaded_file;

}  // namespace catalogue
