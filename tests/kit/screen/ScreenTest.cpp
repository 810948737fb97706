// BScreen and the workspace functions on the virtual screen, as the program uses them.
#include <ScratchEnvironment.h>

#include <Screen.h>

#include <gtest/gtest.h>

namespace {

// Sets and reads modes through BScreen handles while switching workspaces, and checks the outcome
// through a fresh handle or a snapshot of the driver's state. The fixture sets the virtual screen
// up anew before each test, with four workspaces at 800x600, so no test depends on what another
// left behind. A handle acts on the workspace active at the time of the call, so the order of
// activate_workspace() and SetMode() decides which workspace changes.
display_mode mode_with_every_field_set()
{
	display_mode mode;
	// Both totals are the largest value a 16-bit field holds, and the clock needs more than 16
	// bits, so a field stored too narrow comes back changed. The sync values still lie between the
	// visible size and the total.
	mode.timing = {65535001, 1000, 1001, 1002, 65535, 2000, 2002, 2004, 65535,
		B_POSITIVE_HSYNC | B_TIMING_INTERLACED | B_SYNC_ON_GREEN};
	mode.space = 0x12345678;
	mode.virtual_width = 65535;
	mode.virtual_height = 1;
	mode.h_display_start = 7;
	mode.v_display_start = 65534;
	mode.flags = 0xfffffff0;
	return mode;
}

display_mode mode_640x480()
{
	display_mode mode;
	mode.timing = {
		31500, 640, 656, 720, 840, 480, 481, 484, 500, B_POSITIVE_HSYNC | B_POSITIVE_VSYNC};
	mode.space = B_CMAP8;
	mode.virtual_width = 640;
	mode.virtual_height = 480;
	mode.flags = 15;
	return mode;
}

// Opens a new handle for each call, so the result is what the screen holds now and not something
// an earlier handle kept.
display_mode read_mode()
{
	BScreen screen(B_MAIN_SCREEN_ID);
	display_mode mode;
	EXPECT_EQ(screen.GetMode(&mode), B_OK);
	return mode;
}

class ScreenTest : public ::testing::Test {
protected:
	void SetUp() override { ScratchEnvironment::SetVirtualScreen(); }
};

TEST_F(ScreenTest, EveryFieldRoundTrips)
{
	display_mode mode = mode_with_every_field_set();
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		ASSERT_TRUE(screen.IsValid());
		ASSERT_EQ(screen.SetMode(&mode), B_OK);
	}
	display_mode back = read_mode();
	EXPECT_EQ(back, mode);
	EXPECT_EQ(back.timing.pixel_clock, 65535001u);
	EXPECT_EQ(back.space, 0x12345678u);
	EXPECT_EQ(back.flags, 0xfffffff0u);

	BScreen screen(B_MAIN_SCREEN_ID);
	// The frame comes from the timing's 1000 x 2000 visible pixels, not from the virtual size of
	// 65535 x 1; a BRect includes its last pixel, hence 999 and 1999.
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 999, 1999));
}

TEST_F(ScreenTest, FrameAndColorSpaceFollowTheActiveWorkspace)
{
	BScreen screen(B_MAIN_SCREEN_ID);
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 799, 599));
	EXPECT_EQ(screen.ColorSpace(), B_RGBA32);

	// The handle was opened before this switch and still follows it.
	activate_workspace(1);
	display_mode mode = mode_640x480();
	ASSERT_EQ(screen.SetMode(&mode), B_OK);
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 639, 479));
	EXPECT_EQ(screen.ColorSpace(), B_CMAP8);

	activate_workspace(0);
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 799, 599));
}

TEST_F(ScreenTest, WorkspacesAreIndependent)
{
	ASSERT_EQ(count_workspaces(), 4);
	display_mode mode = mode_640x480();
	activate_workspace(2);
	ASSERT_EQ(current_workspace(), 2);
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		ASSERT_EQ(screen.SetMode(&mode, true), B_OK);
	}

	kit::VirtualScreenDriver::Snapshot screen = ScratchEnvironment::VirtualScreen();
	ASSERT_EQ(screen.workspaces.size(), 4u);
	EXPECT_EQ(screen.active, 2);
	for (int32 i = 0; i < 4; i++) {
		SCOPED_TRACE(i);
		const auto& workspace = screen.workspaces[static_cast<size_t>(i)];
		EXPECT_EQ(workspace.current, i == 2 ? mode : scratch_mode_800x600());
		EXPECT_EQ(workspace.bootSet, i == 2);
	}
}

TEST_F(ScreenTest, ANewHandleReadsAndSetsTheWorkspaceActivatedBeforeIt)
{
	display_mode modes[4];
	for (int32 i = 0; i < 4; i++) {
		modes[i] = mode_640x480();
		// Clocks 30000 to 30003 tell the four modes apart, so a read from the wrong workspace
		// fails.
		modes[i].timing.pixel_clock = 30000 + static_cast<uint32>(i);
		activate_workspace(i);
		BScreen screen(B_MAIN_SCREEN_ID);
		EXPECT_EQ(read_mode(), scratch_mode_800x600());
		ASSERT_EQ(screen.SetMode(&modes[i]), B_OK);
	}
	for (int32 i = 3; i >= 0; i--) {
		activate_workspace(i);
		EXPECT_EQ(current_workspace(), i);
		EXPECT_EQ(read_mode(), modes[i]) << "workspace " << i;
	}
}

TEST_F(ScreenTest, ActivatingAMissingWorkspaceChangesNothing)
{
	activate_workspace(1);
	// With four workspaces the valid indexes are 0 to 3, so 4 is the first one past the end.
	for (int32 workspace : {-1, 4, 1000}) {
		activate_workspace(workspace);
		EXPECT_EQ(current_workspace(), 1) << workspace;
		EXPECT_EQ(ScratchEnvironment::VirtualScreenDriver().ActivateWorkspace(workspace),
			B_BAD_INDEX);
	}
}

TEST_F(ScreenTest, OnlyMakeDefaultSurvivesAReset)
{
	display_mode kept = mode_640x480();
	display_mode plain = mode_640x480();
	plain.timing.pixel_clock = 25175;
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		activate_workspace(1);
		ASSERT_EQ(screen.SetMode(&kept, true), B_OK);
		activate_workspace(2);
		ASSERT_EQ(screen.SetMode(&plain, false), B_OK);
	}
	// The reset starts the screen again from the boot-time modes: workspace 1 has one, while 0 and
	// 2 have none and fall back to 1024x768.
	ASSERT_EQ(ScratchEnvironment::VirtualScreenDriver().Reset(), B_OK);

	EXPECT_EQ(current_workspace(), 0);
	kit::VirtualScreenDriver::Snapshot screen = ScratchEnvironment::VirtualScreen();
	EXPECT_EQ(screen.workspaces[1].current, kept);
	EXPECT_EQ(screen.workspaces[2].current, kit::vesa_1024x768_75());
	EXPECT_EQ(screen.workspaces[0].current, kit::vesa_1024x768_75());
}

TEST_F(ScreenTest, AHandleOnAnotherScreenIsInvalid)
{
	BScreen screen(screen_id{1});
	display_mode mode = mode_640x480();
	EXPECT_FALSE(screen.IsValid());
	EXPECT_EQ(screen.GetMode(&mode), B_ERROR);
	EXPECT_EQ(screen.SetMode(&mode), B_ERROR);
	EXPECT_FALSE(screen.Frame().IsValid());
	// The refused SetMode() must not have reached the main screen.
	EXPECT_EQ(read_mode(), scratch_mode_800x600());
}

}  // namespace
