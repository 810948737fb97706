#include "FileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kit {

FileLock::~FileLock()
{
	if (fFd >= 0)
		close(fFd);
}

status_t FileLock::Acquire(const std::string& path)
{
	int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
	if (fd < 0)
		return status_from_errno(errno);
	while (flock(fd, LOCK_EX) != 0) {
		if (errno != EINTR) {
			int error = errno;
			close(fd);
			errno = error;
			return status_from_errno(error);
		}
	}
	fFd = fd;
	return B_OK;
}

}  // namespace kit
