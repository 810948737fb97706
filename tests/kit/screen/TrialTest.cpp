// A trial of modes on the virtual screen: it holds the modes from before and puts them back on
// Revert, makes a boot-time mode only on Keep, runs one at a time, and no BScreen handle ends or
// prolongs it.
#include <ScratchEnvironment.h>

#include <Screen.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

display_mode mode_640x480(uint32 clock = 31500)
{
	display_mode mode;
	mode.timing = {
		clock, 640, 656, 720, 840, 480, 481, 484, 500, B_POSITIVE_HSYNC | B_POSITIVE_VSYNC};
	mode.space = B_CMAP8;
	mode.virtual_width = 640;
	mode.virtual_height = 480;
	mode.flags = 15;
	return mode;
}

class TrialTest : public ::testing::Test {
protected:
	void SetUp() override { ScratchEnvironment::SetVirtualScreen(); }

	static kit::VirtualScreenDriver::Snapshot Screen()
	{
		return ScratchEnvironment::VirtualScreen();
	}
};

TEST_F(TrialTest, RevertPutsBackWhatEachWorkspaceShowedBefore)
{
	// Workspace 2 starts elsewhere, so that a mode from before is per workspace, not one for all.
	activate_workspace(2);
	display_mode own = mode_640x480(25175);
	ASSERT_EQ(BScreen().SetMode(&own), B_OK);
	activate_workspace(1);
	const kit::VirtualScreenDriver::Snapshot before = Screen();

	BScreenTrial trial;
	ASSERT_EQ(trial.InitCheck(), B_OK);
	display_mode tried = mode_640x480();
	for (int32 workspace : {0, 2, 3}) {
		activate_workspace(workspace);
		ASSERT_EQ(trial.SetMode(&tried, true), B_OK);
		// Set twice: the mode from before is the first one's.
		ASSERT_EQ(trial.SetMode(&tried, true), B_OK);
	}
	activate_workspace(1);
	trial.Revert();
	EXPECT_EQ(trial.InitCheck(), B_NO_INIT);

	const kit::VirtualScreenDriver::Snapshot after = Screen();
	EXPECT_EQ(after.active, 1);
	for (size_t i = 0; i < after.workspaces.size(); i++) {
		SCOPED_TRACE(i);
		EXPECT_EQ(after.workspaces[i].current, before.workspaces[i].current);
		EXPECT_FALSE(after.workspaces[i].bootSet);
	}
}

TEST_F(TrialTest, KeepMakesTheBootTimeModesAskedForWhereTheyAreStillShown)
{
	BScreenTrial trial;
	display_mode kept = mode_640x480();
	display_mode other = mode_640x480(25175);
	activate_workspace(0);
	ASSERT_EQ(trial.SetMode(&kept, true), B_OK);
	activate_workspace(1);
	ASSERT_EQ(trial.SetMode(&kept, false), B_OK);
	// Asked for, then replaced within the trial: nothing to keep for workspace 2.
	activate_workspace(2);
	ASSERT_EQ(trial.SetMode(&kept, true), B_OK);
	ASSERT_EQ(trial.SetMode(&other, false), B_OK);
	EXPECT_FALSE(Screen().workspaces[0].bootSet) << "made before the trial was kept";
	trial.Keep();

	const kit::VirtualScreenDriver::Snapshot after = Screen();
	EXPECT_TRUE(after.workspaces[0].bootSet);
	EXPECT_EQ(after.workspaces[0].boot, kept);
	EXPECT_FALSE(after.workspaces[1].bootSet);
	EXPECT_FALSE(after.workspaces[2].bootSet);
	EXPECT_EQ(after.workspaces[1].current, kept);
	EXPECT_EQ(after.workspaces[2].current, other);
}

// A handle that lives through the trial, and handles opened and closed during it, have no say
// in when it ends: only Keep, Revert or the trial's end of life do.
TEST_F(TrialTest, HandlesNeitherEndNorProlongIt)
{
	std::optional<BScreen> stray(std::in_place, B_MAIN_SCREEN_ID);
	display_mode tried = mode_640x480();
	{
		BScreenTrial trial;
		ASSERT_EQ(trial.SetMode(&tried, true), B_OK);
		for (int i = 0; i < 3; i++) {
			BScreen passing(B_MAIN_SCREEN_ID);
			display_mode shown;
			ASSERT_EQ(passing.GetMode(&shown), B_OK);
			EXPECT_EQ(shown, tried);
		}
		stray.reset();
		EXPECT_FALSE(Screen().workspaces[0].bootSet) << "a closing handle ended the trial";
		stray.emplace(B_MAIN_SCREEN_ID);
		trial.Keep();
	}
	EXPECT_TRUE(Screen().workspaces[0].bootSet) << "the handle left open prolonged the trial";
	EXPECT_EQ(Screen().workspaces[0].boot, tried);
}

TEST_F(TrialTest, RunsOneAtATimeAndRevertsWhenLeft)
{
	const display_mode before = Screen().workspaces[0].current;
	display_mode tried = mode_640x480();
	{
		BScreenTrial first;
		ASSERT_EQ(first.InitCheck(), B_OK);
		ASSERT_EQ(first.SetMode(&tried, true), B_OK);
		BScreenTrial second;
		EXPECT_EQ(second.InitCheck(), B_BUSY);
		EXPECT_STREQ(second.RefusalReason(), "another trial of a mode is running");
		EXPECT_EQ(second.SetMode(&tried), B_NO_INIT);
	}
	EXPECT_EQ(Screen().workspaces[0].current, before);
	EXPECT_FALSE(Screen().workspaces[0].bootSet);

	BScreenTrial next;
	EXPECT_EQ(next.InitCheck(), B_OK);
}

TEST_F(TrialTest, ARefusedModeIsNotOnTrial)
{
	const display_mode before = Screen().workspaces[0].current;
	BScreenTrial trial;
	display_mode refused = mode_640x480(0);
	EXPECT_EQ(trial.SetMode(&refused, true), B_BAD_VALUE);
	EXPECT_STREQ(trial.RefusalReason(), "the pixel clock is 0");
	trial.Keep();
	EXPECT_EQ(Screen().workspaces[0].current, before);
	EXPECT_FALSE(Screen().workspaces[0].bootSet);
}

}  // namespace
