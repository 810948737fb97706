// A CRT beside the desktop panel: the dummy driver's second output, 800x600, to the right of its
// first, 1024x768 and primary. Moved onto the CRT, the program's window tunes the CRT: Apply
// switches it alone, the question stands in its middle, and the countdown puts its mode back,
// the panel untouched throughout.
#include <ProgramTest.h>

#include <DummyXorg.h>
#include <WindowManager.h>
#include <XrandrReport.h>

#include <OS.h>
#include <Window.h>

#include <functional>
#include <memory>

namespace {

constexpr int kPreset640x480 = 2;
// Where the window goes on the CRT: its content's top left corner in root coordinates.
constexpr int kCrtX = 1100;
constexpr int kCrtY = 100;
constexpr bigtime_t kMoveTimeout = 10'000'000;

bool shows(const XrandrReport& report, const std::string& line)
{
	return report.text.find("\n" + line + " ") != std::string::npos;
}

bool eventually(const std::function<bool()>& condition, bigtime_t timeout)
{
	bigtime_t deadline = system_time() + timeout;
	while (!condition()) {
		if (system_time() > deadline)
			return false;
		snooze(20'000);
	}
	return true;
}

}  // namespace

class ApplyOnTheCrt : public ProgramTest {
protected:
	void SetUp() override
	{
		displayName = DummyXorg::Display();
		manager = std::make_unique<kit::testing::WindowManager>(displayName);
		ASSERT_TRUE(manager->Running()) << manager->Error();
		programEnvironment["SCANWRIGHT_SCREEN"] = "randr";
		ProgramTest::SetUp();
		ASSERT_TRUE(run_xrandr("--addmode DUMMY1 800x600"));
		ASSERT_TRUE(run_xrandr("--output DUMMY1 --mode 800x600 --right-of DUMMY0"));
		ExpectPanelAndCrt("800x600+1024+0", 1824);
	}

	void TearDown() override
	{
		ProgramTest::TearDown();
		EXPECT_TRUE(run_xrandr("--output DUMMY1 --off"));
		manager.reset();
	}

	void ExpectPanelAndCrt(const std::string& crt, unsigned width)
	{
		XrandrReport report = read_xrandr();
		EXPECT_TRUE(shows(report, "DUMMY0 connected primary 1024x768+0+0")) << report.text;
		EXPECT_TRUE(shows(report, "DUMMY1 connected " + crt)) << report.text;
		EXPECT_EQ(report.width, width);
		EXPECT_EQ(report.height, 768u);
	}

	// Asks the window manager to move the main window as a pager does (_NET_MOVERESIZE_WINDOW),
	// and waits until the program has seen where it went. The model window follows, so that the
	// clicks meant for its controls land on the program's.
	void MoveMainWindow(int x, int y)
	{
		Display* display = client->Get();
		XEvent move{};
		move.xclient.type = ClientMessage;
		move.xclient.window = mainWindow;
		move.xclient.message_type = XInternAtom(display, "_NET_MOVERESIZE_WINDOW", False);
		move.xclient.format = 32;
		// Static gravity (the position is the content's), x and y given, from a pager.
		move.xclient.data.l[0] = StaticGravity | (1 << 8) | (1 << 9) | (2 << 12);
		move.xclient.data.l[1] = x;
		move.xclient.data.l[2] = y;
		XSendEvent(display, client->Root(), False,
			SubstructureRedirectMask | SubstructureNotifyMask, &move);
		XSync(display, False);
		ASSERT_TRUE(eventually([&] { return client->Frame(mainWindow).LeftTop() == BPoint(x, y); },
			kMoveTimeout))
			<< "the window manager did not move the window";
		ASSERT_TRUE(Settle());
		model->Window()->Lock();
		model->Window()->MoveTo(x, y);
		model->Window()->Unlock();
	}

	std::unique_ptr<kit::testing::WindowManager> manager;
};

TEST_F(ApplyOnTheCrt, MovedToTheCrtApplyTunesTheCrt)
{
	ASSERT_TRUE(StartProgram());
	MoveMainWindow(kCrtX, kCrtY);
	ChooseVideoMode(kPreset640x480);
	Window question = Apply();
	ASSERT_NE(question, None);

	ExpectPanelAndCrt("640x480+1024+0", 1664);
	BRect asked = client->Frame(question);
	BPoint middle((asked.left + asked.right) / 2, (asked.top + asked.bottom) / 2);
	EXPECT_TRUE(BRect(1024, 0, 1663, 479).Contains(middle))
		<< "the question is not on the CRT: " << asked.left << ", " << asked.top;
	EXPECT_NEAR(middle.x, 1024 + 639 / 2.0, 2);
	EXPECT_NEAR(middle.y, 479 / 2.0, 2);

	EXPECT_TRUE(client->WaitUntilGone(question)) << "the countdown did not answer";
	ASSERT_TRUE(Settle());
	ExpectPanelAndCrt("800x600+1024+0", 1824);
	EXPECT_TRUE(read_xrandr().Named("scanwright-").empty());
}
