/*
 * Turns the backend's reports into a list of SinkEvent records and drives its windows on the
 * test's own thread. Connect builds the backend, then the test client, then the XTest input that
 * uses the client's connection. PumpUntil dispatches a window's events and checks a condition in
 * turn, and ShowAndFind and Settle are both built on it. A test sends input, settles the window,
 * and then reads the records back in order of arrival with Of or Inputs.
 */
#include "X11Fixture.h"

#include <ScratchEnvironment.h>
#include <XvfbEnvironment.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include <poll.h>
#include <time.h>

static ScratchEnvironment* const scratch = ScratchEnvironment::Install();
static XvfbEnvironment* const xvfb = XvfbEnvironment::Install();

namespace {

// Monotonic, so a change of the wall clock cannot stretch or cut a wait. 2 s and 345678901 ns give
// 2345.
long long NowMs()
{
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

}  // namespace

void RecordingSink::InputEvent(kit::BackendSurface& surface, const BMessage& message)
{
	SinkEvent event;
	event.kind = SinkEvent::Input;
	event.surface = &surface;
	event.message = message;
	fEvents.push_back(event);
}

void RecordingSink::CloseRequested()
{
	SinkEvent event;
	event.kind = SinkEvent::Close;
	fEvents.push_back(event);
}

void RecordingSink::FocusEvent(bool focused)
{
	SinkEvent event;
	event.kind = SinkEvent::Focus;
	event.flag = focused;
	fEvents.push_back(event);
}

void RecordingSink::FrameMoved(BPoint leftTop)
{
	SinkEvent event;
	event.kind = SinkEvent::Moved;
	event.point = leftTop;
	fEvents.push_back(event);
}

void RecordingSink::PopUpDismissed(kit::BackendSurface& popUp)
{
	SinkEvent event;
	event.kind = SinkEvent::Dismissed;
	event.surface = &popUp;
	fEvents.push_back(event);
}

void RecordingSink::SelectionText(kit::Selection which, bool found, const std::string& text)
{
	SinkEvent event;
	event.kind = SinkEvent::SelectionText;
	event.selection = which;
	event.flag = found;
	event.text = text;
	fEvents.push_back(event);
}

void RecordingSink::SyncRequested(uint64 token)
{
	SinkEvent event;
	event.kind = SinkEvent::Sync;
	event.token = token;
	fEvents.push_back(event);
	// The request is recorded before it is answered. With no window set it stays open, and the
	// test has to answer it itself.
	if (answerSyncs != nullptr)
		answerSyncs->SyncDone(token);
}

std::vector<SinkEvent> RecordingSink::Of(SinkEvent::Kind kind) const
{
	std::vector<SinkEvent> found;
	for (const SinkEvent& event : fEvents) {
		if (event.kind == kind)
			found.push_back(event);
	}
	return found;
}

std::vector<SinkEvent> RecordingSink::Inputs(uint32 what) const
{
	std::vector<SinkEvent> found;
	for (const SinkEvent& event : fEvents) {
		if (event.kind == SinkEvent::Input && event.message.what == what)
			found.push_back(event);
	}
	return found;
}

void X11BackendTest::SetUp()
{
	Connect(XvfbEnvironment::DisplayName());
}

void X11BackendTest::Connect(const std::string& displayName)
{
	// The backend takes its display from DISPLAY, as in the program.
	std::string previous = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
	setenv("DISPLAY", displayName.c_str(), 1);
	backend = kit::X11Backend::Create();
	// Put back before the assertion, which returns from here on failure and would leave the
	// variable changed.
	setenv("DISPLAY", previous.c_str(), 1);
	ASSERT_NE(backend, nullptr);
	client = std::make_unique<kit::testing::XClient>(displayName);
	ASSERT_TRUE(client->Connected()) << client->Error();
	input = std::make_unique<kit::testing::XTestInput>(client->Get());
	ASSERT_TRUE(input->Available());
}

void X11BackendTest::TearDown()
{
	// Park the pointer in a corner so that no test starts with it over a window.
	if (input != nullptr)
		input->MoveTo(1020, 760);
}

std::unique_ptr<kit::BackendWindow> X11BackendTest::MakeWindow(BRect frame, kit::WindowKind kind,
	const std::string& title)
{
	kit::WindowParams params;
	params.kind = kind;
	params.frame = frame;
	params.title = title;
	params.flags = 0;
	return backend->CreateWindow(params, sink);
}

// Returns None if no window with this title and this process's id turned up in time, so callers
// check the handle.
Window X11BackendTest::ShowAndFind(kit::BackendWindow& window, const std::string& title)
{
	window.Show();
	Window handle = None;
	PumpUntil(window, [&] {
		handle = client->FindWindow(title, getpid());
		return handle != None;
	});
	return handle;
}

bool X11BackendTest::PumpUntil(kit::BackendWindow& window, const std::function<bool()>& done)
{
	long long deadline = NowMs() + kit::testing::kXWaitTimeoutMs;
	for (;;) {
		window.DispatchEvents();
		// Asked before the deadline is, so a condition met by the last dispatch still counts.
		if (done())
			return true;
		if (NowMs() >= deadline)
			return false;
		// True means dispatch again at once instead of sleeping in poll.
		if (window.PrepareToWait())
			continue;
		// `done` may wait on another client; the wait looks again now and then.
		pollfd pfd{window.EventFd(), POLLIN, 0};
		poll(&pfd, 1, 10);
	}
}

// `answered` is -1 while the ping is under way, then 1 or 0 for its result; the pump stops at
// either.
bool X11BackendTest::Settle(kit::BackendWindow& window, Window handle)
{
	// The ping blocks the test client until the answer, so it runs beside the pump.
	std::atomic<int> answered = -1;
	kit::BackendWindow* previous = sink.answerSyncs;
	sink.answerSyncs = &window;
	std::thread pinger([&] { answered = client->Ping(handle) ? 1 : 0; });
	bool pumped = PumpUntil(window, [&] { return answered.load() >= 0; });
	// The thread refers to locals of this call, so it is joined even when the pump timed out.
	pinger.join();
	sink.answerSyncs = previous;
	return pumped && answered.load() == 1;
}
