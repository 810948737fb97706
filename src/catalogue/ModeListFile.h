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
	kMissing,  // no file yet (or no path): the first start
	kUnreadable,  // the file exists but could not be read whole
};

struct FileText {
	ReadStatus status = ReadStatus::kMissing;
	std::string text;
};

FileText read_mode_list_file(const char* path);

struct RewriteResult {
	int error = 0;  // 0 on success, else the errno of the step that failed
	bool journal = false;  // the step that failed was the writing of the journal
	bool restored = true;  // after a failure: the file holds its previous bytes again
	bool ok() const { return error == 0; }
};

// The journal of a rewrite: the file's previous content, beside it under its name and a '~'.
std::string journal_path(const char* path);

// Replaces the content of the file at `path` by `content`, in place, so that a kill at any
// instant loses nothing: the previous content is first written to the journal and synced, then
// the new bytes are written over the old ones, the length set and the file synced, and only
// then is the journal removed. A missing file is created. If any step fails, the previous
// bytes are written back (or a file created here is removed again); what the file then holds
// is read back to tell whether that worked. A `content` beyond kMaxFileSize or kMaxFileLines
// is refused with EFBIG before the file is touched. A file-size limit makes a write fail
// with EFBIG instead of killing the process.
RewriteResult rewrite_mode_list_file(const char* path, std::string_view content);

// The line for standard error when a rewrite failed.
std::string rewrite_failure_report(const char* path, const RewriteResult& result);

// Puts a journal left behind by an interrupted rewrite back over the file (in place, so that
// the file keeps its attribute) and removes it. Returns the line for standard error that says
// so, or an empty text when there was no journal.
std::string recover_mode_list_file(const char* path);

}  // namespace catalogue
