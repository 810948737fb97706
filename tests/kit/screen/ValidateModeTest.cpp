// Modes no monitor could show are refused and change nothing; every other mode is taken.
#include <ScratchEnvironment.h>

#include <Screen.h>
#include <ScreenDriver.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct ModeCase {
	const char* name;
	std::function<void(display_timing&)> change;
};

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
	display_mode mode = kit::vesa_1024x768_75();
	GetParam().change(mode.timing);
	EXPECT_EQ(kit::validate_mode(mode), B_BAD_VALUE);

	activate_workspace(1);
	kit::VirtualScreenDriver::Snapshot before = ScratchEnvironment::VirtualScreen();
	BScreen screen(B_MAIN_SCREEN_ID);
	EXPECT_EQ(screen.SetMode(&mode, true), B_BAD_VALUE);
	EXPECT_EQ(screen.SetMode(&mode, false), B_BAD_VALUE);

	kit::VirtualScreenDriver::Snapshot after = ScratchEnvironment::VirtualScreen();
	EXPECT_EQ(after.active, 1);
	ASSERT_EQ(after.workspaces.size(), before.workspaces.size());
	for (size_t i = 0; i < after.workspaces.size(); i++) {
		EXPECT_EQ(after.workspaces[i].current, before.workspaces[i].current) << i;
		EXPECT_FALSE(after.workspaces[i].bootSet) << i;
	}
}

INSTANTIATE_TEST_SUITE_P(Timings, RefusedModeTest, ::testing::Values(
	ModeCase{"ZeroClock", [](display_timing& t) { t.pixel_clock = 0; }},
	ModeCase{"ZeroHorizontalTotal", [](display_timing& t) { t.h_total = 0; }},
	ModeCase{"ZeroVerticalTotal", [](display_timing& t) { t.v_total = 0; }},
	ModeCase{"HorizontalSyncStartInsideTheLine", [](display_timing& t) { t.h_sync_start = 1023; }},
	ModeCase{"HorizontalSyncEndBeforeItsStart", [](display_timing& t) { t.h_sync_end = 1039; }},
	ModeCase{"HorizontalTotalBeforeTheSyncEnd", [](display_timing& t) { t.h_total = 1135; }},
	ModeCase{"VerticalSyncStartInsideTheFrame", [](display_timing& t) { t.v_sync_start = 767; }},
	ModeCase{"VerticalSyncEndBeforeItsStart", [](display_timing& t) { t.v_sync_end = 768; }},
	ModeCase{"VerticalTotalBeforeTheSyncEnd", [](display_timing& t) { t.v_total = 771; }},
	// A sync start of 65000 + 1000 wraps to 464 in its 16-bit field.
	ModeCase{"SyncStartWrappedBelowTheDisplay", [](display_timing& t) {
		t.h_display = 65000;
		t.h_sync_start = static_cast<uint16>(65000 + 1000);
	}}),
	[](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

TEST(AcceptedModeTest, ZeroPorchesAndSyncWidthsAreShowable)
{
	ScratchEnvironment::SetVirtualScreen();
	display_mode mode = kit::vesa_1024x768_75();
	mode.timing = {1, 1024, 1024, 1024, 1024, 768, 768, 768, 768, 0};
	EXPECT_EQ(kit::validate_mode(mode), B_OK);

	BScreen screen(B_MAIN_SCREEN_ID);
	ASSERT_EQ(screen.SetMode(&mode), B_OK);
	display_mode back;
	ASSERT_EQ(screen.GetMode(&back), B_OK);
	EXPECT_EQ(back, mode);
}

}  // namespace
