/*
 * Searches pasted text line by line for the first run of nine or more numbers and turns it into a
 * display timing, or into a reason for refusing it. Each line is cut into words, and whatever
 * stands before its first run of numbers, such as a keyword or a quoted name, is passed over. The
 * run supplies the clock and eight timings, and the words after it must be flags. Status B_OK is
 * set only at the very end, once all checks have passed.
 */
#include <PastedModeLine.h>

#include <TimingFlags.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace kit {

namespace {

constexpr size_t kModeLineNumbers = 9;
constexpr double kMaxClockKHz = std::numeric_limits<uint32>::max();

// The words of one line, quoted ones as one word without their quotes, up to a '#' outside
// quotes.
std::vector<std::string> words_of(std::string_view line)
{
	std::vector<std::string> words;
	size_t at = 0;
	while (at < line.size()) {
		const char c = line[at];
		if (c == '#')
			break;
		if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
			at++;
			continue;
		}
		if (c == '"') {
			const size_t end = line.find('"', at + 1);
			const size_t stop = end == std::string_view::npos ? line.size() : end;
			// A quoted word never counts as a number: it is a name.
			words.push_back("\"" + std::string(line.substr(at + 1, stop - at - 1)));
			// Without a closing quote the word runs to the end of the line, and this step past the
			// end stops the loop.
			at = stop + 1;
			continue;
		}
		size_t end = at;
		while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '"'
			&& line[end] != '#' && line[end] != '\r' && line[end] != '\v' && line[end] != '\f')
			end++;
		words.emplace_back(line.substr(at, end - at));
		at = end;
	}
	return words;
}

// A decimal number: an optional sign, digits, an optional point with more digits.
bool is_number(const std::string& word)
{
	// Reading the first character relies on words never being empty: a bare word has at least one
	// character, and a quoted one keeps its opening quote, which also makes it fail here.
	size_t at = word[0] == '+' || word[0] == '-' ? 1 : 0;
	size_t digits = 0;
	bool point = false;
	for (; at < word.size(); at++) {
		if (word[at] >= '0' && word[at] <= '9')
			digits++;
		else if (word[at] == '.' && !point)
			point = true;
		else
			return false;
	}
	return digits > 0;
}

// Where the first run of numbers starts, and how long it is.
struct run {
	size_t start = 0;
	size_t length = 0;
};

run first_run(const std::vector<std::string>& words)
{
	for (size_t i = 0; i < words.size(); i++) {
		if (!is_number(words[i]))
			continue;
		size_t end = i;
		while (end < words.size() && is_number(words[end]))
			end++;
		return {i, end - i};
	}
	return {words.size(), 0};
}

pasted_mode_line refused(std::string why)
{
	pasted_mode_line result;
	result.refusal = std::move(why);
	return result;
}

bool read_value(const std::string& word, uint16* value, std::string* why)
{
	if (word.find('.') != std::string::npos) {
		*why = "the timing " + word + " is not a whole number";
		return false;
	}
	// A number too long for long long comes back as the largest or smallest one, so the range
	// check still refuses it.
	const long long number = std::strtoll(word.c_str(), nullptr, 10);
	if (number < 0 || number > std::numeric_limits<uint16>::max()) {
		*why = "the timing " + word + " is outside 0 to 65535";
		return false;
	}
	*value = static_cast<uint16>(number);
	return true;
}

// Needs a run of at least nine numbers, since the clock and timings are taken by position without
// checking the length again.
pasted_mode_line read_mode_line(const std::vector<std::string>& words, run numbers)
{
	if (numbers.length > kModeLineNumbers)
		return refused("the line has " + std::to_string(numbers.length)
			+ " numbers, more than a clock and eight timings");

	pasted_mode_line result;
	display_timing& t = result.timing;
	const std::string& clock = words[numbers.start];
	// The clock goes from MHz to whole kHz: "148.5" becomes 148500, while "0.0004" rounds to 0 and
	// is refused.
	const double khz = std::round(std::strtod(clock.c_str(), nullptr) * 1000);
	if (khz <= 0)
		return refused(khz == 0 ? "the pixel clock is 0" : "the pixel clock is negative");
	if (khz > kMaxClockKHz)
		return refused("the pixel clock " + clock + " MHz is beyond 4294967.295 MHz");
	// The conversion must come after the range checks, because converting a double that does not
	// fit in uint32 is undefined.
	t.pixel_clock = static_cast<uint32>(khz);

	uint16* values[] = {&t.h_display, &t.h_sync_start, &t.h_sync_end, &t.h_total, &t.v_display,
		&t.v_sync_start, &t.v_sync_end, &t.v_total};
	std::string why;
	for (size_t i = 0; i < 8; i++) {
		if (!read_value(words[numbers.start + 1 + i], values[i], &why))
			return refused(why);
	}
	if (t.h_total < t.h_display)
		return refused("the horizontal total is smaller than the visible width");
	if (t.v_total < t.v_display)
		return refused("the vertical total is smaller than the visible height");

	// Both syncs start out positive, so a line without flag words gets positive syncs, the same
	// case in which format_mode_line may leave the flags out.
	uint32 flags = kPositiveSyncs;
	for (size_t i = numbers.start + kModeLineNumbers; i < words.size(); i++) {
		bool positive = false;
		uint32 polarity = 0;
		switch (flag_word(words[i], &positive)) {
			case FlagWord::kHSync:
				polarity = B_POSITIVE_HSYNC;
				break;
			case FlagWord::kVSync:
				polarity = B_POSITIVE_VSYNC;
				break;
			case FlagWord::kInterlace:
				flags |= B_TIMING_INTERLACED;
				continue;
			case FlagWord::kDoubleScan:
				flags |= B_TIMING_DOUBLESCAN;
				continue;
			case FlagWord::kNone:
				return refused("\"" + words[i] + "\" is not a flag of a mode line");
		}
		// Only the sync words get here, as the other flags continue the loop. A later word for the
		// same sync overrides an earlier one.
		flags = positive ? (flags | polarity) : (flags & ~polarity);
	}
	t.flags = flags;
	result.status = B_OK;
	return result;
}

}  // namespace

pasted_mode_line parse_pasted_mode_line(std::string_view text)
{
	size_t most = 0;
	while (!text.empty()) {
		const size_t end = text.find('\n');
		const std::string_view line = text.substr(0, end);
		text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

		const std::vector<std::string> words = words_of(line);
		const run numbers = first_run(words);
		// The first line with enough numbers settles the result, even if it is refused. A run of
		// ten also goes in, so that the refusal can name the surplus.
		if (numbers.length >= kModeLineNumbers)
			return read_mode_line(words, numbers);
		// Remembers the longest run seen, so that the final refusal can tell text without numbers
		// from a line that is cut short.
		most = std::max(most, numbers.length);
	}
	if (most == 0)
		return refused("there is no mode line: no pixel clock and no timings");
	return refused("there is no mode line: at most " + std::to_string(most)
		+ " numbers stand together, where a mode line has the clock and eight timings");
}

}  // namespace kit
