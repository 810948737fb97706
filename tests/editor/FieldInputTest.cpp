/*
 * Checks the conversions between what is typed and the numbers the editor works with: text to
 * integers and clocks, clocks to whole kHz and back, and a refresh rate to the whole number in a
 * save name. Most of them are driven by tables whose rows print their input when they fail.
 * Parsing and bounding are tested apart, because a clock stays unbounded until it is turned into
 * kHz.
 */
#include "editor/FieldInput.h"
#include "editor/Timing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int32 kInt32Max = std::numeric_limits<int32>::max();
constexpr int32 kInt32Min = std::numeric_limits<int32>::min();

// Reading is decimal and stops at the first character that does not fit, so "0x10" gives the 0
// before the x and "3.9" gives 3.
TEST(TypedInteger, ReadsLikeStrtolAndClampsToInt32)
{
	const struct {
		const char* text;
		int32 value;
	} cases[] = {
		{"640", 640},
		{"12abc", 12},
		{"abc", 0},
		{"", 0},
		{"  -20", -20},
		{"+7", 7},
		{"0x10", 0},
		{"3.9", 3},
		{"2147483647", kInt32Max},
		{"2147483648", kInt32Max},
		{"99999999999999999999999", kInt32Max},
		{"-2147483648", kInt32Min},
		{"-2147483649", kInt32Min},
	};
	for (const auto& c : cases)
		EXPECT_EQ(parse_integer(c.text), c.value) << '"' << c.text << '"';
}

// A typed clock is kept as strtod reads it, narrowed to a float: negative, NaN and infinite
// clocks too. Only the conversions to an unsigned count of kHz bound it.
TEST(TypedClock, ReadsLikeStrtodAndKeepsWhatWasTyped)
{
	constexpr float kInf = std::numeric_limits<float>::infinity();
	const struct {
		const char* text;
		float value;
	} cases[] = {
		{"25.175", 25.175f},
		{"31.5MHz", 31.5f},
		{"abc", 0},
		{"", 0},
		{"-25", -25.0f},
		{"inf", kInf},
		{"-inf", -kInf},
		{"1e300", kInf},
		{"-1e300", -kInf},
		{"1e-400", 0},
		{"4294967.295", 4294967.295f},
		{"1e7", 1e7f},
	};
	for (const auto& c : cases)
		EXPECT_EQ(parse_clock(c.text), c.value) << '"' << c.text << '"';
	// NaN equals nothing, and -0 equals 0, so a row of the table could not tell either of them.
	EXPECT_TRUE(std::isnan(parse_clock("nan")));
	EXPECT_TRUE(std::signbit(parse_clock("-0")));
}

// Whole kHz are rounded to the nearest: the float of a three-decimal clock may lie just below it.
TEST(TypedClock, ConvertsToTheNearestKilohertzWithinThirtyTwoBits)
{
	const struct {
		float mhz;
		uint32 khz;
	} cases[] = {
		{25.175f, 25175},
		{6.7f, 6700},
		{107.96f, 107960},
		{0.0004f, 0},
		{0.0005f, 1},
		{-0.0004f, 0},
		{-25.0f, 0},
		{std::numeric_limits<float>::quiet_NaN(), 0},
		{4294967.0f, 4294967000u},
		{4294967.5f, std::numeric_limits<uint32>::max()},
		{std::numeric_limits<float>::infinity(), std::numeric_limits<uint32>::max()},
	};
	for (const auto& c : cases)
		EXPECT_EQ(clock_to_khz(c.mhz), c.khz) << c.mhz;
	// Floats of this size are 0.5 apart, so the value held is 4294967.5, which the table above
	// turns back into the largest count.
	EXPECT_EQ(clock_from_khz(std::numeric_limits<uint32>::max()), 4294967.295f);
}

TEST(SaveName, RefreshIsTruncatedOrRefused)
{
	EXPECT_EQ(refresh_for_name(59.94f), 59);
	EXPECT_EQ(refresh_for_name(-0.5f), 0);
	EXPECT_EQ(refresh_for_name(-75.9f), -75);
	// The largest float below 2^31 still fits, while 2^31 itself is refused.
	EXPECT_EQ(refresh_for_name(2147483520.0f), 2147483520);
	EXPECT_EQ(refresh_for_name(-2147483648.0f), kInt32Min);
	EXPECT_FALSE(refresh_for_name(2147483648.0f).has_value());
	// The next float below -2^31, which is itself still accepted.
	EXPECT_FALSE(refresh_for_name(-2147483904.0f).has_value());
	EXPECT_FALSE(refresh_for_name(std::numeric_limits<float>::quiet_NaN()).has_value());
	EXPECT_FALSE(refresh_for_name(std::numeric_limits<float>::infinity()).has_value());
}

}  // namespace
