// Kit-internal: reads one section of an ELF file, as the kit reads an executable's resources.
#pragma once

#include <SupportDefs.h>

#include <vector>

namespace kit {

// Fills `contents` with the section called `name` of the ELF file at `path`, which must hold at
// most `limit` bytes. The status of opening the file when it cannot be opened; B_BAD_VALUE for
// something other than a regular file; B_BAD_DATA for a file that is not a well-formed ELF file
// or whose section is larger than `limit`; B_NOT_SUPPORTED for an ELF file of the other byte
// order; B_NAME_NOT_FOUND when there is no such section.
status_t read_elf_section(const char* path, const char* name, size_t limit,
	std::vector<uint8>* contents);

}  // namespace kit
