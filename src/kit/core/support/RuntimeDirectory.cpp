#include "RuntimeDirectory.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

bool is_directory(const char* path)
{
	struct stat info{};
	return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// A fallback under /tmp is only safe when it is a real directory that we own and nobody else can
// enter: another user could otherwise have made it first and read or replace our files.
bool is_private_directory(const std::string& path)
{
	struct stat info{};
	return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid()
		&& (info.st_mode & 077) == 0;
}

std::string find_runtime_directory()
{
	const char* xdg = getenv("XDG_RUNTIME_DIR");
	if (xdg != nullptr && xdg[0] == '/' && is_directory(xdg))
		return xdg;

	std::string fallback = "/tmp/scanwright-" + std::to_string(getuid());
	if (mkdir(fallback.c_str(), 0700) != 0 && !is_private_directory(fallback)) {
		fprintf(stderr, "scanwright: XDG_RUNTIME_DIR is not set and %s is not a private "
			"directory of ours; running state cannot be kept\n", fallback.c_str());
		return {};
	}
	if (!is_private_directory(fallback))
		return {};
	fprintf(stderr, "scanwright: XDG_RUNTIME_DIR is not set; using %s\n", fallback.c_str());
	return fallback;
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
