// Modes no monitor could show are refused and change nothing; every other mode is taken.
#include <ScratchEnvironment.h>

#include <Screen.h>
#include <ScreenDriver.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One way to spoil a good timing. The change is applied to a fresh copy of the mode in each test,
// so cases do not build on one another.
struct ModeCase {
	const char* name;
	std::function<void(display_timing&)> change;
	// What the refusal says, in the words of the fields a person edits.
	const char* reason;
};

// GoogleTest finds this by the type of its argument and prints the case's name on a failure, in
// place of the struct's raw bytes.
void PrintTo(const ModeCase& c, std::ostream* out)
{
	*out << c.name;
}

class RefusedModeTest : public ::testing::TestWithParam<ModeCase> {
protected:
	void SetUp() override { ScratchEnvironment::SetVirtualScreen(); }
};

TEST_P(RefusedModeTest, LeavesTheScreenAsItWas)
{
	// Its horizontal timing is 1024, 1040, 1136, 1312 and its vertical one 768, 769, 772, 800.
	// Most cases move one of these numbers just past its neighbour: a sync end of 1039 lies one
	// before the sync start of 1040.
	display_mode mode = kit::vesa_1024x768_75();
	GetParam().change(mode.timing);
	std::string reason;
	EXPECT_EQ(kit::validate_mode(mode, &reason), B_BAD_VALUE);
	EXPECT_EQ(reason, GetParam().reason);

	// Done before the snapshot is taken, so that the check of the active workspace below shows
	// that a refused mode does not switch away from workspace 1.
	activate_workspace(1);
	kit::VirtualScreenDriver::Snapshot before = ScratchEnvironment::VirtualScreen();
	BScreen screen(B_MAIN_SCREEN_ID);
	// Tried with the boot-time request and then without it: both must be refused, with the same
	// reason that validate_mode gives.
	EXPECT_EQ(screen.SetMode(&mode, true), B_BAD_VALUE);
	EXPECT_STREQ(screen.RefusalReason(), GetParam().reason);
	EXPECT_EQ(screen.SetMode(&mode, false), B_BAD_VALUE);
	EXPECT_STREQ(screen.RefusalReason(), GetParam().reason);

	kit::VirtualScreenDriver::Snapshot after = ScratchEnvironment::VirtualScreen();
	EXPECT_EQ(after.active, 1);
	// Fatal, because the loop indexes both snapshots by the size of the later one.
	ASSERT_EQ(after.workspaces.size(), before.workspaces.size());
	for (size_t i = 0; i < after.workspaces.size(); i++) {
		EXPECT_EQ(after.workspaces[i].current, before.workspaces[i].current) << i;
		EXPECT_FALSE(after.workspaces[i].bootSet) << i;
	}
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. Where a timing breaks several rules the expected reason fixes which is
// reported: a horizontal total of 1000 lies before the sync end of 1136 too, yet the visible width
// is what is named.
INSTANTIATE_TEST_SUITE_P(Timings, RefusedModeTest,
	::testing::Values(ModeCase{"ZeroClock", [](display_timing& t) { t.pixel_clock = 0; },
						  "the pixel clock is 0"},
		ModeCase{"ZeroHorizontalTotal", [](display_timing& t) { t.h_total = 0; },
			"the horizontal total is 0"},
		ModeCase{"ZeroVerticalTotal", [](display_timing& t) { t.v_total = 0; },
			"the vertical total is 0"},
		ModeCase{"HorizontalSyncStartInsideTheLine",
			[](display_timing& t) { t.h_sync_start = 1023; },
			"the horizontal front porch is negative"},
		ModeCase{"HorizontalSyncEndBeforeItsStart", [](display_timing& t) { t.h_sync_end = 1039; },
			"the horizontal sync width is negative"},
		ModeCase{"HorizontalTotalBeforeTheSyncEnd", [](display_timing& t) { t.h_total = 1135; },
			"the horizontal back porch is negative"},
		ModeCase{"VerticalSyncStartInsideTheFrame", [](display_timing& t) { t.v_sync_start = 767; },
			"the vertical front porch is negative"},
		ModeCase{"VerticalSyncEndBeforeItsStart", [](display_timing& t) { t.v_sync_end = 768; },
			"the vertical sync width is negative"},
		ModeCase{"VerticalTotalBeforeTheSyncEnd", [](display_timing& t) { t.v_total = 771; },
			"the vertical back porch is negative"},
		// A sync start of 65000 + 1000 wraps to 464 in its 16-bit field.
		ModeCase{"SyncStartWrappedBelowTheDisplay",
			[](display_timing& t) {
				// The sync start of 464 is below the display width as well, but the total, still
				// 1312, is below 65000, and that is the reason expected.
				t.h_display = 65000;
				t.h_sync_start = static_cast<uint16>(65000 + 1000);
			},
			"the horizontal total is smaller than the visible width"},
		ModeCase{"HorizontalTotalBelowTheWidth", [](display_timing& t) { t.h_total = 1000; },
			"the horizontal total is smaller than the visible width"},
		ModeCase{"VerticalTotalBelowTheHeight", [](display_timing& t) { t.v_total = 700; },
			"the vertical total is smaller than the visible height"}),
	[](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

TEST(AcceptedModeTest, ZeroPorchesAndSyncWidthsAreShowable)
{
	ScratchEnvironment::SetVirtualScreen();
	display_mode mode = kit::vesa_1024x768_75();
	// Every limit is met exactly: sync start, sync end and total all equal the visible size, and
	// the clock is the smallest that is not 0. A check that used <= in place of < would refuse
	// this mode.
	mode.timing = {1, 1024, 1024, 1024, 1024, 768, 768, 768, 768, 0};
	EXPECT_EQ(kit::validate_mode(mode), B_OK);

	BScreen screen(B_MAIN_SCREEN_ID);
	ASSERT_EQ(screen.SetMode(&mode), B_OK);
	// A mode that is taken leaves an empty reason, not a null one.
	EXPECT_STREQ(screen.RefusalReason(), "");
	display_mode back;
	ASSERT_EQ(screen.GetMode(&back), B_OK);
	EXPECT_EQ(back, mode);
}

}  // namespace
