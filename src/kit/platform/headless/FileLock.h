// An exclusive flock on a lock file, held for the object's lifetime. Each FileLock opens the file
// anew, so two of them exclude each other within one process as well as across processes.
#pragma once

#include <SupportDefs.h>

#include <string>

namespace kit {

class FileLock {
public:
	FileLock() = default;
	~FileLock();
	FileLock(const FileLock&) = delete;
	FileLock& operator=(const FileLock&) = delete;

	// Creates the file (mode 0600) when it is missing and waits for the lock. B_BAD_TYPE when
	// something other than a regular file has the name.
	status_t Acquire(const std::string& path);

private:
	int fFd = -1;
};

}  // namespace kit
