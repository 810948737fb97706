/*
 * Defines the shared load state and a digest comparable only within one run.
 */
#include "catalogue/LoadedFile.h"

#include <functional>

namespace catalogue {

LoadedFile loaded_file;

ContentDigest digest_of(std::string_view bytes)
{
	return {bytes.size(), std::hash<std::string_view>{}(bytes)};
}

}  // namespace catalogue
