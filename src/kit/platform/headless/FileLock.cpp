/*
 * Waits in flock until the opened lock file is held exclusively; the destructor's close gives the
 * lock up.
 */
#include "FileLock.h"

#include <RegularFile.h>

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
	int fd = -1;
	if (status_t status = open_regular_file(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, &fd);
		status != B_OK)
		return status;
	while (flock(fd, LOCK_EX) != 0) {
		// A signal only interrupts the wait, so flock is tried again.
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
