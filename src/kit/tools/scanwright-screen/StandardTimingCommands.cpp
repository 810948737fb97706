// cvt and gtf: the VESA standard mode for a size and a refresh rate, printed as the mode line
// the X11 tools of those names print, from the same formulas as the window's context menu.
#include "Commands.h"

#include <StandardTimings.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

constexpr double kDefaultCvtRate = 60;

std::optional<int32> parse_size(const std::string& word)
{
	int32 value = 0;
	const char* end = word.data() + word.size();
	auto [stop, error] = std::from_chars(word.data(), end, value);
	if (error != std::errc() || stop != end)
		return std::nullopt;
	return value;
}

std::optional<double> parse_rate(const std::string& word)
{
	double value = 0;
	const char* end = word.data() + word.size();
	auto [stop, error] = std::from_chars(word.data(), end, value);
	if (error != std::errc() || stop != end || !std::isfinite(value))
		return std::nullopt;
	return value;
}

struct Request {
	int32 width = 0;
	int32 height = 0;
	double rate = 0;
};

// W H and, when `rateRequired` or given, RATE; a usage error's text in `error` otherwise.
std::optional<Request> parse_request(const Arguments& words, bool rateRequired, std::string* error)
{
	const size_t least = rateRequired ? 3 : 2;
	if (words.size() < least || words.size() > 3) {
		*error = rateRequired ? "gtf takes a width, a height and a refresh rate"
							  : "cvt takes a width, a height and optionally a refresh rate";
		return std::nullopt;
	}
	Request request;
	const std::optional<int32> width = parse_size(words[0]);
	const std::optional<int32> height = parse_size(words[1]);
	if (!width || !height) {
		*error = "\"" + (width ? words[1] : words[0]) + "\" is no whole number of pixels";
		return std::nullopt;
	}
	request.width = *width;
	request.height = *height;
	request.rate = kDefaultCvtRate;
	if (words.size() == 3) {
		const std::optional<double> rate = parse_rate(words[2]);
		if (!rate) {
			*error = "\"" + words[2] + "\" is no refresh rate in Hz";
			return std::nullopt;
		}
		request.rate = *rate;
	}
	return request;
}

}  // namespace

// As `cvt` prints it: the clock in a field of six with two decimals, the groups two blanks
// apart, the polarities in lower case.
int print_cvt(const Arguments& arguments)
{
	Arguments words;
	bool reduced = false;
	for (const std::string& word : arguments) {
		if (word == "--reduced")
			reduced = true;
		else
			words.push_back(word);
	}
	std::string error;
	const std::optional<Request> request = parse_request(words, false, &error);
	if (!request)
		return usage_error(error);
	const kit::TimingFormula formula = reduced ? kit::TimingFormula::kCvtReducedBlanking
											   : kit::TimingFormula::kCvt;
	const kit::standard_timing result = kit::compute_standard_timing(formula, request->width,
		request->height, request->rate);
	if (result.status != B_OK)
		return usage_error(result.refusal);
	const display_timing& t = result.timing;
	// cvt names the mode for the width asked for, rounded up to whole character cells, even
	// where the mode is a little narrower: 1360 gives the 1366 of the panels, named 1360x768.
	const int32 nameWidth = (request->width + 7) / 8 * 8;
	const std::string name = kit::standard_mode_name(formula, nameWidth, t.v_display,
		request->rate);
	printf("Modeline \"%s\"  %6.2f  %u %u %u %u  %u %u %u %u %s %s\n", name.c_str(),
		t.pixel_clock / 1000.0, t.h_display, t.h_sync_start, t.h_sync_end, t.h_total, t.v_display,
		t.v_sync_start, t.v_sync_end, t.v_total,
		(t.flags & B_POSITIVE_HSYNC) != 0 ? "+hsync" : "-hsync",
		(t.flags & B_POSITIVE_VSYNC) != 0 ? "+vsync" : "-vsync");
	return 0;
}

// As `gtf` prints it: indented by two blanks, the clock with two decimals, two blanks before
// the polarities, which it spells "HSync" and "Vsync".
int print_gtf(const Arguments& arguments)
{
	std::string error;
	const std::optional<Request> request = parse_request(arguments, true, &error);
	if (!request)
		return usage_error(error);
	const kit::standard_timing result = kit::compute_standard_timing(kit::TimingFormula::kGtf,
		request->width, request->height, request->rate);
	if (result.status != B_OK)
		return usage_error(result.refusal);
	const display_timing& t = result.timing;
	const std::string name = kit::standard_mode_name(kit::TimingFormula::kGtf, t.h_display,
		t.v_display, request->rate);
	printf("  Modeline \"%s\"  %.2f  %u %u %u %u  %u %u %u %u  %s %s\n", name.c_str(),
		t.pixel_clock / 1000.0, t.h_display, t.h_sync_start, t.h_sync_end, t.h_total, t.v_display,
		t.v_sync_start, t.v_sync_end, t.v_total,
		(t.flags & B_POSITIVE_HSYNC) != 0 ? "+HSync" : "-HSync",
		(t.flags & B_POSITIVE_VSYNC) != 0 ? "+Vsync" : "-Vsync");
	return 0;
}
