// The same windows under a real window manager, which frames them, places them, and decides
// who has the keyboard.
#include "X11Fixture.h"

#include <WindowManager.h>
#include <XvfbServer.h>

#include <AppDefs.h>

#include <algorithm>

#include <unistd.h>

class X11WindowManagerTest : public X11BackendTest {
protected:
	void SetUp() override
	{
		server = std::make_unique<kit::testing::XvfbServer>();
		ASSERT_TRUE(server->Running()) << server->Error();
		manager = std::make_unique<kit::testing::WindowManager>(server->DisplayName());
		ASSERT_TRUE(manager->Running()) << manager->Error();
		Connect(server->DisplayName());
	}

	void TearDown() override
	{
		// Everything that talks to the server goes before it does.
		input.reset();
		client.reset();
		backend.reset();
		manager.reset();
		server.reset();
	}

	// The window's parent: the window manager's frame once it has taken the window.
	Window Parent(Window window)
	{
		Window root = None;
		Window parent = None;
		Window* children = nullptr;
		unsigned int count = 0;
		XQueryTree(client->Get(), window, &root, &parent, &children, &count);
		if (children != nullptr)
			XFree(children);
		return parent;
	}

	Window ShowFramed(kit::BackendWindow& window, const std::string& title)
	{
		Window handle = ShowAndFind(window, title);
		PumpUntil(window, [&] { return handle != None && Parent(handle) != client->Root(); });
		return handle;
	}

	// Where `frame` lies among the mapped top-level windows, from the bottom.
	long StackingPosition(Window frame)
	{
		std::vector<Window> stacking = client->Stacking();
		return std::find(stacking.begin(), stacking.end(), frame) - stacking.begin();
	}

	Window ActiveWindow()
	{
		std::vector<long> active = client->Property32(client->Root(), "_NET_ACTIVE_WINDOW");
		return active.size() == 1 ? static_cast<Window>(active[0]) : None;
	}

	std::unique_ptr<kit::testing::XvfbServer> server;
	std::unique_ptr<kit::testing::WindowManager> manager;
};

TEST_F(X11WindowManagerTest, FramedWindowKeepsItsContentWhereTheKitPutIt)
{
	auto window = MakeWindow(BRect(100, 80, 500, 305), kit::WindowKind::Normal, "Framed");
	Window handle = ShowFramed(*window, "Framed");
	ASSERT_NE(handle, None);
	ASSERT_NE(Parent(handle), client->Root()) << "the window manager frames the window";
	EXPECT_EQ(client->Frame(handle), BRect(100, 80, 500, 305));
	EXPECT_EQ(window->Frame(), BRect(100, 80, 500, 305));

	// Framing may have reported passing places; from the kit's move on, none but its own.
	sink.Clear();
	window->MoveTo(BPoint(300, 200));
	EXPECT_TRUE(PumpUntil(*window,
		[&] { return client->Frame(handle) == BRect(300, 200, 700, 425); }));
	EXPECT_EQ(window->Frame(), BRect(300, 200, 700, 425));
	EXPECT_TRUE(sink.Of(SinkEvent::Moved).empty()
		|| sink.Of(SinkEvent::Moved).back().point == BPoint(300, 200));

	// The window manager moves the frame, as when a person drags the title bar.
	sink.Clear();
	XMoveWindow(client->Get(), Parent(handle), 10, 20);
	XSync(client->Get(), False);
	ASSERT_TRUE(PumpUntil(*window, [&] { return !sink.Of(SinkEvent::Moved).empty(); }));
	BRect moved = client->Frame(handle);
	EXPECT_EQ(sink.Of(SinkEvent::Moved).back().point, moved.LeftTop());
	EXPECT_EQ(window->Frame(), moved);
}

TEST_F(X11WindowManagerTest, ActivateAsksTheWindowManager)
{
	auto first = MakeWindow(BRect(50, 50, 350, 250), kit::WindowKind::Normal, "First");
	Window firstHandle = ShowFramed(*first, "First");
	auto second = MakeWindow(BRect(100, 100, 400, 300), kit::WindowKind::Normal, "Second");
	Window secondHandle = ShowFramed(*second, "Second");
	ASSERT_TRUE(PumpUntil(*second, [&] { return ActiveWindow() == secondHandle; }));

	first->Activate();
	EXPECT_TRUE(PumpUntil(*first,
		[&] { return ActiveWindow() == firstHandle && client->Focus() == firstHandle; }));
	EXPECT_GT(StackingPosition(Parent(firstHandle)), StackingPosition(Parent(secondHandle)));
}

TEST_F(X11WindowManagerTest, DialogStaysAboveItsWindow)
{
	auto main = MakeWindow(BRect(50, 50, 450, 275), kit::WindowKind::Normal, "Main");
	Window mainHandle = ShowFramed(*main, "Main");
	auto dialog = MakeWindow(BRect(100, 100, 400, 200), kit::WindowKind::Modal, "Dialog");
	Window dialogHandle = ShowFramed(*dialog, "Dialog");
	ASSERT_TRUE(PumpUntil(*dialog, [&] { return ActiveWindow() == dialogHandle; }));
	EXPECT_EQ(client->Frame(dialogHandle), BRect(100, 100, 400, 200));

	// Asking for the main window leaves the modal dialog active and on top of it.
	main->Activate();
	ASSERT_TRUE(Settle(*main, mainHandle));
	EXPECT_TRUE(PumpUntil(*dialog, [&] { return ActiveWindow() == dialogHandle; }));
	EXPECT_GT(StackingPosition(Parent(dialogHandle)), StackingPosition(Parent(mainHandle)));
}

// Openbox's click-to-focus grab holds a click on a window it manages until it has handled the
// press; then the click comes whole, where it was made, with no further move of the pointer,
// also right after a menu that held the pointer and the keyboard was closed by a key.
TEST_F(X11WindowManagerTest, AClickAfterAMenuClosedByAKeyComesWithoutAnotherPointerEvent)
{
	auto window = MakeWindow(BRect(100, 100, 400, 300), kit::WindowKind::Normal, "Clicked");
	Window handle = ShowFramed(*window, "Clicked");
	ASSERT_TRUE(PumpUntil(*window, [&] { return client->Focus() == handle; }));
	auto popUp = window->CreatePopUp(BRect(150, 150, 250, 250));
	popUp->Show();
	Window popUpHandle = client->WaitForPopUp(getpid());
	ASSERT_NE(popUpHandle, None);
	input->Key("Down");
	ASSERT_TRUE(Settle(*window, popUpHandle));
	popUp->Hide();
	ASSERT_TRUE(client->WaitUntilGone(popUpHandle));
	ASSERT_TRUE(Settle(*window, handle));

	sink.Clear();
	input->Click(320, 250);
	ASSERT_TRUE(client->SyncWithWindowManager());
	ASSERT_TRUE(Settle(*window, handle));
	for (uint32 what : {uint32(B_MOUSE_DOWN), uint32(B_MOUSE_UP)}) {
		std::vector<SinkEvent> clicks = sink.Inputs(what);
		ASSERT_EQ(clicks.size(), 1u) << (what == B_MOUSE_DOWN ? "press" : "release");
		BPoint where(-1, -1);
		clicks[0].message.FindPoint("where", &where);
		EXPECT_EQ(where, BPoint(220, 150));
	}
}
