// The window's loop never sleeps on an event it has read already: whatever the window does
// before it waits, an event that reached it meanwhile is handled without another to wake it.
#include "X11Fixture.h"

#include <XScreenshot.h>
#include <XvfbEnvironment.h>

#include <atomic>
#include <functional>
#include <random>
#include <thread>

#include <poll.h>
#include <time.h>

using kit::testing::CairoImage;

namespace {

long long NowUs()
{
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

void SendPing(Display* display, Window window, long sequence)
{
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = XInternAtom(display, "_SCANWRIGHT_PING", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = sequence;
	XSendEvent(display, window, False, NoEventMask, &event);
	XFlush(display);
}

// Counts the pings the window reports, for a thread that waits for them.
class CountingSink : public RecordingSink {
public:
	void SyncRequested(uint64) override { handled.fetch_add(1); }

	std::atomic<int> handled = 0;
};

}  // namespace

class X11EventLoopTest : public X11BackendTest {
protected:
	// What the kit's loop does before it blocks: true when an event is (or becomes) ready for
	// DispatchEvents, false when the wait would have slept past one.
	static bool WaitWakes(kit::BackendWindow& window, int timeoutMs)
	{
		if (window.PrepareToWait())
			return true;
		pollfd pfd{window.EventFd(), POLLIN, 0};
		return poll(&pfd, 1, timeoutMs) > 0;
	}

	static void Drain(kit::BackendWindow& window)
	{
		do
			window.DispatchEvents();
		while (window.PrepareToWait());
	}
};

// Each call talks to the server, which reads the socket: an event sent just before the call is
// read by it, and the wait that follows must still know of it.
TEST_F(X11EventLoopTest, EventReadByAnyCallIsHandledBeforeTheWindowWaits)
{
	auto window = MakeWindow(BRect(0, 0, 199, 199), kit::WindowKind::Normal, "Talking");
	Window handle = ShowAndFind(*window, "Talking");
	ASSERT_NE(handle, None);
	CairoImage image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200));
	std::unique_ptr<kit::BackendSurface> popUp;

	const std::pair<const char*, std::function<void()>> calls[] = {
		{"SetTitle", [&] { window->SetTitle("Talking"); }},
		{"MoveTo", [&] { window->MoveTo(BPoint(10, 10)); }},
		{"Present", [&] { window->Present(image.get(), BRect(0, 0, 199, 199)); }},
		{"SetSelectionText", [&] { window->SetSelectionText(kit::Selection::Primary, "x"); }},
		{"RequestSelectionText", [&] { window->RequestSelectionText(kit::Selection::Clipboard); }},
		{"SyncDone", [&] { window->SyncDone(static_cast<uint64>(handle) << 32 | 1); }},
		{"CreatePopUp", [&] { popUp = window->CreatePopUp(BRect(20, 20, 119, 79)); }},
		{"pop-up Show", [&] { popUp->Show(); }},
		{"pop-up Present", [&] { popUp->Present(image.get(), BRect(0, 0, 99, 59)); }},
		{"pop-up Hide", [&] { popUp->Hide(); }},
		{"pop-up destroyed", [&] { popUp.reset(); }},
	};
	long sequence = 100;
	for (const auto& [name, call] : calls) {
		Drain(*window);
		sink.Clear();
		SendPing(client->Get(), handle, ++sequence);
		XSync(client->Get(), False);
		call();
		EXPECT_TRUE(WaitWakes(*window, 2000)) << "after " << name;
		window->DispatchEvents();
		std::vector<SinkEvent> pings = sink.Of(SinkEvent::Sync);
		ASSERT_FALSE(pings.empty()) << "after " << name;
		EXPECT_EQ(pings.back().token & 0xffffffffu, static_cast<uint64>(sequence)) << name;
	}
}

// The race under a flood: a second client sends each event just as the window ends the
// dispatch of the one before. An event read in that moment by the window's last request and
// not seen by the wait shows as a wait that times out with the event already in the window.
TEST_F(X11EventLoopTest, EventsArrivingAsADispatchEndsAreNotLeftWaiting)
{
	CountingSink counting;
	kit::WindowParams params;
	params.frame = BRect(0, 0, 99, 99);
	params.title = "Flooded";
	auto window = backend->CreateWindow(params, counting);
	Window handle = ShowAndFind(*window, "Flooded");
	ASSERT_NE(handle, None);
	Drain(*window);

	// Where the moment falls depends on how loaded the machine is, so the pairs' spacing
	// varies widely; a few thousand pairs meet it nearly every time. A loaded machine gets
	// through fewer pairs in the time, but its delays make the race likelier.
	constexpr int kEvents = 20000;
	constexpr long long kFloodUs = 3000000;
	Display* flooder = XOpenDisplay(XvfbEnvironment::DisplayName().c_str());
	ASSERT_NE(flooder, nullptr);
	std::atomic<int> sent = 0;
	std::atomic<bool> flooding = true;
	std::atomic<bool> stop = false;
	// The events go in pairs: the second follows the first after a varying moment, so that
	// now and then it reaches the window just as the window ends the dispatch of the first.
	std::thread sender([&] {
		std::minstd_rand random(18);
		const long long end = NowUs() + kFloodUs;
		while (sent < kEvents && NowUs() < end && !stop) {
			while (counting.handled.load() < sent && !stop)
				std::this_thread::yield();
			SendPing(flooder, handle, sent + 1);
			const long long until = NowUs() + static_cast<long long>(random() % 100);
			while (NowUs() < until) {
			}
			SendPing(flooder, handle, sent + 2);
			sent += 2;
		}
		flooding = false;
	});

	int stalls = 0;
	const long long deadline = NowUs() + kit::testing::kXWaitTimeoutMs * 1000LL;
	while ((flooding || counting.handled.load() < sent) && stalls == 0 && NowUs() < deadline) {
		window->DispatchEvents();
		if (WaitWakes(*window, 250))
			continue;
		// Nothing came for a long while: the sender or the server is slow (and the event may
		// be arriving only now), or the event has been read already and sits inside the
		// window's connection, out of the wait's sight.
		pollfd pfd{window->EventFd(), POLLIN, 0};
		if (poll(&pfd, 1, 0) > 0)
			continue;
		const int before = counting.handled.load();
		window->DispatchEvents();
		if (counting.handled.load() > before)
			stalls++;
	}
	stop = true;
	sender.join();
	XCloseDisplay(flooder);
	EXPECT_EQ(stalls, 0) << "an event that had arrived waited for the next one";
	EXPECT_EQ(counting.handled.load(), sent.load());
}
