#include "catalogue/ModeList.h"

#include <TimingFlags.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace catalogue {

namespace {

// The white space that separates fields, as the C library's isspace knows it; '\n' ends a line.
constexpr std::string_view kBlanks = " \t\v\f\r";

// One of kBlanks, compared directly: every byte of the file passes through here, and a search of
// the set would make a library call for each.
constexpr bool is_blank(char c)
{
	return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

size_t skip_blanks(std::string_view text, size_t position)
{
	while (position < text.size() && is_blank(text[position]))
		position++;
	return position;
}

size_t skip_word(std::string_view text, size_t position)
{
	while (position < text.size() && !is_blank(text[position]))
		position++;
	return position;
}

std::string_view name_of(const video_mode& mode)
{
	return std::string_view(mode.name, strnlen(mode.name, sizeof(mode.name)));
}

// from_chars takes a leading '-' but not a '+'; a lone '+' before the digits is allowed, as
// the C library's number readers allow it.
std::string_view without_plus(std::string_view text)
{
	if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
		text.remove_prefix(1);
	return text;
}

// The float nearest to `text` when it is digits with at most one '.' between them, as clocks
// are written, and few enough digits that one float division gives that float: the digits as an
// integer below 2^24 and the power of ten up to 10^10 are both floats exactly, and the division
// rounds their exact quotient to the nearest float, which is what from_chars gives too. Nothing
// for any other text, which from_chars reads instead, for a fraction of the cost.
std::optional<float> plain_decimal(std::string_view text)
{
	static constexpr float kPowersOfTen[] = {
		1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
	constexpr uint32 kExactLimit = uint32(1) << 24;
	uint32 digits = 0;
	size_t count = 0;
	size_t point = std::string_view::npos;
	for (size_t i = 0; i < text.size(); i++) {
		const unsigned digit = unsigned(text[i] - '0');
		if (digit <= 9) {
			digits = digits * 10 + digit;
			if (digits >= kExactLimit)
				return std::nullopt;
			count++;
		} else if (text[i] == '.' && point == std::string_view::npos && count > 0) {
			point = i;
		} else {
			return std::nullopt;
		}
	}
	const size_t decimals = point == std::string_view::npos ? 0 : text.size() - point - 1;
	if (count == 0 || (point != std::string_view::npos && decimals == 0)
		|| decimals >= std::size(kPowersOfTen))
		return std::nullopt;
	return float(digits) / kPowersOfTen[decimals];
}

// Reads a decimal int32 at `next` (a '-' or a lone '+' before the digits, as the C library's
// number readers take them) and moves `next` past it. False, with `next` and `value` untouched,
// when there is no such number or it does not fit. Eleven numbers of every line of the file are
// read here: inlined into its callers, reading a file takes a tenth less time.
[[gnu::always_inline]] inline bool read_int32(const char** next, const char* stop, int32* value)
{
	const char* at = *next;
	if (stop - at > 1 && at[0] == '+' && at[1] != '-' && at[1] != '+')
		at++;
	const bool negative = at != stop && *at == '-';
	if (negative)
		at++;
	constexpr uint64 kLargestMagnitude = uint64(std::numeric_limits<int32>::max()) + 1;
	const char* const digits = at;
	uint64 magnitude = 0;
	while (at != stop && unsigned(*at - '0') <= 9) {
		magnitude = magnitude * 10 + unsigned(*at - '0');
		if (magnitude > kLargestMagnitude)
			return false;
		at++;
	}
	if (at == digits || magnitude > kLargestMagnitude - (negative ? 0 : 1))
		return false;
	*next = at;
	*value = negative ? int32(-int64(magnitude)) : int32(magnitude);
	return true;
}

// Reads the word at `start` as a decimal int32 and sets `end` past it, in one pass, so that each
// character of the word is looked at once. False, with `value` untouched, for a word that is not
// such a number or does not fit.
bool read_int32_word(std::string_view text, size_t start, size_t* end, int32* value)
{
	const char* next = text.data() + start;
	const char* const stop = text.data() + text.size();
	int32 read = 0;
	if (!read_int32(&next, stop, &read) || (next != stop && !is_blank(*next)))
		return false;
	*end = size_t(next - text.data());
	*value = read;
	return true;
}

void append_int(std::string& out, int32 value)
{
	char buffer[16];
	auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
	out.append(buffer, end);
}

// The width, height and refresh a display form starts with.
struct NameNumbers {
	int32 width = 0;
	int32 height = 0;
	int32 refresh = 0;
};

size_t decimal_length(int32 value)
{
	size_t length = value < 0 ? 2 : 1;
	for (int64 rest = value < 0 ? -int64(value) : value; rest >= 10; rest /= 10)
		length++;
	return length;
}

// The length of "%dx%dx%dHz" with the numbers.
size_t file_form_length(const NameNumbers& numbers)
{
	return decimal_length(numbers.width) + decimal_length(numbers.height)
		+ decimal_length(numbers.refresh) + 4;
}

// The numbers as scanf's "%d x %d ~ %d" reads them: white space before each number and around
// each of 'x' and '~' is skipped, each number is a sign and digits, and whatever follows the
// third is left. Nothing when that fails, a number does not fit an int32, or their file form
// "%dx%dx%dHz" would be longer than kMaxFileNameLength.
std::optional<NameNumbers> name_numbers(std::string_view display)
{
	const char* next = display.data();
	const char* const stop = display.data() + display.size();
	auto skip_space = [&] {
		while (next != stop && (is_blank(*next) || *next == '\n'))
			next++;
	};
	auto literal = [&](char c) {
		skip_space();
		if (next == stop || *next != c)
			return false;
		next++;
		return true;
	};
	NameNumbers numbers;
	skip_space();
	if (!read_int32(&next, stop, &numbers.width) || !literal('x'))
		return std::nullopt;
	skip_space();
	if (!read_int32(&next, stop, &numbers.height) || !literal('~'))
		return std::nullopt;
	skip_space();
	if (!read_int32(&next, stop, &numbers.refresh)
		|| file_form_length(numbers) > kMaxFileNameLength)
		return std::nullopt;
	return numbers;
}

// A count with its thousands separated by commas: 999990 gives "999,990".
std::string grouped(size_t count)
{
	std::string digits = std::to_string(count);
	for (size_t at = digits.size(); at > 3; at -= 3)
		digits.insert(at - 3, 1, ',');
	return digits;
}

// The display form of `word` into `name`, whose first two 'x' stand at `first` and `second`, the
// rest of `name` cleared, without a heap allocation: every line read builds one. `word` has at
// most kMaxFileNameLength characters. Returns the length.
size_t put_display_form(std::string_view word, size_t first, size_t second,
	char (&name)[sizeof(video_mode::name)])
{
	char* out = name;
	const auto put = [&out](std::string_view part) {
		std::memcpy(out, part.data(), part.size());
		out += part.size();
	};
	put(word.substr(0, first));
	put(" x ");
	put(word.substr(first + 1, second - first - 1));
	put(" ~ ");
	put(word.substr(second + 1));
	const size_t length = size_t(out - name);
	std::memset(out, 0, sizeof(name) - length);
	return length;
}

// The display form of `word` written into `name` (see put_display_form), or nothing when
// display_form gives nothing.
std::optional<size_t> write_display_form(std::string_view word,
	char (&name)[sizeof(video_mode::name)])
{
	const size_t first = word.find('x');
	const size_t second = first == std::string_view::npos ? first : word.find('x', first + 1);
	if (word.size() > kMaxFileNameLength || second == std::string_view::npos
		|| word.find('\0') != std::string_view::npos)
		return std::nullopt;
	return put_display_form(word, first, second, name);
}

// A name in file form that has a display form and one to be written back in.
struct NameWord {
	NameNumbers numbers;
	size_t first = 0;  // where its first 'x' stands
	size_t second = 0;  // and its second
};

// What write_display_form and name_numbers make of `word`, a word without white space, read
// from the word itself: the display form sets " x " and " ~ " in the places of the first two
// 'x', so the parts before and between them must each be one number and the part after the
// second must begin with one. Reading the word once spares finding its 'x' and reading its
// display form again for every line of the file. Nothing when either would give nothing.
std::optional<NameWord> read_name_word(std::string_view word)
{
	if (word.size() > kMaxFileNameLength)
		return std::nullopt;
	const char* next = word.data();
	const char* const stop = word.data() + word.size();
	NameWord name;
	const auto number_then_x = [&](int32* value, size_t* cross) {
		if (!read_int32(&next, stop, value) || next == stop || *next != 'x')
			return false;
		*cross = size_t(next - word.data());
		next++;
		return true;
	};
	if (!number_then_x(&name.numbers.width, &name.first)
		|| !number_then_x(&name.numbers.height, &name.second)
		|| !read_int32(&next, stop, &name.numbers.refresh)
		|| file_form_length(name.numbers) > kMaxFileNameLength
		|| std::find(next, stop, '\0') != stop)
		return std::nullopt;
	return name;
}

}  // namespace

std::optional<std::string> display_form(std::string_view word)
{
	char name[sizeof(video_mode::name)];
	const std::optional<size_t> length = write_display_form(word, name);
	if (!length)
		return std::nullopt;
	return std::string(name, *length);
}

std::optional<std::string> file_form(std::string_view display)
{
	const std::optional<NameNumbers> numbers = name_numbers(display);
	if (!numbers)
		return std::nullopt;
	std::string word;
	word.reserve(kMaxFileNameLength);
	append_int(word, numbers->width);
	word.push_back('x');
	append_int(word, numbers->height);
	word.push_back('x');
	append_int(word, numbers->refresh);
	word.append("Hz");
	return word;
}

namespace {

// The words after the ten fields: none, or flag words in any order and case, a polarity that is
// not named being positive.
bool read_flag_words(std::string_view line, size_t position, uint32* flags)
{
	uint32 read = kit::kPositiveSyncs;
	for (size_t start = skip_blanks(line, position); start < line.size();
		 start = skip_blanks(line, position)) {
		position = skip_word(line, start);
		bool positive = false;
		uint32 polarity = 0;
		switch (kit::flag_word(line.substr(start, position - start), &positive)) {
			case kit::FlagWord::kHSync:
				polarity = B_POSITIVE_HSYNC;
				break;
			case kit::FlagWord::kVSync:
				polarity = B_POSITIVE_VSYNC;
				break;
			case kit::FlagWord::kInterlace:
				read |= B_TIMING_INTERLACED;
				continue;
			case kit::FlagWord::kDoubleScan:
				read |= B_TIMING_DOUBLESCAN;
				continue;
			case kit::FlagWord::kNone:
				return false;
		}
		read = positive ? (read | polarity) : (read & ~polarity);
	}
	*flags = read;
	return true;
}

}  // namespace

bool is_storable_name(std::string_view file_name)
{
	if (file_name.find_first_of(kBlanks) != std::string_view::npos
		|| file_name.find('\n') != std::string_view::npos)
		return false;
	const std::optional<std::string> display = display_form(file_name);
	return display && file_form(*display) == file_name;
}

std::string format_clock(uint32 pixel_clock)
{
	const float mhz = float(double(pixel_clock) / 1000.0);
	char buffer[32];
	auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), mhz,
		std::chars_format::fixed, 3);
	return std::string(buffer, end);
}

