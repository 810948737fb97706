/*
 * Computes display timings from a size and refresh rate with the CVT or GTF formula.
 * compute_standard_timing checks the input and picks the formula; CVT comes from libxcvt, GTF from
 * the arithmetic in gtf_formula. Both paths end in checked, which narrows the numbers to the field
 * sizes of a display_timing only after testing their range. A failure comes back as a refusal text
 * that names the request where the formula is at fault.
 */
#include <StandardTimings.h>

#include <TimingFlags.h>

#include <libxcvt/libxcvt.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kit {

namespace {

// The constants of the VESA GTF standard, with its default blanking formula parameters.
constexpr double kCellGranularity = 8;
constexpr double kMinPorch = 1;
constexpr double kVSyncLines = 3;
constexpr double kHSyncPercent = 8;
constexpr double kMinVSyncPlusBackPorchMicroseconds = 550;
constexpr double kGradientM = 600;
constexpr double kOffsetC = 40;
constexpr double kScalingK = 128;
constexpr double kScalingJ = 20;
// With the defaults this is (40 - 20) * 128 / 256 + 20 = 30, and the gradient below is 128 / 256 *
// 600 = 300. The duty cycle is therefore 30 minus 0.3 for each microsecond of line period.
constexpr double kOffsetCPrime = (kOffsetC - kScalingJ) * kScalingK / 256 + kScalingJ;
constexpr double kGradientMPrime = kScalingK / 256 * kGradientM;

constexpr uint32 kMaxValue = std::numeric_limits<uint16>::max();

bool fits(int64 value)
{
	return value >= 0 && value <= kMaxValue;
}

std::string describe(int32 width, int32 height, double refresh)
{
	char text[96];
	std::snprintf(text, sizeof text, "%dx%d at %g Hz", width, height, refresh);
	return text;
}

standard_timing refused(std::string why)
{
	standard_timing result;
	result.refusal = std::move(why);
	return result;
}

// The mode if every value fits a display_timing and the clock is not 0.
standard_timing checked(const int64 (&values)[8], uint64 clock_khz, uint32 flags,
	const std::string& what)
{
	// Must run before the casts below, which would silently cut a larger value to 16 bits. It also
	// catches the -1 that gtf_formula gives for an unusable number.
	for (int64 value : values) {
		if (!fits(value))
			return refused("the formula gives no mode a screen can take for " + what);
	}
	if (clock_khz == 0 || clock_khz > std::numeric_limits<uint32>::max())
		return refused("the formula gives no pixel clock for " + what);
	standard_timing result;
	result.status = B_OK;
	display_timing& t = result.timing;
	t.pixel_clock = static_cast<uint32>(clock_khz);
	t.h_display = static_cast<uint16>(values[0]);
	t.h_sync_start = static_cast<uint16>(values[1]);
	t.h_sync_end = static_cast<uint16>(values[2]);
	t.h_total = static_cast<uint16>(values[3]);
	t.v_display = static_cast<uint16>(values[4]);
	t.v_sync_start = static_cast<uint16>(values[5]);
	t.v_sync_end = static_cast<uint16>(values[6]);
	t.v_total = static_cast<uint16>(values[7]);
	t.flags = flags;
	return result;
}

standard_timing cvt(int32 width, int32 height, double refresh, bool reduced,
	const std::string& what)
{
	// The remainder must be exactly 0: 60 and 120 pass, 59.94 does not.
	if (reduced && std::fmod(refresh, 60) != 0)
		return refused("CVT reduced blanking needs a refresh rate that is a multiple of 60 Hz");
	// As `cvt` does, the width is rounded up to whole character cells before the formula.
	const int32 cells = (width + 7) / 8 * 8;
	// A width of 1366 goes in as 1368, so the mode can be wider than what was asked for.
	libxcvt_mode_info* info = libxcvt_gen_mode_info(cells, height, static_cast<float>(refresh),
		reduced, false);
	if (info == nullptr)
		return refused("the formula gives no mode for " + what);
	const int64 values[8] = {info->hdisplay, info->hsync_start, info->hsync_end, info->htotal,
		info->vdisplay, info->vsync_start, info->vsync_end, info->vtotal};
	// libxcvt holds the positions in 16 bits and lets a larger one wrap; a CVT mode has its
	// positions in order, so a wrapped one shows as a position before the one it follows.
	const bool ordered = values[0] <= values[1] && values[1] <= values[2] && values[2] <= values[3]
		&& values[4] <= values[5] && values[5] <= values[6] && values[6] <= values[7];
	uint32 flags = 0;
	if ((info->mode_flags & LIBXCVT_MODE_FLAG_HSYNC_POSITIVE) != 0)
		flags |= B_POSITIVE_HSYNC;
	if ((info->mode_flags & LIBXCVT_MODE_FLAG_VSYNC_POSITIVE) != 0)
		flags |= B_POSITIVE_VSYNC;
	const uint64 clock = info->dot_clock;
	// The positions, flags and clock have been copied out by now, so the library's allocation can
	// go before any of the returns below.
	std::free(info);
	if (!ordered)
		return refused("the formula gives no mode a screen can take for " + what);
	return checked(values, clock, flags, what);
}

standard_timing gtf(int32 width, int32 height, double refresh, const std::string& what)
{
	const gtf_result g = gtf_formula(width, height, refresh);
	if (!std::isfinite(g.pixel_clock_mhz))
		return refused("the formula gives no mode for " + what);
	const int64 values[8] = {g.h_display, g.h_sync_start, g.h_sync_end, g.h_total, g.v_display,
		g.v_sync_start, g.v_sync_end, g.v_total};
	// `gtf` prints the clock with two decimals: the mode it gives is that one.
	const double clock = std::round(g.pixel_clock_mhz * 100) * 10;
	// Written as a negated range so that NaN is refused too; converting a value outside the range
	// to an integer would be undefined.
	if (!(clock >= 0 && clock <= std::numeric_limits<uint32>::max()))
		return refused("the formula gives no pixel clock for " + what);
	return checked(values, static_cast<uint64>(clock), B_POSITIVE_VSYNC, what);
}

}  // namespace

