// Whole small text files: read at once, replaced atomically, split into lines. On failure errno
// still tells why.
#pragma once

#include <SupportDefs.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// B_OK with the content, B_ENTRY_NOT_FOUND when the file does not exist, B_BAD_DATA when it is
// larger than `limit` bytes, another error when it cannot be read.
status_t read_text_file(const std::string& path, size_t limit, std::string* text);

// Writes `text` to a temporary file beside `path`, flushes it to disk and renames it over `path`:
// a reader sees the old content or the new, never a part.
status_t write_text_file_atomically(const std::string& path, std::string_view text);

// The lines of `text` without their newlines; none when the last line has no newline (a
// truncated file) or the text holds a NUL byte.
std::optional<std::vector<std::string_view>> split_lines(std::string_view text);

}  // namespace kit
