// The X window behind a kit window, as the server, a window manager and a person see it.
#include "X11Fixture.h"

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <Window.h>
#include <x11/X11Connection.h>

#include <XScreenshot.h>
#include <XvfbServer.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>

#include <unistd.h>

using kit::testing::CairoImage;

namespace {

struct Rgb {
	double red, green, blue;
};

// An image of `width` x `height` in one colour with a filled rectangle of another.
CairoImage BoxOnBackground(int width, int height, Rgb background, int x, int y, int boxWidth,
	int boxHeight, Rgb box)
{
	CairoImage image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
	cairo_t* cr = cairo_create(image.get());
	cairo_set_source_rgb(cr, background.red, background.green, background.blue);
	cairo_paint(cr);
	cairo_set_source_rgb(cr, box.red, box.green, box.blue);
	cairo_rectangle(cr, x, y, boxWidth, boxHeight);
	cairo_fill(cr);
	cairo_destroy(cr);
	return image;
}

}  // namespace

TEST_F(X11BackendTest, WindowCoversTheInclusiveFrameAndCarriesItsIdentity)
{
	auto window = MakeWindow(BRect(100, 50, 500, 275), kit::WindowKind::Normal, "Scanwright");
	Window handle = ShowAndFind(*window, "Scanwright");
	ASSERT_NE(handle, None);

	EXPECT_EQ(client->Frame(handle), BRect(100, 50, 500, 275));
	EXPECT_EQ(window->Frame(), BRect(100, 50, 500, 275));
	EXPECT_EQ(client->Class(handle),
		std::make_pair(std::string("scanwright"), std::string("scanwright")));
	EXPECT_EQ(client->Property32(handle, "_NET_WM_PID"), std::vector<long>{getpid()});
	EXPECT_EQ(client->AtomProperty(handle, "WM_PROTOCOLS"),
		std::vector<std::string>{"WM_DELETE_WINDOW"});
	EXPECT_EQ(client->AtomProperty(handle, "_NET_WM_WINDOW_TYPE"),
		std::vector<std::string>{"_NET_WM_WINDOW_TYPE_NORMAL"});

	XSizeHints hints{};
	long supplied = 0;
	ASSERT_NE(XGetWMNormalHints(client->Get(), handle, &hints, &supplied), 0);
	EXPECT_EQ(hints.win_gravity, StaticGravity);
	EXPECT_EQ(hints.min_width, 401);
	EXPECT_EQ(hints.max_width, 401);
	EXPECT_EQ(hints.min_height, 226);
	EXPECT_EQ(hints.max_height, 226);
	EXPECT_NE(hints.flags & USPosition, 0);
}

// WM_NAME in the encoding older window managers read (Latin-1 as STRING), _NET_WM_NAME in UTF-8.
TEST_F(X11BackendTest, TitleIsNamedForOldAndNewWindowManagers)
{
	const std::pair<std::string, std::string> titles[] = {
		{"Scanwright", "Scanwright"}, {"Modes f\xc3\xbcr X", "Modes f\xfcr X"}};
	for (const auto& [title, latin1] : titles) {
		auto window = MakeWindow(BRect(0, 0, 99, 49), kit::WindowKind::Normal, title.c_str());
		Window handle = ShowAndFind(*window, latin1);
		ASSERT_NE(handle, None) << title;
		XTextProperty name{};
		ASSERT_NE(XGetWMName(client->Get(), handle, &name), 0);
		EXPECT_EQ(name.encoding, XA_STRING);
		EXPECT_EQ(std::string(reinterpret_cast<char*>(name.value), name.nitems), latin1);
		XFree(name.value);
		Atom type = None;
		int format = 0;
		unsigned long count = 0;
		unsigned long remaining = 0;
		unsigned char* data = nullptr;
		ASSERT_EQ(XGetWindowProperty(client->Get(), handle,
					  XInternAtom(client->Get(), "_NET_WM_NAME", False), 0, 64, False,
					  AnyPropertyType, &type, &format, &count, &remaining, &data),
			Success);
		EXPECT_EQ(type, XInternAtom(client->Get(), "UTF8_STRING", False));
		EXPECT_EQ(std::string(reinterpret_cast<char*>(data), count), title);
		XFree(data);
	}
}

