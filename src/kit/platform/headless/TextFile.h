// Whole small text files: read at once, replaced atomically, split into lines. On failure errno
// still tells why.
#pragma once

#include <SupportDefs.h>

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Whether a symbolic link in place of the file is followed (a boot file kept by a dotfile
// manager) or refused (files in the runtime directory, which only we write).
enum class Links { kRefuse, kFollow };

// B_OK with the content, B_ENTRY_NOT_FOUND when the file does not exist, B_BAD_DATA when it is
// larger than `limit` bytes, B_BAD_TYPE when it is not a regular file (a FIFO is never waited
// on), another error when it cannot be read.
status_t read_text_file(const std::string& path, size_t limit, std::string* text,
	Links links = Links::kRefuse);

// A text file read through a descriptor kept open, so that whether the name still leads to that
// file, unchanged, is known from one lstat: while the descriptor holds the file, no other file
// can be given its inode's number, and a file changed in place shows a new size or new times.
// Symbolic links are refused, as files in the runtime directory are read.
class KeptTextFile {
public:
	KeptTextFile() = default;
	~KeptTextFile();
	KeptTextFile(const KeptTextFile&) = delete;
	KeptTextFile& operator=(const KeptTextFile&) = delete;

	// Reads `path` as read_text_file does and keeps the file, or keeps nothing on failure.
	status_t Read(const std::string& path, size_t limit, std::string* text);
	// Whether `path` still names the file read last and it has not changed since.
	bool Unchanged(const std::string& path) const;
	void Forget();

private:
	int fFd = -1;
	struct stat fStatus {};
};

// Writes `text` to a temporary file of a unique name beside `path`, flushes it to disk and renames
// it over `path`: a reader sees the old content or the new, never a part. Following links, the
// file that the link leads to is replaced and the link stays.
status_t write_text_file_atomically(const std::string& path, std::string_view text,
	Links links = Links::kRefuse);

// The file that `path` leads to through any chain of symbolic links; `path` itself when it is
// none. A link to nothing leads to the name it holds.
status_t resolve_links(const std::string& path, std::string* target);

// Renames `path` to `path` + `suffix`, or, where an earlier copy has that name, to the first of
// `path` + `suffix` + ".1", ".2", ... that is free, into `aside`: no earlier copy is replaced.
status_t move_aside(const std::string& path, const std::string& suffix, std::string* aside);

// The lines of `text` without their newlines; none when the last line has no newline (a
// truncated file) or the text holds a NUL byte.
std::optional<std::vector<std::string_view>> split_lines(std::string_view text);

}  // namespace kit
