// The end-to-end tests, and the README's screenshot: `test_e2e --write-screenshot=PATH` starts
// the program on a private Xvfb as the tests do and writes its main window to PATH as a PNG.
#include <gtest/gtest.h>

#include "ProgramTest.h"

#include <ScratchEnvironment.h>
#include <XScreenshot.h>
#include <XvfbEnvironment.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kScreenshotOption = "--write-screenshot=";

class ScreenshotWriter : public ProgramTest {
public:
	explicit ScreenshotWriter(std::string path) : fPath(std::move(path)) {}

	void TestBody() override
	{
		ASSERT_TRUE(StartProgram());
		kit::testing::CairoImage shot = kit::testing::CaptureWindow(client->Get(), mainWindow);
		ASSERT_NE(shot, nullptr);
		ASSERT_TRUE(kit::testing::WritePng(shot.get(), fPath)) << "cannot write " << fPath;
	}

private:
	std::string fPath;
};

// Runs the writer as a test of its own, so that the fixture's checks and the environments'
// set-up and tear-down apply as in the suite.
int WriteScreenshot(const std::string& path)
{
	::testing::RegisterTest("Screenshot", "Write", nullptr, nullptr, __FILE__, __LINE__,
		[path]() -> ProgramTest* { return new ScreenshotWriter(path); });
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
			return WriteScreenshot(argv[i] + std::strlen(kScreenshotOption));
	}
	return RUN_ALL_TESTS();
}