std::optional<uint32> parse_clock(std::string_view text)
{
	text = without_plus(text);
	float mhz = 0;
	if (const std::optional<float> plain = plain_decimal(text)) {
		mhz = *plain;
	} else {
		const char* end = text.data() + text.size();
		auto [stop, error] = std::from_chars(text.data(), end, mhz, std::chars_format::general);
		if (error != std::errc() || stop != end)
			return std::nullopt;
	}
	// Also false for infinities and NaN.
	const double khz = std::round(double(mhz) * 1000.0);
	if (!(khz >= 0.0 && khz <= double(std::numeric_limits<uint32>::max())))
		return std::nullopt;
	return uint32(khz);
}

namespace {

// What parse_mode_line reads, into `mode`, which need not be cleared first. False when the line
// holds no mode, with `mode` partly written.
bool read_mode_line(std::string_view line, video_mode* mode)
{
	size_t start = skip_blanks(line, 0);
	size_t end = skip_word(line, start);
	const std::string_view word = line.substr(start, end - start);
	const std::optional<NameWord> name = read_name_word(word);
	if (!name)
		return false;
	put_display_form(word, name->first, name->second, mode->name);

	start = skip_blanks(line, end);
	end = skip_word(line, start);
	const std::optional<uint32> clock = parse_clock(line.substr(start, end - start));
	if (start == end || !clock)
		return false;
	mode->pixel_clock = *clock;

	int32* const targets[] = {&mode->h_display, &mode->h_back_porch, &mode->h_front_porch,
		&mode->h_total, &mode->v_display, &mode->v_back_porch, &mode->v_front_porch,
		&mode->v_total};
	for (int32* target : targets) {
		start = skip_blanks(line, end);
		if (!read_int32_word(line, start, &end, target))
			return false;
	}
	// Ten fields, then only the flag words of a mode that is not progressive with both syncs
	// positive.
	return read_flag_words(line, end, &mode->flags);
}

}  // namespace

