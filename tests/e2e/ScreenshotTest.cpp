// The window on the X server looks exactly as the kit draws it headless, from the moment it is
// mapped.
#include "ProgramTest.h"

#include <XScreenshot.h>

#include <KitTesting.h>

#include <chrono>

#include <poll.h>

TEST_F(ProgramTest, WindowOnTheScreenIsDrawnAsTheHeadlessKitDrawsIt)
{
	ASSERT_TRUE(StartProgram());
	kit::testing::CairoImage shot = kit::testing::CaptureWindow(client->Get(), mainWindow);
	ASSERT_NE(shot, nullptr);
	kit::testing::CairoImage expected = model->Render();
	kit::testing::ImageDifference difference = kit::testing::CompareImages(shot.get(),
		expected.get());
	if (difference.differingPixels != 0) {
		kit::testing::WritePng(shot.get(), kit::testing::OutputPath("e2e-x11-window.png"));
		kit::testing::WritePng(expected.get(), kit::testing::OutputPath("e2e-headless-window.png"));
	}
	EXPECT_TRUE(difference.sameSize);
	EXPECT_EQ(difference.differingPixels, 0)
		<< "largest difference " << difference.largestChannelDelta
		<< "; both images are in test-output/";
}

// The window is mapped with its whole first image already on the server: a capture taken as soon
// as the map is reported shows what the window shows once it has settled, not an empty window
// waiting for its first frame.
TEST_F(ProgramTest, WindowComesUpShowingItsWholeFirstImage)
{
	Display* display = client->Get();
	XSelectInput(display, client->Root(), SubstructureNotifyMask);
	XSync(display, False);
	program = std::make_unique<kit::testing::ProgramProcess>(BinaryPath("scanwright"),
		std::vector<std::string>{}, programEnvironment);
	ASSERT_TRUE(program->Started()) << program->Error();

	kit::testing::CairoImage atMap;
	const auto deadline = std::chrono::steady_clock::now()
		+ std::chrono::milliseconds(kit::testing::kXWaitTimeoutMs);
	while (mainWindow == None && std::chrono::steady_clock::now() < deadline) {
		if (XPending(display) == 0) {
			pollfd readable{ConnectionNumber(display), POLLIN, 0};
			poll(&readable, 1, 100);
			continue;
		}
		XEvent event{};
		XNextEvent(display, &event);
		if (event.type != MapNotify || event.xmap.event != client->Root())
			continue;
		kit::testing::CairoImage shot = kit::testing::CaptureWindow(display, event.xmap.window);
		const std::vector<long> pid = client->Property32(event.xmap.window, "_NET_WM_PID");
		if (pid.size() == 1 && pid[0] == program->Pid()) {
			mainWindow = event.xmap.window;
			atMap = std::move(shot);
		}
	}
	XSelectInput(display, client->Root(), NoEventMask);
	ASSERT_NE(mainWindow, None) << "no main window; the program says: " << program->StandardError();
	ASSERT_NE(atMap, nullptr);
	ASSERT_TRUE(Settle());
	kit::testing::CairoImage settled = kit::testing::CaptureWindow(display, mainWindow);
	ASSERT_NE(settled, nullptr);
	kit::testing::ImageDifference difference = kit::testing::CompareImages(atMap.get(),
		settled.get());
	if (difference.differingPixels != 0) {
		kit::testing::WritePng(atMap.get(), kit::testing::OutputPath("e2e-window-at-map.png"));
		kit::testing::WritePng(settled.get(), kit::testing::OutputPath("e2e-window-settled.png"));
	}
	EXPECT_TRUE(difference.sameSize);
	EXPECT_EQ(difference.differingPixels, 0) << "both images are in test-output/";
}
