// The program on a desktop with a window manager (Openbox), which frames, places and focuses
// its windows: the stored place is the content's, and a second start brings the first forward
// through the window manager.
#include "ProgramTest.h"

#include <WindowManager.h>
#include <XvfbServer.h>

#include <Node.h>

#include <unistd.h>

class WindowManagerTest : public ProgramTest {
protected:
	void SetUp() override
	{
		server = std::make_unique<kit::testing::XvfbServer>();
		ASSERT_TRUE(server->Running()) << server->Error();
		manager = std::make_unique<kit::testing::WindowManager>(server->DisplayName());
		ASSERT_TRUE(manager->Running()) << manager->Error();
		displayName = server->DisplayName();
		ProgramTest::SetUp();
	}

	void TearDown() override
	{
		ProgramTest::TearDown();
		input.reset();
		client.reset();
		manager.reset();
		server.reset();
	}

	Window ActiveWindow() const
	{
		std::vector<long> active = client->Property32(client->Root(), "_NET_ACTIVE_WINDOW");
		return active.size() == 1 ? static_cast<Window>(active[0]) : None;
	}

	// Polls `condition` with the harness's watchdog.
	static bool Eventually(const std::function<bool()>& condition)
	{
		for (int waited = 0; !condition(); waited += 10) {
			if (waited >= kit::testing::kXWaitTimeoutMs)
				return false;
			usleep(10000);
		}
		return true;
	}

	void StoreCorner(BPoint corner) const
	{
		WriteModeList("");
		const float bytes[2] = {corner.x, corner.y};
		BNode node(ModeListPath().c_str());
		ASSERT_EQ(node.WriteAttr("position", B_RAW_TYPE, 0, bytes, sizeof bytes),
			ssize_t(sizeof bytes));
	}

	std::unique_ptr<kit::testing::XvfbServer> server;
	std::unique_ptr<kit::testing::WindowManager> manager;
};

// The window manager's frame around the content must fit on the 1024 x 768 screen too: a corner
// that leaves no room for it is moved just enough, and the place stored at the end (the
// content's) opens the next start at the same place.
TEST_F(WindowManagerTest, TheWholeWindowWithItsFrameIsOnTheScreenAtEveryStart)
{
	struct Case {
		const char* name;
		BPoint stored;
		// The content's corner, from the frame's extents: left, right, top, bottom.
		std::function<BPoint(const std::vector<long>&)> expected;
	};
	const Case cases[] = {
		{"first start, at (0, 0)", BPoint(0, 0),
			[](const std::vector<long>& e) { return BPoint(e[0], e[2]); }},
		{"in the bottom right corner", BPoint(623, 542),
			[](const std::vector<long>& e) { return BPoint(623 - e[1], 542 - e[3]); }},
		{"already fits", BPoint(300, 200),
			[](const std::vector<long>&) { return BPoint(300, 200); }},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		StoreCorner(c.stored);
		for (int start = 0; start < 2; start++) {
			ASSERT_TRUE(StartProgram());
			ASSERT_TRUE(Eventually([&] { return ActiveWindow() == mainWindow; }));
			// Openbox names the window active a moment before the keyboard goes to it.
			ASSERT_TRUE(Eventually([&] { return client->Focus() == mainWindow; }));
			const std::vector<long> extents = client->Property32(mainWindow, "_NET_FRAME_EXTENTS");
			ASSERT_EQ(extents.size(), 4u);
			EXPECT_GT(extents[2], 0) << "Openbox gives the window a title bar";
			EXPECT_EQ(client->Frame(mainWindow).LeftTop(), c.expected(extents))
				<< "start " << start;
			input->Key("ctrl+w");
			ASSERT_EQ(program->Wait(kit::testing::kXWaitTimeoutMs), 0) << program->StandardError();
		}
	}
}

TEST_F(WindowManagerTest, StoredPlaceIsTheContentsSoARestartOpensWhereItWas)
{
	WriteModeList("");
	ASSERT_TRUE(StartProgram());
	ASSERT_TRUE(Eventually([&] { return ActiveWindow() == mainWindow; }));
	ASSERT_TRUE(Eventually([&] { return client->Focus() == mainWindow; }));
	// Asked to move the window, the window manager puts its content at the place asked for.
	XMoveWindow(client->Get(), mainWindow, 300, 200);
	XSync(client->Get(), False);
	ASSERT_TRUE(Eventually([&] {
		return client->Frame(mainWindow).LeftTop() == BPoint(300, 200);
	}));
	ASSERT_TRUE(Settle());
	input->Key("ctrl+w");
	ASSERT_EQ(program->Wait(kit::testing::kXWaitTimeoutMs), 0) << program->StandardError();

	ASSERT_TRUE(StartProgram());
	EXPECT_EQ(client->Frame(mainWindow), BRect(300, 200, 700, 425))
		<< "the frame around the window must not shift it at every start";
}

// The window manager's close button on the main window while the question waits: the request
// reaches the busy window's connection with the time of the click, and is dropped once the
// question has been answered.
TEST_F(WindowManagerTest, TheCloseButtonDoesNothingWhileTheQuestionWaits)
{
	ASSERT_TRUE(StartProgram());
	constexpr int kPreset1024x768 = 4;  // its question lies clear of the main window
	ChooseVideoMode(kPreset1024x768);
	Window question = Apply();
	ASSERT_NE(question, None);
	ASSERT_TRUE(Settle(question));
	const BRect content = client->Frame(mainWindow);
	const std::vector<long> extents = client->Property32(mainWindow, "_NET_FRAME_EXTENTS");
	ASSERT_EQ(extents.size(), 4u);
	// Openbox's close button ends its title bar on the right.
	input->Click(static_cast<int>(content.right) - 8,
		static_cast<int>(content.top) - static_cast<int>(extents[2]) / 2);
	// Openbox sends the close request once it has handled the click.
	ASSERT_TRUE(client->SyncWithWindowManager());
	ASSERT_TRUE(Settle(question));
	ASSERT_TRUE(Eventually([&] { return client->Focus() == question; }));
	input->Key("Escape");
	ASSERT_TRUE(client->WaitUntilGone(question));
	ASSERT_TRUE(Settle());
	EXPECT_TRUE(program->Running()) << "the close request was carried out after the answer";
}

TEST_F(WindowManagerTest, SecondStartBringsTheFirstWindowForward)
{
	ASSERT_TRUE(StartProgram());
	Display* display = client->Get();
	Window other = XCreateSimpleWindow(display, client->Root(), 0, 0, 600, 400, 0, 0, 0);
	XStoreName(display, other, "Another program");
	XMapWindow(display, other);
	XSync(display, False);
	ASSERT_TRUE(Eventually([&] { return ActiveWindow() == other; }));

	kit::testing::ProgramProcess second(BinaryPath("scanwright"), {}, programEnvironment);
	EXPECT_EQ(second.Wait(kit::testing::kXWaitTimeoutMs), 0) << second.StandardError();
	EXPECT_TRUE(Eventually([&] { return ActiveWindow() == mainWindow; }));
	EXPECT_TRUE(Eventually([&] { return client->Focus() == mainWindow; }));
	XDestroyWindow(display, other);
	XSync(display, False);
}
