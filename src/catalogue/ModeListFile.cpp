#include "catalogue/ModeListFile.h"

#include "catalogue/ModeList.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace catalogue {

namespace {

// Closes the descriptor on every way out of a function.
class FileDescriptor {
public:
	explicit FileDescriptor(int fd) : fFd(fd) {}
	~FileDescriptor()
	{
		if (fFd >= 0)
			close(fFd);
	}
	FileDescriptor(const FileDescriptor&) = delete;
	FileDescriptor& operator=(const FileDescriptor&) = delete;

	int Get() const { return fFd; }

private:
	int fFd = -1;
};

bool within_limits(std::string_view text)
{
	return text.size() <= kMaxFileSize && count_lines(text) <= kMaxFileLines;
}

// Reads the whole file from offset 0. Returns 0 or an errno; EFBIG beyond kMaxFileSize or
// kMaxFileLines.
int read_all(int fd, std::string* text)
{
	struct stat info;
	if (fstat(fd, &info) != 0)
		return errno;
	if (!S_ISREG(info.st_mode))
		return EINVAL;
	if (size_t(info.st_size) > kMaxFileSize)
		return EFBIG;

	text->clear();
	// Room for the whole file at once, as fstat sees it, instead of growing by copies; the
	// loop still reads to the end should the file have grown meanwhile.
	text->reserve(size_t(info.st_size));
	char buffer[65536];
	off_t offset = 0;
	for (;;) {
		const ssize_t count = pread(fd, buffer, sizeof(buffer), offset);
		if (count < 0) {
			if (errno == EINTR)
				continue;
			return errno;
		}
		if (count == 0)
			return within_limits(*text) ? 0 : EFBIG;
		if (text->size() + size_t(count) > kMaxFileSize)
			return EFBIG;
		text->append(buffer, size_t(count));
		offset += count;
	}
}

// Writes `bytes` at offset 0, sets the length to match and syncs. Returns 0 or an errno.
int write_all(int fd, std::string_view bytes)
{
	size_t done = 0;
	while (done < bytes.size()) {
		const ssize_t count = pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
		if (count < 0) {
			if (errno == EINTR)
				continue;
			return errno;
		}
		// A write that takes nothing without an error would never end the loop.
		if (count == 0)
			return EIO;
		done += size_t(count);
	}
	if (ftruncate(fd, off_t(bytes.size())) != 0)
		return errno;
	if (fsync(fd) != 0)
		return errno;
	return 0;
}

}  // namespace

FileText read_mode_list_file(const char* path)
{
	FileText file;
	if (path == nullptr)
		return file;
	FileDescriptor fd(open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
	if (fd.Get() < 0) {
		file.status = errno == ENOENT ? ReadStatus::kMissing : ReadStatus::kUnreadable;
		return file;
	}
	file.status = read_all(fd.Get(), &file.text) == 0 ? ReadStatus::kRead
		: ReadStatus::kUnreadable;
	if (file.status != ReadStatus::kRead)
		file.text.clear();
	return file;
}

RewriteResult rewrite_mode_list_file(const char* path, std::string_view content,
	Creation creation)
{
	RewriteResult result;
	if (path == nullptr) {
		result.error = ENOENT;
		return result;
	}
	// A file the next start would refuse to read is not written.
	if (!within_limits(content)) {
		result.error = EFBIG;
		return result;
	}

	// The existing file is opened as it is, without truncating it: its bytes are still needed
	// should the new ones not fit.
	bool created = false;
	int raw = open(path, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
	if (raw < 0 && errno == ENOENT && creation == Creation::kMayCreate) {
		raw = open(path, O_RDWR | O_CLOEXEC | O_NOCTTY | O_CREAT | O_EXCL, 0644);
		created = raw >= 0;
	}
	if (raw < 0) {
		result.error = errno;
		return result;
	}
	FileDescriptor fd(raw);

	std::string previous;
	if (!created) {
		result.error = read_all(fd.Get(), &previous);
		if (result.error != 0)
			return result;
	}

	// fsync in write_all has reported the outcome of the write-back; close adds nothing after it.
	result.error = write_all(fd.Get(), content);
	if (result.error == 0)
		return result;
	if (created)
		result.restored = unlink(path) == 0;
	else
		result.restored = write_all(fd.Get(), previous) == 0;
	return result;
}

std::string rewrite_failure_report(const RewriteResult& result)
{
	std::string report = "Scanwright : can't write settings file! (";
	report.append(std::strerror(result.error));
	if (!result.restored)
		report.append("; its previous content could not be put back");
	report.append(")\n");
	return report;
}

}  // namespace catalogue
