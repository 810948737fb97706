// A typed clock never drifts: applied, kept, loaded again from "Current" and applied once more,
// or saved, read back and saved again, ten times over, it stays the whole kHz that were typed.
#include "ApplyFixture.h"

#include <ClockRoundTrip.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kNamedClocks[] = {"6.7", "25.175", "31.5", "107.96", "151.2", "173.0"};
constexpr int kRounds = 10;

uint32 typed_khz(const std::string& typed)
{
	return uint32(std::stod(typed) * 1000.0 + 0.5);
}

// Clocks with three decimals, from 0.001 to 999.999 MHz.
std::vector<std::string> random_clocks(int count)
{
	std::mt19937 random(20261225);
	std::uniform_int_distribution<uint32> khz(1, 999999);
	std::vector<std::string> clocks(std::begin(kNamedClocks), std::end(kNamedClocks));
	for (int i = 0; i < count; i++) {
		char text[16];
		const uint32 count = khz(random);
		std::snprintf(text, sizeof(text), "%u.%03u", count / 1000, count % 1000);
		clocks.emplace_back(text);
	}
	return clocks;
}

}  // namespace

// Each switch of the virtual screen is written to its state file and synced, so fewer clocks go
// through the screen than through the mode list file.
TEST(ClockRoundTrip, TypedClocksSurviveApplyKeepCurrent)
{
	for (const std::string& clock : random_clocks(500)) {
		const std::vector<uint32> expected(kRounds, typed_khz(clock));
		EXPECT_EQ(apply_keep_current_rounds(clock, kRounds), expected) << clock;
	}
}

TEST(ClockRoundTrip, TypedClocksSurviveSaveReload)
{
	for (const std::string& clock : random_clocks(5000)) {
		const std::vector<uint32> expected(kRounds, typed_khz(clock));
		EXPECT_EQ(save_reload_rounds(clock, kRounds), expected) << clock;
	}
}

// The same through the window, as a person does it, for the named clocks.
TEST_F(ApplyFixture, TypedClocksSurviveTheWindowsApplyKeepCurrentRounds)
{
	OpenWindow();
	for (const char* clock : kNamedClocks) {
		SCOPED_TRACE(clock);
		Type(fWindow->clock_text, clock);
		for (int round = 0; round < kRounds; round++) {
			TModalWindow* question = Apply();
			ASSERT_NE(question, nullptr);
			kit::testing::ClickView(question->keep_button);
			WaitForApply();
			EXPECT_EQ(ScratchEnvironment::VirtualScreen()
						  .workspaces[kStartingWorkspace]
						  .current.timing.pixel_clock,
				typed_khz(clock))
				<< "round " << round;
			ChooseMode(0);
		}
	}
}

TEST_F(ApplyFixture, TypedClocksSurviveTheWindowsSaveReloadRounds)
{
	OpenWindow();
	for (const char* clock : kNamedClocks) {
		SCOPED_TRACE(clock);
		Type(fWindow->clock_text, clock);
		for (int round = 0; round < kRounds; round++) {
			const std::string field = Text(fWindow->clock_text);
			// Typing the text loaded from the file makes the button "Save" again.
			Type(fWindow->clock_text, field.c_str());
			ASSERT_EQ(SaveLabel(), "Save");
			Click(fWindow->save_button);
			char expected[16];
			std::snprintf(expected, sizeof(expected), "%.3f", typed_khz(clock) / 1000.0);
			EXPECT_EQ(Text(fWindow->clock_text), expected) << "round " << round;
		}
	}
	const std::string file = ReadSettings().value_or("");
	for (const char* clock : kNamedClocks) {
		char line[64];
		std::snprintf(line, sizeof(line), "\t%.3f\t", typed_khz(clock) / 1000.0);
		size_t count = 0;
		for (size_t at = file.find(line); at != std::string::npos; at = file.find(line, at + 1))
			count++;
		EXPECT_EQ(count, size_t(kRounds)) << clock;
	}
}
