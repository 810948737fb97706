#include "editor/FieldInput.h"
#include "editor/Timing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int32 kInt32Max = std::numeric_limits<int32>::max();
constexpr int32 kInt32Min = std::numeric_limits<int32>::min();

TEST(TypedInteger, ReadsLikeStrtolAndClampsToInt32)
{
	const struct {
		const char* text;
		int32 value;
	} cases[] = {
		{"640", 640}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"  -20", -20}, {"+7", 7},
		{"0x10", 0}, {"3.9", 3}, {"2147483647", kInt32Max}, {"2147483648", kInt32Max},
		{"99999999999999999999999", kInt32Max}, {"-2147483648", kInt32Min},
		{"-2147483649", kInt32Min},
	};
	for (const auto& c : cases)
		EXPECT_EQ(parse_integer(c.text), c.value) << '"' << c.text << '"';
}

TEST(TypedClock, ReadsLikeStrtodWithinTheDisplayModeRange)
{
	const struct {
		const char* text;
		float value;
	} cases[] = {
		{"25.175", 25.175f}, {"31.5MHz", 31.5f}, {"abc", 0}, {"", 0}, {"-5", 0}, {"nan", 0},
		{"inf", kMaxClockMHz}, {"-inf", 0}, {"1e300", kMaxClockMHz}, {"1e-400", 0},
		{"4294967.295", kMaxClockMHz},
	};
	for (const auto& c : cases)
		EXPECT_EQ(parse_clock(c.text), c.value) << '"' << c.text << '"';
}

// The clamp bound is the largest float whose kHz count fits the display_mode's unsigned 32 bits.
TEST(TypedClock, TheLargestClockStillConvertsToKilohertz)
{
	EXPECT_EQ(clock_to_khz(kMaxClockMHz), 4294967000u);
	const float next = std::nextafter(kMaxClockMHz, std::numeric_limits<float>::infinity());
	EXPECT_GT(double{next} * 1000.0, double{std::numeric_limits<uint32>::max()});
	EXPECT_EQ(clock_to_khz(next), 4294967000u);
	EXPECT_EQ(clock_to_khz(std::numeric_limits<float>::quiet_NaN()), 0u);
	EXPECT_EQ(clock_from_khz(std::numeric_limits<uint32>::max()), kMaxClockMHz);
}

TEST(SaveName, RefreshIsTruncatedOrRefused)
{
	EXPECT_EQ(refresh_for_name(59.94f), 59);
	EXPECT_EQ(refresh_for_name(-0.5f), 0);
	EXPECT_EQ(refresh_for_name(-75.9f), -75);
	EXPECT_EQ(refresh_for_name(2147483520.0f), 2147483520);
	EXPECT_EQ(refresh_for_name(-2147483648.0f), kInt32Min);
	EXPECT_FALSE(refresh_for_name(2147483648.0f).has_value());
	EXPECT_FALSE(refresh_for_name(-2147483904.0f).has_value());
	EXPECT_FALSE(refresh_for_name(std::numeric_limits<float>::quiet_NaN()).has_value());
	EXPECT_FALSE(refresh_for_name(std::numeric_limits<float>::infinity()).has_value());
}

}  // namespace
