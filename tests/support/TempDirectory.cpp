/*
 * Makes a uniquely named directory under TMPDIR, or under /tmp when that is unset or empty, and
 * removes the whole tree on destruction.
 */
#include "TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

TempDirectory::TempDirectory()
{
	const char* base = std::getenv("TMPDIR");
	std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp")
		+ "/scanwright-test-XXXXXX";
	// mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy.
	std::vector<char> name(pattern.begin(), pattern.end());
	name.push_back('\0');
	if (mkdtemp(name.data()) == nullptr)
		throw std::runtime_error("cannot create a temporary directory from " + pattern);
	fPath = name.data();
}

TempDirectory::~TempDirectory()
{
	std::error_code ignored;
	std::filesystem::remove_all(fPath, ignored);
}
