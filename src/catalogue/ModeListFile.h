// Reading and rewriting the mode list file on disk. The file is always rewritten in place, never
// replaced by a new file, so that its "position" attribute survives every rewrite.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace catalogue {

// A settings file beyond this size, or with more lines than kMaxFileLines, is not read (nor
// rewritten), and no rewrite makes one: it cannot be a list of modes kept by hand, and reading
// it whole could exhaust memory (each line that holds no mode is kept in memory as a line of
// its own). Both leave room for a million stored modes.
constexpr size_t kMaxFileSize = 64 * 1024 * 1024;
constexpr size_t kMaxFileLines = 2 * 1024 * 1024;

enum class ReadStatus {
	kRead,
	kMissing,     // no file yet (or no path): the first start
	kUnreadable,  // the file exists but could not be read whole
};

struct FileText {
	ReadStatus status = ReadStatus::kMissing;
	std::string text;
};

FileText read_mode_list_file(const char* path);

enum class Creation { kMayCreate, kMustExist };

struct RewriteResult {
	int error = 0;          // 0 on success, else the errno of the step that failed
	bool restored = true;   // after a failure: the file holds its previous bytes again
	bool ok() const { return error == 0; }
};

// Replaces the content of the file at `path` by `content`. The file is opened for writing as
// it is (created only with kMayCreate when it is missing), the new bytes are written over the
// old ones in one piece, the length set and the file synced. If any step fails, the previous
// bytes are written back (or a file created here is removed again). A `content` beyond
// kMaxFileSize or kMaxFileLines is refused with EFBIG before the file is touched.
RewriteResult rewrite_mode_list_file(const char* path, std::string_view content,
	Creation creation);

// The line for standard error when a rewrite failed.
std::string rewrite_failure_report(const RewriteResult& result);

}  // namespace catalogue
