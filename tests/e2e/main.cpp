// The end-to-end tests, and the README's pictures: `test_e2e --write-screenshots=DIR` starts the
// program on a private Xvfb as at a first start (the virtual screen at its boot-time mode, which
// is the Xvfb's size) and writes its main window to DIR/screenshot.png, the question that Apply
// asks to DIR/question.png and the mode line's context menu to DIR/mode-line-menu.png.
#include <gtest/gtest.h>

#include "ProgramTest.h"

#include <ScratchEnvironment.h>
#include <XScreenshot.h>
#include <XvfbEnvironment.h>

#include <TextControl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kScreenshotOption = "--write-screenshots=";

class ScreenshotWriter : public ProgramTest {
public:
	explicit ScreenshotWriter(std::string directory)
		: fDirectory(std::move(directory))
	{
	}

	void TestBody() override
	{
		ASSERT_EQ(ScratchEnvironment::VirtualScreenDriver().Reset(), B_OK);
		ASSERT_TRUE(StartProgram());
		Write(mainWindow, "screenshot.png");

		Window question = Apply();
		ASSERT_NE(question, None);
		ASSERT_TRUE(Settle(question));
		Write(question, "question.png");
		input->Key("Escape");
		EXPECT_TRUE(client->WaitUntilGone(question));
		ASSERT_TRUE(Settle());

		const BPoint field = model->Entry(model->Window()->mode_line_text);
		input->Click(static_cast<int>(std::lround(field.x)), static_cast<int>(std::lround(field.y)),
			Button3);
		Window menu = client->WaitForPopUp(program->Pid());
		ASSERT_NE(menu, None);
		ASSERT_TRUE(Settle());
		Write(menu, "mode-line-menu.png");
		input->Key("Escape");
		EXPECT_TRUE(client->WaitUntilGone(menu));
	}

private:
	void Write(Window window, const char* name)
	{
		kit::testing::CairoImage shot = kit::testing::CaptureWindow(client->Get(), window);
		ASSERT_NE(shot, nullptr);
		const std::string path = fDirectory + "/" + name;
		ASSERT_TRUE(kit::testing::WritePng(shot.get(), path)) << "cannot write " << path;
	}

	std::string fDirectory;
};

// Runs the writer as a test of its own, so that the fixture's checks and the environments'
// set-up and tear-down apply as in the suite.
int WriteScreenshots(const std::string& directory)
{
	::testing::RegisterTest("Screenshot", "Write", nullptr, nullptr, __FILE__, __LINE__,
		[directory]() -> ProgramTest* { return new ScreenshotWriter(directory); });
	::testing::GTEST_FLAG(filter) = "Screenshot.Write";
	return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv)
{
	// The tests build the main window in this process too (to know where its controls lie and
	// how it should look): headless here, while the program they start shows it on Xvfb.
	setenv("SCANWRIGHT_DISPLAY", "headless", 1);
	ScratchEnvironment::Install();
	XvfbEnvironment::Install();
	::testing::InitGoogleTest(&argc, argv);
	for (int i = 1; i < argc; i++) {
		if (std::strncmp(argv[i], kScreenshotOption, std::strlen(kScreenshotOption)) == 0)
			return WriteScreenshots(argv[i] + std::strlen(kScreenshotOption));
	}
	return RUN_ALL_TESTS();
}
