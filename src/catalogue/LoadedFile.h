// What the last rebuild of the catalogue took from the mode list file, beside `timings`: what the
// file was at that rebuild, a digest of the bytes the stored modes were read from (to tell a
// hand edit since), and the lines that held no mode (written back in their places by every
// rewrite).
#pragma once

#include "catalogue/ModeList.h"

#include <string_view>
#include <vector>

namespace catalogue {

enum class FileState {
	kNotBuilt,  // no rebuild yet
	kRead,  // the file held the bytes of `content`, which the stored modes were read from
	kMissing,  // there was no file: the stored modes, if any, are remembered from before
	kUnreadable,  // the file exists but could not be read; a rewrite would lose what it holds
};

// The size and hash of a file's bytes.
struct ContentDigest {
	size_t size = 0;
	size_t hash = 0;

	bool operator==(const ContentDigest&) const = default;
};

ContentDigest digest_of(std::string_view bytes);

struct LoadedFile {
	FileState state = FileState::kNotBuilt;
	ContentDigest content;
	std::vector<KeptLine> kept;
};

extern LoadedFile loaded_file;

}  // namespace catalogue
