// The program's life around its window: with a display named it opens its window there by itself,
// a second start brings the first forward, closing stores the window's place for the next start,
// and a lost display ends it with one line.
#include "ProgramTest.h"

#include <XvfbServer.h>

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

// What getfattr shows of the "position" attribute for a frame: four little-endian floats.
std::string PositionInHex(BRect frame)
{
	float values[4] = {frame.left, frame.top, frame.right, frame.bottom};
	unsigned char bytes[sizeof values];
	std::memcpy(bytes, values, sizeof values);
	std::string hex = "0x";
	for (unsigned char byte : bytes) {
		char digits[3];
		std::snprintf(digits, sizeof digits, "%02x", byte);
		hex += digits;
	}
	return hex;
}

}  // namespace

TEST_F(ProgramTest, WithADisplayAndNoSettingTheWindowIsARealOne)
{
	// An empty setting is no setting: the backend is chosen from DISPLAY.
	programEnvironment["SCANWRIGHT_DISPLAY"] = "";
	ASSERT_TRUE(StartProgram()) << "no window of the program appeared on " << displayName;
}

TEST_F(ProgramTest, SecondStartBringsTheFirstWindowForward)
{
	ASSERT_TRUE(StartProgram());
	Display* display = client->Get();
	Window cover = XCreateSimpleWindow(display, client->Root(), 0, 0, 600, 400, 0, 0, 0);
	XMapRaised(display, cover);
	XSync(display, False);
	ASSERT_TRUE(client->WaitUntilMapped(cover));
	XSetInputFocus(display, cover, RevertToParent, CurrentTime);
	XSync(display, False);
	ASSERT_EQ(client->Stacking().back(), cover);

	kit::testing::ProgramProcess second(BinaryPath("scanwright"), {}, programEnvironment);
	EXPECT_EQ(second.Wait(kit::testing::kXWaitTimeoutMs), 0) << second.StandardError();
	ASSERT_TRUE(Settle());
	EXPECT_EQ(client->Stacking().back(), mainWindow);
	EXPECT_EQ(client->Focus(), mainWindow);
	EXPECT_EQ(client->FindWindow("Scanwright", second.Pid()), None);
	XDestroyWindow(display, cover);
	XSync(display, False);
}

TEST_F(ProgramTest, ClosingStoresThePlaceWhereTheNextStartOpens)
{
	WriteModeList("");
	ASSERT_TRUE(StartProgram());
	EXPECT_EQ(client->Frame(mainWindow), BRect(0, 0, 400, 225));
	// The window is moved as a window manager moves it for a person dragging its title bar.
	XMoveWindow(client->Get(), mainWindow, 300, 200);
	XSync(client->Get(), False);
	ASSERT_TRUE(Settle());
	input->Key("ctrl+w");
	EXPECT_EQ(program->Wait(kit::testing::kXWaitTimeoutMs), 0);

	kit::testing::CommandResult attribute = kit::testing::RunCommand("getfattr",
		{"--absolute-names", "-e", "hex", "-n", "user.position", ModeListPath()}, {});
	ASSERT_EQ(attribute.status, 0) << attribute.error;
	EXPECT_NE(attribute.output.find("\nuser.position=" + PositionInHex(BRect(300, 200, 700, 425))
				  + "\n"),
		std::string::npos)
		<< attribute.output;

	ASSERT_TRUE(StartProgram()) << program->StandardError();
	EXPECT_EQ(client->Frame(mainWindow), BRect(300, 200, 700, 425));
}

TEST_F(ProgramTest, LostDisplayEndsTheProgramWithOneLineAndLeavesTheFileWhole)
{
	const std::string line = "1024x768x75Hz\t78.720\t1024 176 16 1312\t\t768 28 1 800\n";
	WriteModeList(line);
	kit::testing::XvfbServer doomed;
	ASSERT_TRUE(doomed.Running()) << doomed.Error();
	auto environment = programEnvironment;
	environment["DISPLAY"] = doomed.DisplayName();
	kit::testing::ProgramProcess lost(BinaryPath("scanwright"), {}, environment);
	{
		kit::testing::XClient watcher(doomed.DisplayName());
		ASSERT_TRUE(watcher.Connected());
		Window window = watcher.WaitForWindow("Scanwright", lost.Pid());
		ASSERT_NE(window, None) << lost.StandardError();
		ASSERT_TRUE(watcher.Ping(window));
	}
	doomed.Stop();
	EXPECT_EQ(lost.Wait(kit::testing::kXWaitTimeoutMs), 1);
	EXPECT_EQ(lost.StandardError(),
		"Scanwright: lost the connection to the X display " + doomed.DisplayName() + "\n");
	EXPECT_EQ(ReadModeList(), line);
}

// A rewrite of the mode list file cut short by a kill leaves its journal: the next start puts the
// previous content back, says so once, and offers its modes.
TEST_F(ProgramTest, AStartPutsBackWhatAnInterruptedRewriteLeft)
{
	const std::string line = "640x480x75Hz\t31.500\t640 120 16 840\t\t480 16 1 500\n";
	WriteModeList(line + line.substr(0, 20));
	std::FILE* journal = std::fopen((ModeListPath() + "~").c_str(), "w");
	ASSERT_NE(journal, nullptr);
	std::fprintf(journal, "%s\nScanwright journal; bytes before this line: %zu\n", line.c_str(),
		line.size());
	std::fclose(journal);

	ASSERT_TRUE(StartProgram()) << program->StandardError();
	input->Key("ctrl+w");
	EXPECT_EQ(program->Wait(kit::testing::kXWaitTimeoutMs), 0);
	EXPECT_EQ(program->StandardError(),
		"Scanwright : settings file was not completely "
		"rewritten; its previous content is put back from "
			+ ModeListPath() + "~\n");
	EXPECT_EQ(ReadModeList(), line);
	EXPECT_NE(access((ModeListPath() + "~").c_str(), F_OK), 0);
}
