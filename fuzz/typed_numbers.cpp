// Numbers typed into the nine edit fields, in the order a refill replaces them (clock, X, Y, SH1,
// SH2, HSync, SV1, SV2, VSync), as C strings separated by NUL bytes. Whatever is typed:
// integers read as strtol reads them, clamped to int32; the clock is kept as strtod reads it
// and converts to a count of kHz within 32 bits; the refresh texts and the mode line come out
// whole; and a mode saved from the fields reads back from the mode list file as the record
// saved, and loads back into the fields as the same mode.
#include "FuzzCheck.h"

#include "catalogue/ModeList.h"
#include "catalogue/VideoMode.h"
#include "editor/FieldInput.h"
#include "editor/Refill.h"
#include "editor/Timing.h"
#include "editor/TimingText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int64 kInt32Max = std::numeric_limits<int32>::max();
constexpr int64 kInt32Min = std::numeric_limits<int32>::min();
// The bound the file's clock can hold exactly: below 2^14 MHz a float's step is at most 1/1024
// MHz, under the 1/1000 between two kHz counts, so every count survives the write as MHz
// through a float and the read back rounded to the nearest kHz. Above it a count may come back
// higher or lower by up to half a float step (30333333 kHz is written as 30333.334).
constexpr uint32 kExactClockKHz = 16384000;

// How far apart two counts of kHz are, without the wrap of an unsigned subtraction.
uint32 distance(uint32 a, uint32 b)
{
	return a > b ? a - b : b - a;
}

// How far a count of kHz may move through its text in the file: nothing within the bound,
// else half the step between the floats at its size, and the rounding to whole kHz.
double clock_tolerance(uint32 khz)
{
	if (khz < kExactClockKHz)
		return 0;
	const float mhz = static_cast<float>(khz / 1000.0);
	const double step = (double{std::nextafter(mhz, std::numeric_limits<float>::infinity())}
							- double{mhz})
		* 1000.0;
	return step / 2 + 1;
}

struct Fields {
	float clock = 0;
	int32 xres = 0, yres = 0, sh1 = 0, sh2 = 0, hsync = 0, sv1 = 0, sv2 = 0, vsync = 0;
};

// strtol in base 10, written out: C-locale white space, one sign, the digits that follow.
int32 expected_integer(std::string_view text)
{
	size_t i = 0;
	while (i < text.size() && std::string_view(" \t\n\v\f\r").find(text[i]) != text.npos)
		i++;
	bool negative = false;
	if (i < text.size() && (text[i] == '+' || text[i] == '-'))
		negative = text[i++] == '-';
	int64 value = 0;
	for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++)
		value = std::min(value * 10 + (text[i] - '0'), kInt32Max + 1);
	return static_cast<int32>(std::clamp(negative ? -value : value, kInt32Min, kInt32Max));
}

int32 wrap32(int64 value)
{
	return static_cast<int32>(static_cast<uint32>(static_cast<uint64>(value)));
}

int32 typed_resolution(const std::string& text)
{
	return std::min(parse_integer(text.c_str()), kMaxResolution);
}

Fields typed_fields(const refill_texts& texts)
{
	Fields f;
	f.clock = parse_clock(texts[kClockField].c_str());
	f.xres = typed_resolution(texts[kXField]);
	f.yres = typed_resolution(texts[kYField]);
	f.sh1 = parse_integer(texts[kSH1Field].c_str());
	f.sh2 = parse_integer(texts[kSH2Field].c_str());
	f.hsync = parse_integer(texts[kHSyncField].c_str());
	f.sv1 = parse_integer(texts[kSV1Field].c_str());
	f.sv2 = parse_integer(texts[kSV2Field].c_str());
	f.vsync = parse_integer(texts[kVSyncField].c_str());
	return f;
}

