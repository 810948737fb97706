/*
 * Turns a display_mode into one line of text and back, with or without a leading number. Reading
 * splits the line at blanks and passes each word through parse_field, which is strict about form
 * and range, so that a damaged line gives no mode instead of a wrong one. The order of fields in
 * format_mode_record and parse_mode_record must stay the same.
 */
#include "ModeRecord.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <vector>

namespace kit {

namespace {

constexpr size_t kRecordFields = 16;

std::vector<std::string_view> split_blanks(std::string_view text)
{
	std::vector<std::string_view> words;
	size_t start = 0;
	while (true) {
		// Two blanks in a row give an empty word, which parse_field then refuses. For the last
		// word `blank` is npos, and substr cuts the huge length down to what is left.
		size_t blank = text.find(' ', start);
		words.push_back(text.substr(start, blank - start));
		if (blank == std::string_view::npos)
			return words;
		start = blank + 1;
	}
}

// Decimal digits, or "0x" and hexadecimal digits: from_chars takes no sign for an unsigned
// value, and nothing may be left over.
template <typename T>
bool parse_field(std::string_view word, bool hexadecimal, T* value)
{
	int base = 10;
	if (hexadecimal) {
		// Three characters at least: the prefix alone is no number.
		if (word.size() < 3 || word.substr(0, 2) != "0x")
			return false;
		word.remove_prefix(2);
		base = 16;
	}
	// Read at full width first, then compared with the field's own maximum: 65536 for a 16-bit
	// field is refused here, where a plain cast would make it 0.
	uint64 wide = 0;
	auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), wide, base);
	if (error != std::errc() || end != word.data() + word.size())
		return false;
	if (wide > static_cast<uint64>(std::numeric_limits<T>::max()))
		return false;
	*value = static_cast<T>(wide);
	return true;
}

}  // namespace

std::string format_mode_record(const display_mode& mode)
{
	const display_timing& t = mode.timing;
	// Sixteen fields of at most ten characters and fifteen blanks make 175, so the record is never
	// cut short.
	char text[200];
	snprintf(text, sizeof(text), "%u %u %u %u %u %u %u %u %u 0x%x 0x%x %u %u %u %u 0x%x",
		t.pixel_clock, t.h_display, t.h_sync_start, t.h_sync_end, t.h_total, t.v_display,
		t.v_sync_start, t.v_sync_end, t.v_total, t.flags, mode.space, mode.virtual_width,
		mode.virtual_height, mode.h_display_start, mode.v_display_start, mode.flags);
	return text;
}

std::optional<display_mode> parse_mode_record(std::string_view text)
{
	std::vector<std::string_view> words = split_blanks(text);
	if (words.size() != kRecordFields)
		return std::nullopt;

	display_mode mode;
	display_timing& t = mode.timing;
	// Stops at the first bad field and leaves the rest of `mode` unset, which is why it is
	// returned only when all are read.
	bool ok = parse_field(words[0], false, &t.pixel_clock)
		&& parse_field(words[1], false, &t.h_display)
		&& parse_field(words[2], false, &t.h_sync_start)
		&& parse_field(words[3], false, &t.h_sync_end) && parse_field(words[4], false, &t.h_total)
		&& parse_field(words[5], false, &t.v_display)
		&& parse_field(words[6], false, &t.v_sync_start)
		&& parse_field(words[7], false, &t.v_sync_end) && parse_field(words[8], false, &t.v_total)
		&& parse_field(words[9], true, &t.flags) && parse_field(words[10], true, &mode.space)
		&& parse_field(words[11], false, &mode.virtual_width)
		&& parse_field(words[12], false, &mode.virtual_height)
		&& parse_field(words[13], false, &mode.h_display_start)
		&& parse_field(words[14], false, &mode.v_display_start)
		&& parse_field(words[15], true, &mode.flags);
	if (!ok)
		return std::nullopt;
	return mode;
}

std::string format_numbered_record(int32 number, const display_mode& mode)
{
	return std::to_string(number) + " " + format_mode_record(mode);
}

std::optional<std::pair<int32, display_mode>> parse_numbered_record(std::string_view line)
{
	// Only the first blank separates the number; everything after it must be one whole record.
	size_t blank = line.find(' ');
	if (blank == std::string_view::npos)
		return std::nullopt;
	std::optional<int32> number = parse_number(line.substr(0, blank));
	std::optional<display_mode> mode = parse_mode_record(line.substr(blank + 1));
	if (!number || !mode)
		return std::nullopt;
	return std::pair{*number, *mode};
}

std::optional<int32> parse_number(std::string_view word)
{
	int32 value = 0;
	if (!parse_field(word, false, &value))
		return std::nullopt;
	return value;
}

}  // namespace kit
