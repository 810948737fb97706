/*
 * Finds the user's settings directory and, on request, creates it. The location comes from the
 * environment alone; find_directory then checks the disk and sets the path only when a directory
 * is there. Other directory constants are refused.
 */
#include <FindDirectory.h>
#include <Path.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

namespace {

std::string settings_directory()
{
	const char* config = getenv("XDG_CONFIG_HOME");
	// A relative or empty value is ignored and HOME is tried next; with neither usable the result
	// is empty, which the caller reports as not found.
	if (config != nullptr && config[0] == '/')
		return config;
	const char* home = getenv("HOME");
	if (home != nullptr && home[0] == '/')
		return std::string(home) + "/.config";
	return {};
}

// Makes `directory` and every missing parent with mode 0700, as the XDG base directory rules ask
// of a settings directory that is about to be written to.
status_t make_directories(const std::string& directory)
{
	// For "/home/me/.config" this makes "/home", "/home/me", then the whole path, where npos ends
	// the loop.
	for (size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
		const std::string part = directory.substr(0, slash);
		if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
			return status_from_errno(errno);
		if (slash == std::string::npos)
			break;
	}
	// EEXIST is also what mkdir gives for a plain file, so the final type needs its own check.
	struct stat info {};
	if (stat(directory.c_str(), &info) != 0)
		return status_from_errno(errno);
	return S_ISDIR(info.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
}

}  // namespace

status_t find_directory(directory_which which, BPath* path, bool createIt, BVolume*)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	if (which != B_USER_SETTINGS_DIRECTORY)
		return B_BAD_VALUE;

	std::string directory = settings_directory();
	if (directory.empty())
		return B_ENTRY_NOT_FOUND;

	struct stat info {};
	if (stat(directory.c_str(), &info) != 0) {
		if (!createIt)
			return B_ENTRY_NOT_FOUND;
		if (status_t status = make_directories(directory); status != B_OK)
			return status;
	} else if (!S_ISDIR(info.st_mode)) {
		return B_NOT_A_DIRECTORY;
	}
	return path->SetTo(directory.c_str());
}