TEST_F(X11BackendTest, HalfPixelFramesGoToTheNearestPixel)
{
	auto window = MakeWindow(BRect(249.5, 249.5, 549.5, 349.5), kit::WindowKind::Normal, "Centred");
	Window handle = ShowAndFind(*window, "Centred");
	ASSERT_NE(handle, None);
	EXPECT_EQ(client->Frame(handle), BRect(250, 250, 550, 350));
	EXPECT_EQ(window->Frame(), BRect(250, 250, 550, 350));
}

TEST_F(X11BackendTest, ModalWindowIsADialogTransientForTheNewestWindow)
{
	auto main = MakeWindow(BRect(0, 0, 400, 225), kit::WindowKind::Normal, "Main");
	Window mainHandle = ShowAndFind(*main, "Main");
	auto modal = MakeWindow(BRect(100, 100, 400, 200), kit::WindowKind::Modal, "Question");
	Window modalHandle = ShowAndFind(*modal, "Question");
	ASSERT_NE(modalHandle, None);

	EXPECT_EQ(client->TransientFor(modalHandle), mainHandle);
	EXPECT_EQ(client->AtomProperty(modalHandle, "_NET_WM_WINDOW_TYPE"),
		std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
	EXPECT_EQ(client->AtomProperty(modalHandle, "_NET_WM_STATE"),
		std::vector<std::string>{"_NET_WM_STATE_MODAL"});
	// The dialog asks a window manager for no close button.
	std::vector<long> motif = client->Property32(modalHandle, "_MOTIF_WM_HINTS");
	ASSERT_EQ(motif.size(), 5u);
	EXPECT_EQ(motif[1], 4) << "moving is the only function offered";
	EXPECT_EQ(client->Stacking().back(), modalHandle);
	// Without a window manager the new dialog takes the keyboard.
	EXPECT_TRUE(PumpUntil(*modal, [&] { return client->Focus() == modalHandle; }));
}

// The window manager's close button asks; whether a window may close is the kit's to decide.
TEST_F(X11BackendTest, CloseButtonAsksToClose)
{
	auto window = MakeWindow(BRect(10, 10, 210, 110), kit::WindowKind::Normal, "Closable");
	Window handle = ShowAndFind(*window, "Closable");
	auto modal = MakeWindow(BRect(50, 50, 350, 150), kit::WindowKind::Modal, "Dialog");
	Window modalHandle = ShowAndFind(*modal, "Dialog");
	for (auto [backendWindow, xWindow] :
		{std::pair{window.get(), handle}, std::pair{modal.get(), modalHandle}}) {
		sink.Clear();
		XEvent close{};
		close.xclient.type = ClientMessage;
		close.xclient.window = xWindow;
		close.xclient.message_type = XInternAtom(client->Get(), "WM_PROTOCOLS", False);
		close.xclient.format = 32;
		close.xclient.data.l[0] = static_cast<long>(XInternAtom(client->Get(), "WM_DELETE_WINDOW",
			False));
		XSendEvent(client->Get(), xWindow, False, NoEventMask, &close);
		ASSERT_TRUE(Settle(*backendWindow, xWindow));
		EXPECT_EQ(sink.Of(SinkEvent::Close).size(), 1u);
	}
	// Only the titled window offers the close button at all.
	EXPECT_EQ(client->Property32(handle, "_MOTIF_WM_HINTS")[1], 4 | 8 | 32);
}

TEST_F(X11BackendTest, ActivateRaisesAndFocusesAfterAnotherWindowTookOver)
{
	auto first = MakeWindow(BRect(0, 0, 300, 200), kit::WindowKind::Normal, "First");
	Window firstHandle = ShowAndFind(*first, "First");
	// The first takes the keyboard once its map has been handled; before the second shows, or
	// it would take the keyboard back from it afterwards.
	ASSERT_TRUE(PumpUntil(*first, [&] { return client->Focus() == firstHandle; }));
	auto second = MakeWindow(BRect(50, 50, 350, 250), kit::WindowKind::Normal, "Second");
	Window secondHandle = ShowAndFind(*second, "Second");
	ASSERT_TRUE(PumpUntil(*second, [&] { return client->Focus() == secondHandle; }));
	first->DispatchEvents();
	sink.Clear();

	first->Activate();
	EXPECT_TRUE(PumpUntil(*first, [&] {
		return client->Focus() == firstHandle && client->Stacking().back() == firstHandle;
	}));
	EXPECT_TRUE(PumpUntil(*first, [&] { return !sink.Of(SinkEvent::Focus).empty(); }));
	ASSERT_FALSE(sink.Of(SinkEvent::Focus).empty());
	EXPECT_TRUE(sink.Of(SinkEvent::Focus).back().flag);
}

TEST_F(X11BackendTest, FrameFollowsMovesFromEitherSide)
{
	auto window = MakeWindow(BRect(10, 20, 210, 120), kit::WindowKind::Normal, "Moving");
	Window handle = ShowAndFind(*window, "Moving");

	window->MoveTo(BPoint(300, 200));
	EXPECT_EQ(window->Frame(), BRect(300, 200, 500, 300));
	EXPECT_TRUE(PumpUntil(*window,
		[&] { return client->Frame(handle) == BRect(300, 200, 500, 300); }));

	// Someone else (a window manager, a person dragging the title bar) moves it.
	sink.Clear();
	XMoveWindow(client->Get(), handle, 40, 60);
	XSync(client->Get(), False);
	ASSERT_TRUE(PumpUntil(*window, [&] { return !sink.Of(SinkEvent::Moved).empty(); }));
	EXPECT_EQ(sink.Of(SinkEvent::Moved).back().point, BPoint(40, 60));
	EXPECT_EQ(window->Frame(), BRect(40, 60, 240, 160));
}

TEST_F(X11BackendTest, PresentShowsTheDirtyPartOfTheKitsImage)
{
	auto window = MakeWindow(BRect(0, 0, 99, 49), kit::WindowKind::Normal, "Pixels");
	Window handle = ShowAndFind(*window, "Pixels");
	ASSERT_NE(handle, None);

	CairoImage image = BoxOnBackground(100, 50, {0.2, 0.4, 0.6}, 10, 10, 30, 20, {1, 0, 0});
	window->Present(image.get(), BRect(0, 0, 99, 49));
	// The server takes requests from the window's connection and from the test's in no set
	// order; the ping's answer comes behind the image.
	ASSERT_TRUE(Settle(*window, handle));

	CairoImage shot = kit::testing::CaptureWindow(client->Get(), handle);
	ASSERT_NE(shot, nullptr);
	kit::testing::ImageDifference difference = kit::testing::CompareImages(shot.get(), image.get());
	EXPECT_TRUE(difference.sameSize);
	EXPECT_EQ(difference.differingPixels, 0);

	// Only the dirty rectangle is copied: a change elsewhere stays off the screen.
	cairo_t* cr = cairo_create(image.get());
	cairo_set_source_rgb(cr, 0, 1, 0);
	cairo_paint(cr);
	cairo_destroy(cr);
	window->Present(image.get(), BRect(0, 0, 9, 9));
	ASSERT_TRUE(Settle(*window, handle));
	shot = kit::testing::CaptureWindow(client->Get(), handle);
	ASSERT_NE(shot, nullptr);
	EXPECT_EQ(kit::testing::CompareImages(shot.get(), image.get()).differingPixels,
		100 * 50 - 10 * 10);

	// Rectangles inside the image land where they lie in the image, their content with them,
	// several in one go.
	cr = cairo_create(image.get());
	cairo_set_source_rgb(cr, 0, 0, 1);
	cairo_rectangle(cr, 55, 25, 10, 5);
	cairo_rectangle(cr, 85, 40, 5, 5);
	cairo_fill(cr);
	cairo_destroy(cr);
	const BRect rects[] = {BRect(50, 20, 69, 34), BRect(80, 40, 89, 44)};
	window->Present(image.get(), rects);
	ASSERT_TRUE(Settle(*window, handle));
	shot = kit::testing::CaptureWindow(client->Get(), handle);
	ASSERT_NE(shot, nullptr);
	EXPECT_EQ(kit::testing::CompareImages(shot.get(), image.get()).differingPixels,
		100 * 50 - 10 * 10 - 20 * 15 - 10 * 5);
}

// The kit presents a window's first image before it shows the window, and after that only what
// changes: the server shows the image from the moment of the map, and again wherever another
// window covered it, with nothing asked of the kit.
TEST_F(X11BackendTest, ImagePresentedBeforeTheMapShowsAtOnceAndAfterBeingCovered)
{
	auto window = MakeWindow(BRect(0, 0, 199, 99), kit::WindowKind::Normal, "Covered");
	CairoImage image = BoxOnBackground(200, 100, {0.2, 0.4, 0.6}, 30, 20, 100, 50, {1, 1, 0});
	window->Present(image.get(), BRect(0, 0, 199, 99));
	Window handle = ShowAndFind(*window, "Covered");
	ASSERT_NE(handle, None);
	ASSERT_TRUE(Settle(*window, handle));
	CairoImage shot = kit::testing::CaptureWindow(client->Get(), handle);
	ASSERT_NE(shot, nullptr);
	EXPECT_EQ(kit::testing::CompareImages(shot.get(), image.get()).differingPixels, 0);

	Display* display = client->Get();
	XSetWindowAttributes attributes{};
	attributes.override_redirect = True;
	attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
	const BRect frame = window->Frame();
	Window cover = XCreateWindow(display, DefaultRootWindow(display),
		static_cast<int>(frame.left) + 20, static_cast<int>(frame.top) + 10, 120, 60, 0,
		CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
	XMapRaised(display, cover);
	XSync(display, False);
	XDestroyWindow(display, cover);
	XSync(display, False);
	ASSERT_TRUE(Settle(*window, handle));
	shot = kit::testing::CaptureWindow(client->Get(), handle);
	ASSERT_NE(shot, nullptr);
	EXPECT_EQ(kit::testing::CompareImages(shot.get(), image.get()).differingPixels, 0);
}

TEST_F(X11BackendTest, PingIsAnsweredOnTheWindowItWasSentTo)
{
	auto window = MakeWindow(BRect(0, 0, 99, 99), kit::WindowKind::Normal, "Pinged");
	Window handle = ShowAndFind(*window, "Pinged");
	EXPECT_TRUE(Settle(*window, handle));
	auto popUp = window->CreatePopUp(BRect(10, 10, 60, 80));
	popUp->Show();
	Window popUpHandle = client->WaitForPopUp(getpid());
	ASSERT_NE(popUpHandle, None);
	EXPECT_TRUE(Settle(*window, popUpHandle));
	EXPECT_EQ(sink.Of(SinkEvent::Sync).size(), 2u);
}

// A screen of 16 bits per pixel: the kit's 32-bit image is converted to the window's visual.
class X11Depth16Test : public X11BackendTest {
protected:
	void SetUp() override
	{
		kit::testing::XvfbServer::Options options;
		options.depth = 16;
		server = std::make_unique<kit::testing::XvfbServer>(options);
		ASSERT_TRUE(server->Running()) << server->Error();
		Connect(server->DisplayName());
	}

	void TearDown() override
	{
		input.reset();
		client.reset();
		backend.reset();
		server.reset();
	}

	std::unique_ptr<kit::testing::XvfbServer> server;
};

TEST_F(X11Depth16Test, PresentConvertsToTheScreensVisual)
{
	auto window = MakeWindow(BRect(0, 0, 63, 31), kit::WindowKind::Normal, "Sixteen");
	Window handle = ShowAndFind(*window, "Sixteen");
	ASSERT_NE(handle, None);
	CairoImage image = BoxOnBackground(64, 32, {216 / 255.0, 216 / 255.0, 216 / 255.0}, 8, 8, 20,
		10, {50 / 255.0, 100 / 255.0, 150 / 255.0});
	window->Present(image.get(), BRect(0, 0, 63, 31));
	ASSERT_TRUE(Settle(*window, handle));

	CairoImage shot = kit::testing::CaptureWindow(client->Get(), handle);
	ASSERT_NE(shot, nullptr);
	kit::testing::ImageDifference difference = kit::testing::CompareImages(shot.get(), image.get());
	EXPECT_TRUE(difference.sameSize);
	// Five or six bits a channel keep every colour within a step of 8 of itself.
	EXPECT_LE(difference.largestChannelDelta, 8);
}
