// The mode-line field's context menu in the real program, through real X input and the real
// clipboard: an xrandr command copied for another client, a mode line pasted from one.
#include "ProgramTest.h"

#include <XSelectionClient.h>

#include <TextControl.h>

#include <cmath>

#include <unistd.h>

namespace {

constexpr int kPreset640x480 = 2;

}  // namespace

TEST_F(ProgramTest, TheContextMenuCopiesAnXrandrCommand)
{
	ASSERT_TRUE(StartProgram());
	ChooseVideoMode(kPreset640x480);
	const BPoint field = model->Entry(model->Window()->mode_line_text);
	input->Click(static_cast<int>(std::lround(field.x)), static_cast<int>(std::lround(field.y)),
		Button3);
	Window popUp = client->WaitForPopUp(program->Pid());
	ASSERT_NE(popUp, None) << "no context menu: " << program->StandardError();
	// Down to the first item, then to the second: "Copy xrandr Command".
	input->Key("Down");
	input->Key("Down");
	input->Key("Return");
	EXPECT_TRUE(client->WaitUntilGone(popUp));
	Settle();
	EXPECT_EQ(kit::testing::ReadSelection(displayName, "CLIPBOARD"),
		"xrandr --newmode \"640x480_75.00\" 31.500 640 656 720 840 480 481 484 500 +HSync +VSync");
}

TEST_F(ProgramTest, AModeLineCopiedElsewhereIsPastedFromTheContextMenu)
{
	ASSERT_TRUE(StartProgram());
	kit::testing::SelectionOwner other(displayName, "CLIPBOARD",
		"\n  # 1920x1080 @ 60.00 Hz (GTF) hsync: 67.08 kHz; pclk: 172.80 MHz\n"
		"  Modeline \"1920x1080_60.00\"  172.80  1920 2040 2248 2576  1080 1081 1084 1118  "
		"-HSync +Vsync\n\n");
	ASSERT_TRUE(other.Owning());
	ClickAt(model->Entry(model->Window()->mode_line_text));
	input->Key("shift+F10");
	Window popUp = client->WaitForPopUp(program->Pid());
	ASSERT_NE(popUp, None) << "no context menu: " << program->StandardError();
	// Opened by a key, the menu has its first item highlighted: two down is "Paste Mode Line".
	input->Key("Down");
	input->Key("Down");
	input->Key("Return");
	EXPECT_TRUE(client->WaitUntilGone(popUp));
	for (int waited = 0; other.Served() == 0 && waited < kit::testing::kXWaitTimeoutMs;
		 waited += 10)
		usleep(10000);
	ASSERT_GE(other.Served(), 1);
	Settle();
	EXPECT_EQ(CopyModeLine(),
		"\"1920x1080\" 172.80 1920 2040 2248 2576 1080 1081 1084 1118 -HSync +VSync");
}
