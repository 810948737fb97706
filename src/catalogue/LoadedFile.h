// What the last rebuild of the catalogue took from the mode list file, beside `timings`: the
// lines that held no mode (written back in their places by every rewrite), and whether the
// stored modes are the file's at all.
#pragma once

#include "catalogue/ModeList.h"

#include <vector>

namespace catalogue {

struct LoadedFile {
	// True when the stored modes of the catalogue are what the file held at the last rebuild,
	// or the file was missing. False before the first rebuild and after one that could not
	// read an existing file: a rewrite from the catalogue would then drop what the file holds.
	bool in_step = false;
	std::vector<KeptLine> kept;
};

extern LoadedFile loaded_file;

}  // namespace catalogue
