// The mode list file as text: one stored mode per line, ten white-space-separated fields
//
//     1024x768x75Hz	78.720	1024 176 16 1312		768 28 1 800
//
// (name in file form, clock in MHz, then the horizontal and the vertical group). These functions
// only turn text into entries and entries into text; ModeListFile does the reading and writing.
#pragma once

#include "catalogue/VideoMode.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// A file-form name has at most 15 characters: its display form is four longer and must fit
// the 19 characters of video_mode::name.
constexpr size_t kMaxFileNameLength = sizeof(video_mode::name) - 1 - 4;

// A line that holds no well-formed mode. It is kept as it stands and written back in its place.
struct KeptLine {
	std::string text;  // the line without its newline
	size_t line_number = 0;  // counted from 1
	size_t position = 0;  // the number of stored modes before it
};

struct ModeList {
	std::vector<video_mode> modes;  // names in display form
	std::vector<KeptLine> kept;
};

// The gap between the horizontal and the vertical group: two tabs on the lines rewritten from
// the catalogue, one on the line a Save appends. The reader takes both alike.
enum class LineForm { kRewritten, kAppended };

// The entry a line holds, or nothing when the line is not ten fields of a name with two 'x' that
// fits and starts with three integers (see file_form), a clock in MHz that rounds to an unsigned
// 32-bit count of kHz, and eight int32, followed by nothing but flag words ("-HSync +VSync
// Interlace", any order and case; a polarity left out is positive).
std::optional<video_mode> parse_mode_line(std::string_view line);

// Every line of `text` in order: the well-formed ones as stored modes, the others kept.
ModeList parse_mode_list(std::string_view text);

// The number of lines of `text` as parse_mode_list reads them: a last line without a newline
// counts too.
size_t count_lines(std::string_view text);

// What parse_mode_list does, into room the caller has made: the modes are written to `modes`,
// which has room for count_lines(text) entries, the kept lines appended to `kept`. Returns the
// number of modes written.
size_t parse_mode_lines(std::string_view text, video_mode* modes, std::vector<KeptLine>* kept);

// "1024x768x75Hz" gives "1024 x 768 ~ 75Hz": the parts before, between and after the first two
// 'x'. Nothing when the word has fewer than two 'x' or its display form would not fit `name`.
std::optional<std::string> display_form(std::string_view word);

// The name a stored mode is written back under: the width, height and refresh read from the
// start of its display form as "%d x %d ~ %dHz" reads them, printed with "%dx%dx%dHz", so
// "01024 x 768 ~ 75" gives "1024x768x75Hz" and "800 x 600 ~ 60hz" gives "800x600x60Hz".
// Nothing when the display form does not start with three int32 so read, or their file form
// would not fit kMaxFileNameLength.
std::optional<std::string> file_form(std::string_view display);

// A valid name for a Save: a word of at most 15 characters with two 'x' that reads back as itself.
bool is_storable_name(std::string_view file_name);

// The clock as written: kHz over 1000, narrowed to a 32-bit float, with three decimals.
std::string format_clock(uint32 pixel_clock);
// The clock as read: MHz as a 32-bit float, times 1000, rounded to the nearest kHz.
std::optional<uint32> parse_clock(std::string_view text);

// The line of a stored mode. A mode other than a progressive one with both syncs positive gets
// its flags after the ten fields, after a tab: "-HSync +VSync Interlace".
std::string format_mode_line(const video_mode& mode, std::string_view file_name, LineForm form);

// The new content of the file: the stored modes (display-form names) with the kept lines in
// their places, leaving out stored mode `leave_out` (counted from 0) if given, and `appended`
// (file-form name) as the last line if given.
std::string compose_mode_list(std::span<const video_mode> stored, std::span<const KeptLine> kept,
	std::optional<size_t> leave_out, const video_mode* appended);

// The number of '\n' in `text`.
size_t count_newlines(std::string_view text);

// The one line that names the kept lines on standard error, the first ten by number and then
// how many more; empty when there are none.
std::string kept_lines_report(std::span<const KeptLine> kept);

// Whether two sets of kept lines hold the same texts in the same order.
bool same_kept_texts(std::span<const KeptLine> a, std::span<const KeptLine> b);

// Whether two entries hold the same name (up to its NUL) and the same numbers.
bool same_entry(const video_mode& a, const video_mode& b);

}  // namespace catalogue
