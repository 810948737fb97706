// A typed clock on the real X server: applied, kept, read back as "Current" and applied again,
// ten times over, the server's mode keeps the whole kHz that were typed.
#include "RandRTestSupport.h"

#include <ClockRoundTrip.h>

#include <string>
#include <vector>

namespace {

TEST_F(RandRTest, TypedClocksSurviveApplyKeepCurrent)
{
	const struct {
		const char* typed;
		uint32 khz;
	} clocks[] = {{"6.7", 6700}, {"25.175", 25175}, {"107.96", 107960}, {"173.0", 173000}};
	for (const auto& clock : clocks) {
		EXPECT_EQ(apply_keep_current_rounds(clock.typed, 10), std::vector<uint32>(10, clock.khz))
			<< clock.typed;
		EXPECT_EQ(CurrentMode().timing.pixel_clock, clock.khz);
	}
}

}  // namespace
