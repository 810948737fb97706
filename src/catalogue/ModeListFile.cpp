#include "catalogue/ModeListFile.h"

#include "catalogue/ModeList.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace catalogue {

namespace {

// Closes the descriptor on every way out of a function.
class FileDescriptor {
public:
	explicit FileDescriptor(int fd)
		: fFd(fd)
	{
	}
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

// A journal holds a file's content and one line more, of at most this many bytes.
constexpr size_t kJournalLineLimit = 80;

bool within_limits(std::string_view text, size_t extra_lines = 0)
{
	return text.size() <= kMaxFileSize + extra_lines * kJournalLineLimit
		&& count_lines(text) <= kMaxFileLines + extra_lines;
}

// Reads the whole file from offset 0, a regular file only. Returns 0 or an errno; EFBIG beyond
// kMaxFileSize or kMaxFileLines, with room for `extra_lines` more.
int read_all(int fd, std::string* text, size_t extra_lines = 0)
{
	const size_t size_limit = kMaxFileSize + extra_lines * kJournalLineLimit;
	struct stat info;
	if (fstat(fd, &info) != 0)
		return errno;
	if (!S_ISREG(info.st_mode))
		return EINVAL;
	if (size_t(info.st_size) > size_limit)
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
			return within_limits(*text, extra_lines) ? 0 : EFBIG;
		if (text->size() + size_t(count) > size_limit)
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

// Writes `bytes` to a new file at `path`, replacing what is there, and syncs it.
int write_new_file(const std::string& path, std::string_view bytes)
{
	FileDescriptor fd(open(path.c_str(),
		O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0600));
	if (fd.Get() < 0)
		return errno;
	return write_all(fd.Get(), bytes);
}

// Syncs the directory that holds `path`, so that a name made or removed in it is on disk.
int sync_directory_of(const char* path)
{
	const std::string_view whole(path);
	const size_t slash = whole.rfind('/');
	const std::string directory = slash == std::string_view::npos ? std::string(".")
		: slash == 0                                              ? std::string("/")
					 : std::string(whole.substr(0, slash));
	FileDescriptor fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	if (fd.Get() < 0 || fsync(fd.Get()) != 0)
		return errno;
	return 0;
}

// The journal's last line, after the previous content: its mark and the number of bytes before
// it. The name "<file>~" is also where editors keep a backup of a file edited by hand; only a
// journal that ends with this line, whole, is ever put back, and one cut short by a kill while
// it was written is not (the file itself was not touched yet then).
constexpr std::string_view kJournalMark = "\nScanwright journal; bytes before this line: ";

std::string journal_trailer(size_t content_size)
{
	return std::string(kJournalMark) + std::to_string(content_size) + "\n";
}

// The previous content a journal holds, or nothing when `journal` is not one of ours, whole.
std::optional<std::string_view> journal_content(std::string_view journal)
{
	const size_t mark = journal.rfind(kJournalMark);
	if (mark == std::string_view::npos || journal.empty() || journal.back() != '\n')
		return std::nullopt;
	if (journal.substr(mark) != journal_trailer(mark))
		return std::nullopt;
	return journal.substr(0, mark);
}

int write_journal(const char* path, std::string_view previous)
{
	std::string journal(previous);
	journal.append(journal_trailer(previous.size()));
	int error = write_new_file(journal_path(path), journal);
	if (error == 0)
		error = sync_directory_of(path);
	if (error != 0)
		unlink(journal_path(path).c_str());
	return error;
}

int remove_journal(const char* path)
{
	if (unlink(journal_path(path).c_str()) != 0 && errno != ENOENT)
		return errno;
	return sync_directory_of(path);
}

// A write beyond a file-size limit raises SIGXFSZ, whose default action ends the process in the
// middle of a rewrite; ignored, the write fails with EFBIG and the rewrite can undo itself.
void ignore_file_size_signal()
{
	struct sigaction ignore {};
	ignore.sa_handler = SIG_IGN;
	sigaction(SIGXFSZ, &ignore, nullptr);
}

// Whether the file holds exactly `expected` now.
bool holds(int fd, std::string_view expected)
{
	std::string now;
	return read_all(fd, &now) == 0 && now == expected;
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
	file.status = read_all(fd.Get(), &file.text) == 0 ? ReadStatus::kRead : ReadStatus::kUnreadable;
	if (file.status != ReadStatus::kRead)
		file.text.clear();
	return file;
}

std::string journal_path(const char* path)
{
	return std::string(path) + "~";
}

RewriteResult rewrite_mode_list_file(const char* path, std::string_view content)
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
	ignore_file_size_signal();

	// The existing file is opened as it is, without truncating it: its bytes are still needed
	// should the new ones not fit.
	bool created = false;
	int raw = open(path, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
	if (raw < 0 && errno == ENOENT) {
		raw = open(path, O_RDWR | O_CLOEXEC | O_NOCTTY | O_CREAT | O_EXCL, 0644);
		created = raw >= 0;
	}
	if (raw < 0) {
		result.error = errno;
		return result;
	}
	FileDescriptor fd(raw);

	std::string previous;
	if (!created)
		result.error = read_all(fd.Get(), &previous);
	if (result.error == 0) {
		result.error = write_journal(path, previous);
		result.journal = result.error != 0;
	}
	if (result.error != 0) {
		if (created)
			unlink(path);
		return result;
	}

	result.error = write_all(fd.Get(), content);
	// Once the new content is on disk, the journal must go: left behind, it would put the old
	// content back at the next reading. If it cannot be removed, the old content goes back now.
	if (result.error == 0)
		result.error = remove_journal(path);
	if (result.error == 0)
		return result;

	if (created) {
		result.restored = unlink(path) == 0 || errno == ENOENT;
	} else {
		// Bytes beyond a file-size limit were never overwritten, so the write-back may fail
		// where the file holds its previous content all the same: what it holds decides.
		write_all(fd.Get(), previous);
		result.restored = holds(fd.Get(), previous);
	}
	if (result.restored)
		remove_journal(path);
	return result;
}

std::string rewrite_failure_report(const char* path, const RewriteResult& result)
{
	std::string report = "Scanwright : can't write settings file! (";
	if (result.journal) {
		report.append("can't keep its previous content in ");
		report.append(journal_path(path));
		report.append(": ");
	}
	report.append(std::strerror(result.error));
	report.append(")");
	if (!result.restored) {
		report.append("; its previous content is kept in ");
		report.append(journal_path(path));
		report.append(" and will be put back before the file is read again");
	}
	report.append("\n");
	return report;
}

std::string recover_mode_list_file(const char* path)
{
	if (path == nullptr)
		return std::string();
	const std::string journal = journal_path(path);
	FileDescriptor saved(open(journal.c_str(),
		O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
	if (saved.Get() < 0)
		return std::string();
	std::string text;
	if (read_all(saved.Get(), &text, 1) != 0)
		return std::string();
	const std::optional<std::string_view> previous = journal_content(text);
	if (!previous)
		return std::string();
	ignore_file_size_signal();

	FileDescriptor fd(open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644));
	int error = fd.Get() < 0 ? errno : write_all(fd.Get(), *previous);
	if (error == 0)
		error = remove_journal(path);
	if (error != 0)
		return "Scanwright : can't put the settings file back from " + journal + " ("
			+ std::strerror(error) + "); it is left there\n";
	return "Scanwright : settings file was not completely rewritten; its previous content is "
		   "put back from "
		+ journal + "\n";
}

}  // namespace catalogue
