/*
 * Looks for a command beside the running executable and in the directories of PATH; the two public
 * searches differ in which place comes first. Each place answers with an empty string when it has
 * no match, and that sends the search on to the other.
 */
#include "KitCommand.h"

#include <KitIdentity.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

bool is_executable_file(const std::string& path)
{
	struct stat info {};
	// Directories usually pass the X_OK test as well, hence the check for a regular file.
	return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
		&& access(path.c_str(), X_OK) == 0;
}

std::string executable_directory()
{
	char path[PATH_MAX];
	// readlink writes no terminating null, so the string is built from the returned length.
	ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
	if (length <= 0)
		return {};
	std::string executable(path, static_cast<size_t>(length));
	return executable.substr(0, executable.rfind('/'));
}

std::string find_on_path(const char* name)
{
	const char* path = getenv("PATH");
	for (std::string_view rest = path != nullptr ? path : ""; !rest.empty();) {
		const size_t colon = rest.find(':');
		const std::string entry(rest.substr(0, colon));
		rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
		// Empty and relative entries would depend on the current directory: "/usr/bin::bin:/bin"
		// searches only /usr/bin and /bin.
		if (entry.empty() || entry[0] != '/')
			continue;
		std::string candidate = entry + "/" + name;
		if (is_executable_file(candidate))
			return candidate;
	}
	return {};
}

std::string find_in(const std::string& directory, const char* name)
{
	if (!directory.empty() && is_executable_file(directory + "/" + name))
		return directory + "/" + name;
	return {};
}

}  // namespace

std::string find_kit_command(const char* name)
{
	std::string command = find_in(executable_directory(), name);
	return command.empty() ? find_on_path(name) : command;
}

std::string find_login_command(const char* name)
{
	return find_login_command(name, executable_directory());
}

std::string find_login_command(const char* name, const std::string& programDirectory)
{
	std::string command = find_on_path(name);
	if (!command.empty())
		return command;
	command = find_in(programDirectory, name);
	if (!command.empty()) {
		kit::print_warning("the mode kept for login is set by %s, which is not installed "
						   "on PATH: cleaning or moving that build tree stops it from being set at "
						   "login\n",
			command.c_str());
	}
	return command;
}

}  // namespace kit
