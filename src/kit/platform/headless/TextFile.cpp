#include "TextFile.h"

#include <RegularFile.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

class FileDescriptor {
public:
	explicit FileDescriptor(int fd)
		: fFd(fd)
	{
	}
	// Keeps errno, which callers read to report the failure that made them give up.
	~FileDescriptor()
	{
		int error = errno;
		if (fFd >= 0)
			close(fFd);
		errno = error;
	}
	FileDescriptor(const FileDescriptor&) = delete;
	FileDescriptor& operator=(const FileDescriptor&) = delete;

	int Get() const { return fFd; }
	// Hands the descriptor over: it is no longer closed here.
	int Release()
	{
		const int fd = fFd;
		fFd = -1;
		return fd;
	}
	// Closes now, for callers that must see the result of close.
	int Close()
	{
		int result = close(fFd);
		fFd = -1;
		return result;
	}

private:
	int fFd = -1;
};

// Reads what is left of `fd` into `text`: B_BAD_DATA when that is more than `limit` bytes.
status_t read_rest(int fd, size_t limit, std::string* text)
{
	text->clear();
	char buffer[4096];
	while (true) {
		ssize_t got = read(fd, buffer, sizeof(buffer));
		if (got < 0) {
			if (errno == EINTR)
				continue;
			return status_from_errno(errno);
		}
		if (got == 0)
			return B_OK;
		if (text->size() + static_cast<size_t>(got) > limit)
			return B_BAD_DATA;
		text->append(buffer, static_cast<size_t>(got));
	}
}

status_t write_all(int fd, std::string_view text)
{
	while (!text.empty()) {
		ssize_t written = write(fd, text.data(), text.size());
		if (written < 0) {
			if (errno == EINTR)
				continue;
			return status_from_errno(errno);
		}
		text.remove_prefix(static_cast<size_t>(written));
	}
	return B_OK;
}

std::string directory_of(const std::string& path)
{
	size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return ".";
	if (slash == 0)
		return "/";
	return path.substr(0, slash);
}

}  // namespace

status_t resolve_links(const std::string& path, std::string* target)
{
	std::string current = path;
	// As many links as the kernel follows in one path.
	for (int followed = 0; followed <= 40; followed++) {
		char link[PATH_MAX];
		const ssize_t length = readlink(current.c_str(), link, sizeof link);
		if (length < 0) {
			// Not a link (EINVAL), or nothing there yet (ENOENT): this is the file.
			if (errno != EINVAL && errno != ENOENT)
				return status_from_errno(errno);
			*target = current;
			return B_OK;
		}
		if (static_cast<size_t>(length) == sizeof link) {
			errno = ENAMETOOLONG;
			return status_from_errno(errno);
		}
		const std::string next(link, static_cast<size_t>(length));
		current = next[0] == '/' ? next : directory_of(current) + "/" + next;
	}
	errno = ELOOP;
	return status_from_errno(errno);
}

status_t read_text_file(const std::string& path, size_t limit, std::string* text, Links links)
{
	int fd = -1;
	status_t status = open_regular_file(path.c_str(),
		O_RDONLY | (links == Links::kRefuse ? O_NOFOLLOW : 0), &fd);
	FileDescriptor file(fd);
	if (status != B_OK)
		return status;
	return read_rest(file.Get(), limit, text);
}

KeptTextFile::~KeptTextFile()
{
	Forget();
}

bool KeptTextFile::Unchanged(const std::string& path) const
{
	struct stat now;
	if (fFd < 0 || lstat(path.c_str(), &now) != 0)
		return false;
	const auto same = [](const timespec& a, const timespec& b) {
		return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
	};
	return now.st_dev == fStatus.st_dev && now.st_ino == fStatus.st_ino
		&& now.st_size == fStatus.st_size && same(now.st_mtim, fStatus.st_mtim)
		&& same(now.st_ctim, fStatus.st_ctim);
}

status_t KeptTextFile::Read(const std::string& path, size_t limit, std::string* text)
{
	Forget();
	int fd = -1;
	status_t status = open_regular_file(path.c_str(), O_RDONLY | O_NOFOLLOW, &fd);
	FileDescriptor file(fd);
	if (status != B_OK)
		return status;
	if (fstat(file.Get(), &fStatus) != 0)
		return status_from_errno(errno);
	status = read_rest(file.Get(), limit, text);
	if (status == B_OK)
		fFd = file.Release();
	return status;
}

void KeptTextFile::Forget()
{
	if (fFd >= 0)
		close(fFd);
	fFd = -1;
}

status_t write_text_file_atomically(const std::string& path, std::string_view text, Links links)
{
	std::string target = path;
	if (links == Links::kFollow) {
		if (status_t status = resolve_links(path, &target); status != B_OK)
			return status;
	}
	// A name of its own for every writer: two writers never share a half-written file.
	std::string temporary = target + ".XXXXXX";
	FileDescriptor file(mkostemp(temporary.data(), O_CLOEXEC));
	if (file.Get() < 0)
		return status_from_errno(errno);

	status_t status = write_all(file.Get(), text);
	if (status == B_OK && fsync(file.Get()) != 0)
		status = status_from_errno(errno);
	if (file.Close() != 0 && status == B_OK)
		status = status_from_errno(errno);
	if (status == B_OK && rename(temporary.c_str(), target.c_str()) != 0)
		status = status_from_errno(errno);
	if (status != B_OK) {
		int error = errno;
		unlink(temporary.c_str());
		errno = error;
		return status;
	}

	// The rename itself reaches the disk with the directory. Some file systems cannot sync a
	// directory; the file is in place all the same, so that is not a failure.
	FileDescriptor directory(open(directory_of(target).c_str(),
		O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	if (directory.Get() >= 0)
		fsync(directory.Get());
	return B_OK;
}

status_t move_aside(const std::string& path, const std::string& suffix, std::string* aside)
{
	for (int copy = 0; copy < 1000; copy++) {
		*aside = path + suffix + (copy == 0 ? std::string() : "." + std::to_string(copy));
		if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside->c_str(), RENAME_NOREPLACE) == 0)
			return B_OK;
		if (errno == EEXIST)
			continue;
		if (errno != EINVAL && errno != ENOSYS)
			return status_from_errno(errno);
		// A file system without renameat2's flags: a hard link is made only where no name is.
		if (link(path.c_str(), aside->c_str()) == 0) {
			unlink(path.c_str());
			return B_OK;
		}
		if (errno != EEXIST)
			return status_from_errno(errno);
	}
	errno = EEXIST;
	return status_from_errno(errno);
}

std::optional<std::vector<std::string_view>> split_lines(std::string_view text)
{
	if (text.find('\0') != std::string_view::npos)
		return std::nullopt;
	std::vector<std::string_view> lines;
	while (!text.empty()) {
		size_t newline = text.find('\n');
		if (newline == std::string_view::npos)
			return std::nullopt;
		lines.push_back(text.substr(0, newline));
		text.remove_prefix(newline + 1);
	}
	return lines;
}

}  // namespace kit