void check_typed_numbers(const refill_texts& texts)
{
	for (int32 i = kXField; i < kRefillFields; i++)
		FUZZ_CHECK(parse_integer(texts[i].c_str()) == expected_integer(texts[i]));

	const float clock = parse_clock(texts[kClockField].c_str());
	const uint32 khz = clock_to_khz(clock);
	if (!(clock > 0))
		FUZZ_CHECK(khz == 0);
	else if (double{clock} * 1000.0 < 4294967295.0)
		FUZZ_CHECK(std::fabs(static_cast<double>(khz) - double{clock} * 1000.0) <= 0.5);
	else
		FUZZ_CHECK(khz == std::numeric_limits<uint32>::max());

	// A plain decimal number is read exactly as the C library reads it, whatever its size.
	const std::string& clock_typed = texts[kClockField];
	double plain = 0;
	const char* end = clock_typed.data() + clock_typed.size();
	auto [stop, error] = std::from_chars(clock_typed.data(), end, plain, std::chars_format::fixed);
	if (error == std::errc() && stop == end)
		FUZZ_CHECK(clock == static_cast<float>(plain) || (std::isnan(clock) && std::isnan(plain)));
}

// A value shown with two decimals: off by the rounding to them, or by the last digits printf
// gives a large float. An infinity or NaN is shown as such.
bool close_to(double shown, float value)
{
	if (!std::isfinite(value))
		return std::isnan(value) ? std::isnan(shown) : shown == value;
	return std::fabs(shown - value) <= 0.005 + std::fabs(value) * 1e-6;
}

// The three texts calculate shows, each whole and saying what it was given.
void check_shown_texts(const Fields& f, int32 h_total, int32 v_total, std::optional<float> h,
	std::optional<float> v)
{
	char unit[8] = {};
	double shown = 0;
	if (h) {
		const std::string text = horizontal_refresh_text(*h);
		FUZZ_CHECK(std::sscanf(text.c_str(), "Horizontal: %lf %7s", &shown, unit) == 2);
		FUZZ_CHECK(std::string_view(unit) == "kHz" && close_to(shown, *h));
	}
	if (v) {
		const std::string text = vertical_refresh_text(*v);
		FUZZ_CHECK(std::sscanf(text.c_str(), "Vertical: %lf %7s", &shown, unit) == 2);
		FUZZ_CHECK(std::string_view(unit) == "Hz" && close_to(shown, *v));
	}

	const std::string line = mode_line({f.clock, f.xres, f.sh1, f.sh2, f.hsync, f.yres, f.sv1,
		f.sv2, f.vsync});
	FUZZ_CHECK(line.size() <= 165);
	int32 got[10] = {};
	double dot_clock = 0;
	int used = 0;
	FUZZ_CHECK(std::sscanf(line.c_str(), "\"%dx%d\" %lf %d %d %d %d %d %d %d %d%n", &got[0],
				   &got[1], &dot_clock, &got[2], &got[3], &got[4], &got[5], &got[6], &got[7],
				   &got[8], &got[9], &used)
		== 11);
	FUZZ_CHECK(static_cast<size_t>(used) == line.size());
	const int32 expected[10] = {f.xres, f.yres, f.xres, wrap32(int64{f.xres} + f.sh2),
		wrap32(int64{f.xres} + f.sh2 + f.hsync), h_total, f.yres, wrap32(int64{f.yres} + f.sv2),
		wrap32(int64{f.yres} + f.sv2 + f.vsync), v_total};
	FUZZ_CHECK(std::equal(std::begin(got), std::end(got), std::begin(expected)));
	FUZZ_CHECK(close_to(dot_clock, f.clock));
}

video_mode saved_record(const Fields& f, int32 h_total, int32 v_total)
{
	video_mode mode{};
	mode.pixel_clock = clock_to_khz(f.clock);
	mode.h_display = f.xres;
	mode.h_back_porch = f.sh1;
	mode.h_front_porch = f.sh2;
	mode.h_total = h_total;
	mode.v_display = f.yres;
	mode.v_back_porch = f.sv1;
	mode.v_front_porch = f.sv2;
	mode.v_total = v_total;
	return mode;
}