std::optional<video_mode> parse_mode_line(std::string_view line)
{
	video_mode mode{};
	if (!read_mode_line(line, &mode))
		return std::nullopt;
	return mode;
}

ModeList parse_mode_list(std::string_view text)
{
	ModeList list;
	list.modes.resize(count_lines(text));
	list.modes.resize(parse_mode_lines(text, list.modes.data(), &list.kept));
	return list;
}

size_t count_lines(std::string_view text)
{
	return count_newlines(text) + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

size_t parse_mode_lines(std::string_view text, video_mode* modes, std::vector<KeptLine>* kept)
{
	size_t count = 0;
	size_t line_number = 0;
	size_t start = 0;
	while (start < text.size()) {
		const size_t end = text.find('\n', start);
		const std::string_view line = text.substr(start,
			end == std::string_view::npos ? std::string_view::npos : end - start);
		line_number++;
		// Read in place: a line that holds no mode leaves the record to the next one.
		if (read_mode_line(line, &modes[count]))
			count++;
		else
			kept->push_back({std::string(line), line_number, count});
		if (end == std::string_view::npos)
			break;
		start = end + 1;
	}
	return count;
}

std::string format_mode_line(const video_mode& mode, std::string_view file_name, LineForm form)
{
	std::string line(file_name);
	line.push_back('\t');
	line.append(format_clock(mode.pixel_clock));
	line.push_back('\t');
	const int32 horizontal[] = {
		mode.h_display, mode.h_back_porch, mode.h_front_porch, mode.h_total};
	const int32 vertical[] = {mode.v_display, mode.v_back_porch, mode.v_front_porch, mode.v_total};
	for (int i = 0; i < 4; i++) {
		if (i > 0)
			line.push_back(' ');
		append_int(line, horizontal[i]);
	}
	line.append(form == LineForm::kRewritten ? "\t\t" : "\t");
	for (int i = 0; i < 4; i++) {
		if (i > 0)
			line.push_back(' ');
		append_int(line, vertical[i]);
	}
	const uint32 flags = mode.flags & kit::kModeLineFlags;
	if (flags != kit::kPositiveSyncs) {
		line.push_back('\t');
		line.append(kit::flag_words(flags));
	}
	line.push_back('\n');
	return line;
}

std::string compose_mode_list(std::span<const video_mode> stored, std::span<const KeptLine> kept,
	std::optional<size_t> leave_out, const video_mode* appended)
{
	std::string content;
	size_t next_kept = 0;
	auto put_kept_up_to = [&](size_t position) {
		for (; next_kept < kept.size() && kept[next_kept].position <= position; next_kept++) {
			content.append(kept[next_kept].text);
			content.push_back('\n');
		}
	};
	for (size_t i = 0; i < stored.size(); i++) {
		put_kept_up_to(i);
		if (leave_out == i)
			continue;
		const std::string_view name = name_of(stored[i]);
		content.append(format_mode_line(stored[i], file_form(name).value_or(std::string(name)),
			LineForm::kRewritten));
	}
	put_kept_up_to(std::numeric_limits<size_t>::max());
	if (appended != nullptr)
		content.append(format_mode_line(*appended, name_of(*appended), LineForm::kAppended));
	return content;
}

size_t count_newlines(std::string_view text)
{
	// Sixteen bytes at a time, with no call per line as memchr needs one: each comparison gives
	// 0xff for a newline, subtracted from a byte counter per lane that is emptied every 255
	// rounds, before it could wrap.
	using Bytes = unsigned char __attribute__((vector_size(16)));
	constexpr Bytes kNewlines = Bytes{} + '\n';
	size_t count = 0;
	size_t i = 0;
	while (text.size() - i >= sizeof(Bytes)) {
		Bytes lanes{};
		const size_t rounds = std::min((text.size() - i) / sizeof(Bytes), size_t(255));
		for (size_t round = 0; round < rounds; round++, i += sizeof(Bytes)) {
			Bytes bytes;
			std::memcpy(&bytes, text.data() + i, sizeof(Bytes));
			lanes -= Bytes(bytes == kNewlines);
		}
		for (size_t lane = 0; lane < sizeof(Bytes); lane++)
			count += lanes[lane];
	}
	for (; i < text.size(); i++)
		count += text[i] == '\n';
	return count;
}

std::string kept_lines_report(std::span<const KeptLine> kept)
{
	constexpr size_t kNamed = 10;
	if (kept.empty())
		return std::string();
	std::string report = "Scanwright : settings file lines not read as modes, kept as they are:";
	const size_t named = std::min(kept.size(), kNamed);
	for (size_t i = 0; i < named; i++) {
		report.append(i == 0 ? " line " : ", line ");
		report.append(std::to_string(kept[i].line_number));
	}
	if (kept.size() > named) {
		report.append(" and ");
		report.append(grouped(kept.size() - named));
		report.append(" more");
	}
	report.push_back('\n');
	return report;
}

bool same_kept_texts(std::span<const KeptLine> a, std::span<const KeptLine> b)
{
	return std::equal(a.begin(), a.end(), b.begin(), b.end(),
		[](const KeptLine& x, const KeptLine& y) { return x.text == y.text; });
}

bool same_entry(const video_mode& a, const video_mode& b)
{
	return name_of(a) == name_of(b) && a.pixel_clock == b.pixel_clock && a.h_display == b.h_display
		&& a.h_back_porch == b.h_back_porch && a.h_front_porch == b.h_front_porch
		&& a.h_total == b.h_total && a.v_display == b.v_display && a.v_back_porch == b.v_back_porch
		&& a.v_front_porch == b.v_front_porch && a.v_total == b.v_total;
}

}  // namespace catalogue