// Worked example for 1024x768 at 60 Hz: the estimated line period is 20.958 us, sync plus back
// porch take 26 lines and the total is 795 lines. The duty cycle of 23.71 percent gives 320 pixels
// of blanking, a total of 1344 and a sync of 104. The horizontal positions are 1024, 1080, 1184
// and 1344, the vertical ones 768, 769, 772 and 795, at about 64.11 MHz.
gtf_result gtf_formula(int32 width, int32 height, double refresh)
{
	// Rounds to the nearest cell, unlike the CVT path, which rounds up; a tie goes to the even
	// cell, so 1364 (170.5 cells) becomes 1360.
	const double h_pixels = std::rint(width / kCellGranularity) * kCellGranularity;
	const double v_lines = std::rint(height);

	// The line period that leaves the minimum time for the vertical sync and back porch.
	const double h_period_estimate = (1 / refresh - kMinVSyncPlusBackPorchMicroseconds / 1000000)
		/ (v_lines + kMinPorch) * 1000000;
	const double v_sync_plus_back_porch = std::rint(kMinVSyncPlusBackPorchMicroseconds
		/ h_period_estimate);
	const double v_total = v_lines + v_sync_plus_back_porch + kMinPorch;
	const double v_rate_estimate = 1 / h_period_estimate / v_total * 1000000;
	// Rounding to whole lines shifted the rate, 60.018 Hz in the example, so the period is
	// stretched to 20.964 us to hit the requested rate.
	const double h_period = h_period_estimate / (refresh / v_rate_estimate);

	// The blanking the duty cycle asks for, in whole character cells on both sides.
	const double duty_cycle = kOffsetCPrime - kGradientMPrime * h_period / 1000;
	// Rounding to two cells keeps half the blanking a whole number of cells, which the front porch
	// below relies on.
	const double h_blank = std::rint(h_pixels * duty_cycle / (100 - duty_cycle)
							   / (2 * kCellGranularity))
		* (2 * kCellGranularity);
	const double h_total = h_pixels + h_blank;
	const double h_sync = std::rint(kHSyncPercent / 100 * h_total / kCellGranularity)
		* kCellGranularity;
	// The sync ends in the middle of the blanking, so the back porch is the other half: 160 of 320
	// pixels, with 56 left in front of a sync of 104.
	const double h_front_porch = h_blank / 2 - h_sync;

	// Converting NaN, infinity or a huge double to int32 is undefined, so these become -1, which
	// checked refuses.
	const auto whole = [](double value) {
		return std::isfinite(value) && std::abs(value) < 1e9 ? static_cast<int32>(value) : -1;
	};
	gtf_result result;
	result.h_display = whole(h_pixels);
	result.h_sync_start = whole(h_pixels + h_front_porch);
	result.h_sync_end = whole(h_pixels + h_front_porch + h_sync);
	result.h_total = whole(h_total);
	result.v_display = whole(v_lines);
	result.v_sync_start = whole(v_lines + kMinPorch);
	result.v_sync_end = whole(v_lines + kMinPorch + kVSyncLines);
	result.v_total = whole(v_total);
	result.pixel_clock_mhz = h_total / h_period;
	return result;
}

standard_timing compute_standard_timing(TimingFormula formula, int32 width, int32 height,
	double refresh)
{
	const std::string what = describe(width, height, refresh);
	if (width < 1 || height < 1 || width > int32(kMaxValue) || height > int32(kMaxValue))
		return refused("a standard timing needs a width and a height from 1 to 65535");
	// The negated comparison also turns away NaN.
	if (!(refresh > 0) || !std::isfinite(refresh))
		return refused("a standard timing needs a refresh rate above 0 Hz");
	switch (formula) {
		case TimingFormula::kCvt:
			return cvt(width, height, refresh, false, what);
		case TimingFormula::kCvtReducedBlanking:
			return cvt(width, height, refresh, true, what);
		case TimingFormula::kGtf:
			return gtf(width, height, refresh, what);
	}
	return refused("no such formula");
}

// The name carries the requested width, not the rounded one: 1366x768 at 60 Hz is
// "1366x768_60.00". Reduced blanking leaves out the rate, so 60 and 120 Hz share "1920x1080R".
std::string standard_mode_name(TimingFormula formula, int32 width, int32 height, double refresh)
{
	char name[64];
	if (formula == TimingFormula::kCvtReducedBlanking)
		std::snprintf(name, sizeof name, "%dx%dR", width, height);
	else
		std::snprintf(name, sizeof name, "%dx%d_%.2f", width, height, refresh);
	return name;
}

}  // namespace kit
