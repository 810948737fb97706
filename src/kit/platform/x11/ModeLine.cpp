/*
 * Splits a mode line into words and turns them into a timing, rejecting the whole line at the
 * first word that does not fit. The small parsers each check one kind of word: the clock, a plain
 * number or a sync polarity. They test length and digits before std::stoul, which would otherwise
 * throw on bad text or accept signs and blanks. The result is built in a local timing and copied
 * out at the end, so a failure leaves the caller's untouched.
 */
#include "ModeLine.h"

#include <TimingFlags.h>

#include <cctype>
#include <strings.h>
#include <vector>

namespace kit {

namespace {

// Keeps the clock in kHz within 32 bits: 4000000 * 1000 + 999 is 4000000999, below 4294967295.
constexpr uint32 kMaxClockMHz = 4000000;

bool parse_clock(const std::string& text, uint32* kHz)
{
	size_t point = text.find('.');
	std::string whole = text.substr(0, point);
	std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
	if (whole.empty() || whole.size() > 7 || fraction.size() > 3
		|| (point != std::string::npos && fraction.empty()))
		return false;
	for (char c : whole + fraction) {
		if (!isdigit(static_cast<unsigned char>(c)))
			return false;
	}
	uint32 mhz = static_cast<uint32>(std::stoul(whole));
	if (mhz > kMaxClockMHz)
		return false;
	// Padding makes the fraction whole kHz: "31.5" gives "500", so 31 * 1000 + 500 = 31500.
	while (fraction.size() < 3)
		fraction += '0';
	*kHz = mhz * 1000 + static_cast<uint32>(std::stoul(fraction));
	return true;
}

bool parse_value(const std::string& text, uint16* value)
{
	if (text.empty() || text.size() > 5)
		return false;
	for (char c : text) {
		if (!isdigit(static_cast<unsigned char>(c)))
			return false;
	}
	unsigned long number = std::stoul(text);
	if (number > 65535)
		return false;
	*value = static_cast<uint16>(number);
	return true;
}

bool parse_polarity(const std::string& text, const char* name, bool* positive)
{
	if (text.size() < 2 || (text[0] != '+' && text[0] != '-')
		|| strcasecmp(text.c_str() + 1, name) != 0)
		return false;
	*positive = text[0] == '+';
	return true;
}

}  // namespace

status_t parse_mode_line(const std::string& text, display_timing* timing)
{
	// Words between white space (that of the C locale).
	constexpr const char* kSpace = " \t\n\v\f\r";
	std::vector<std::string> words;
	for (size_t start = text.find_first_not_of(kSpace); start != std::string::npos;) {
		// For the last word `end` is npos: substr stops at the end of the text and the next search
		// ends the loop.
		const size_t end = text.find_first_of(kSpace, start);
		words.push_back(text.substr(start, end - start));
		start = text.find_first_not_of(kSpace, end);
	}
	if (words.size() < 11 || words.size() > 13)
		return B_BAD_DATA;

	display_timing parsed;
	// In the order of the line, so that words[i + 1] belongs to values[i].
	uint16* values[] = {&parsed.h_display, &parsed.h_sync_start, &parsed.h_sync_end,
		&parsed.h_total, &parsed.v_display, &parsed.v_sync_start, &parsed.v_sync_end,
		&parsed.v_total};
	bool positiveH = false;
	bool positiveV = false;
	if (!parse_clock(words[0], &parsed.pixel_clock))
		return B_BAD_DATA;
	for (size_t i = 0; i < 8; i++) {
		if (!parse_value(words[i + 1], values[i]))
			return B_BAD_DATA;
	}
	if (!parse_polarity(words[9], "HSync", &positiveH)
		|| !parse_polarity(words[10], "VSync", &positiveV))
		return B_BAD_DATA;
	// "Interlace" before "DoubleScan", each at most once, as format_mode_line writes them.
	size_t next = 11;
	if (next < words.size() && flag_word(words[next]) == FlagWord::kInterlace) {
		parsed.flags |= B_TIMING_INTERLACED;
		next++;
	}
	if (next < words.size() && flag_word(words[next]) == FlagWord::kDoubleScan) {
		parsed.flags |= B_TIMING_DOUBLESCAN;
		next++;
	}
	// A word left over is an unknown flag, a repeated one or "Interlace" after "DoubleScan".
	if (next != words.size())
		return B_BAD_DATA;
	if (positiveH)
		parsed.flags |= B_POSITIVE_HSYNC;
	if (positiveV)
		parsed.flags |= B_POSITIVE_VSYNC;
	*timing = parsed;
	return B_OK;
}

}  // namespace kit
