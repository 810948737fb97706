/*
 * Looks for a command beside the running executable, then along PATH from left to right, and
 * returns the first candidate that is a regular file this process may execute.
 */
#include "KitCommand.h"

#include <cstdlib>
#include <string_view>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

bool is_executable_file(const std::string& path)
{
	struct stat info{};
	return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
		&& access(path.c_str(), X_OK) == 0;
}

std::string executable_directory()
{
	char path[PATH_MAX];
	// readlink writes no terminating null, so the string below is built from the returned length.
	ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
	if (length <= 0)
		return {};
	std::string executable(path, static_cast<size_t>(length));
	return executable.substr(0, executable.rfind('/'));
}

}  // namespace

std::string find_kit_command(const char* name)
{
	std::string directory = executable_directory();
	if (!directory.empty() && is_executable_file(directory + "/" + name))
		return directory + "/" + name;

	const char* path = getenv("PATH");
	for (std::string_view rest = path != nullptr ? path : ""; !rest.empty();) {
		const size_t colon = rest.find(':');
		const std::string entry(rest.substr(0, colon));
		rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
		// Empty and relative entries are skipped, so the result never depends on the working
		// directory: "/usr/bin::bin" leaves only /usr/bin.
		if (entry.empty() || entry[0] != '/')
			continue;
		std::string candidate = entry + "/" + name;
		if (is_executable_file(candidate))
			return candidate;
	}
	return {};
}

}  // namespace kit
