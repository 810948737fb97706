#include "RuntimeDirectory.h"

#include "KitIdentity.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

// Lock files and the virtual screen's state are only safe in a real directory that we own and
// nobody else can enter: another user could otherwise read or replace them.
bool is_private_directory(const std::string& path)
{
	struct stat info {};
	return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid()
		&& (info.st_mode & 077) == 0;
}

// The private directory under /tmp, made when missing; empty when it cannot be had.
std::string fallback_directory(std::string* fallback)
{
	*fallback = std::string("/tmp/") + kAppName + "-" + std::to_string(getuid());
	mkdir(fallback->c_str(), 0700);
	return is_private_directory(*fallback) ? *fallback : std::string();
}

std::string find_runtime_directory()
{
	const char* xdg = getenv("XDG_RUNTIME_DIR");
	std::string why;
	if (xdg == nullptr || xdg[0] == '\0') {
		why = "XDG_RUNTIME_DIR is not set";
	} else if (xdg[0] != '/') {
		why = std::string("XDG_RUNTIME_DIR (") + xdg + ") is not an absolute path";
	} else if (!is_private_directory(xdg)) {
		why = std::string("XDG_RUNTIME_DIR (") + xdg + ") is not a private directory of ours";
	} else {
		return xdg;
	}

	std::string fallback;
	std::string directory = fallback_directory(&fallback);
	if (directory.empty()) {
		kit::print_warning("%s, and %s is not a private directory of ours; running "
						   "state cannot be kept\n",
			why.c_str(), fallback.c_str());
	} else {
		kit::print_warning("%s; using %s\n", why.c_str(), directory.c_str());
	}
	return directory;
}

}  // namespace

const std::string& runtime_directory()
{
	static std::once_flag once;
	static std::string directory;
	std::call_once(once, [] { directory = find_runtime_directory(); });
	return directory;
}

}  // namespace kit
