// The window on the X server looks exactly as the kit draws it headless.
#include "ProgramTest.h"

#include <XScreenshot.h>

#include <KitTesting.h>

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