bool same_timings(const video_mode& a, const video_mode& b)
{
	return a.h_display == b.h_display && a.h_back_porch == b.h_back_porch
		&& a.h_front_porch == b.h_front_porch && a.h_total == b.h_total
		&& a.v_display == b.v_display && a.v_back_porch == b.v_back_porch
		&& a.v_front_porch == b.v_front_porch && a.v_total == b.v_total;
}

// Save: the record as the appended line of the mode list file, read back; then that entry
// loaded into the fields and saved once more.
void check_save(const Fields& f, int32 h_total, int32 v_total, float v_refresh)
{
	const std::optional<int32> refresh = refresh_for_name(v_refresh);
	if (!refresh)
		return;
	const std::string name = save_name(f.xres, f.yres, *refresh);
	if (!catalogue::is_storable_name(name))
		return;

	const video_mode saved = saved_record(f, h_total, v_total);
	const catalogue::ModeList file = catalogue::parse_mode_list(catalogue::format_mode_line(saved,
		name, catalogue::LineForm::kAppended));
	// Near 4.29 GHz the clock, written through a float, reads back beyond 32 bits: save_modes
	// refuses such a mode, and no other.
	if (file.modes.empty()) {
		FUZZ_CHECK(saved.pixel_clock > 4294967000u);
		return;
	}
	FUZZ_CHECK(file.modes.size() == 1 && file.kept.empty());
	const video_mode* read = &file.modes[0];
	FUZZ_CHECK(same_timings(*read, saved));
	FUZZ_CHECK(catalogue::file_form(read->name) == name);
	FUZZ_CHECK(distance(read->pixel_clock, saved.pixel_clock)
		<= clock_tolerance(saved.pixel_clock));

	const Fields loaded = typed_fields(texts_of_mode(*read));
	const int32 loaded_h_total = line_total(loaded.xres, loaded.sh1, loaded.sh2, loaded.hsync);
	const int32 loaded_v_total = line_total(loaded.yres, loaded.sv1, loaded.sv2, loaded.vsync);
	const video_mode again = saved_record(loaded, loaded_h_total, loaded_v_total);
	FUZZ_CHECK(same_timings(again, *read));
	// The clock text of a whole kHz count reads as the float nearest to it, and Save rounds to
	// the nearest kHz: a reloaded mode saves the same clock within the bound.
	FUZZ_CHECK(distance(again.pixel_clock, read->pixel_clock)
		<= clock_tolerance(read->pixel_clock));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	refill_texts texts;
	std::string_view input(reinterpret_cast<const char*>(data), size);
	for (int32 i = 0; i < kRefillFields && !input.empty(); i++) {
		const size_t end = std::min(input.find('\0'), input.size());
		texts[i] = std::string(input.substr(0, end));
		input.remove_prefix(std::min(end + 1, input.size()));
	}
	check_typed_numbers(texts);

	const Fields f = typed_fields(texts);
	const int32 h_total = line_total(f.xres, f.sh1, f.sh2, f.hsync);
	const int32 v_total = line_total(f.yres, f.sv1, f.sv2, f.vsync);
	FUZZ_CHECK(h_total == wrap32(int64{f.xres} + f.sh1 + f.sh2 + f.hsync));
	FUZZ_CHECK(v_total == wrap32(int64{f.yres} + f.sv1 + f.sv2 + f.vsync));
	const std::optional<float> h = horizontal_refresh(f.clock, h_total);
	const std::optional<float> v = vertical_refresh(f.clock, h_total, v_total);
	// A typed clock is kept as it was typed, so the rates are NaN exactly when it is.
	FUZZ_CHECK(!h || std::isnan(*h) == std::isnan(f.clock));
	FUZZ_CHECK(!v || std::isnan(*v) == std::isnan(f.clock));
	check_shown_texts(f, h_total, v_total, h, v);
	check_save(f, h_total, v_total, v.value_or(0));
	return 0;
}
