// Windows: hidden until shown, their own thread, locked handling, quitting, frames, pulses, and
// the messages a display sends (close, activation).
#include "TestWindow.h"

#include <AppDefs.h>
#include <Button.h>
#include <OS.h>
#include <View.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace kit::testing;

// Counts its pulses and checks each comes on its window's thread with the window locked.
class PulseView : public BView {
public:
	PulseView()
		: BView(BRect(0, 0, 10, 10), "pulse", B_FOLLOW_NONE, B_PULSE_NEEDED)
	{
	}

	void Pulse() override
	{
		EXPECT_TRUE(Window()->IsLocked());
		EXPECT_EQ(Window()->Thread(), find_thread(nullptr));
		{
			std::lock_guard lock(mutex);
			pulses++;
		}
		changed.notify_all();
	}

	// Waits, with a watchdog, until `count` pulses have come.
	bool WaitForPulses(int count)
	{
		std::unique_lock lock(mutex);
		return changed.wait_for(lock, std::chrono::seconds(10), [&] { return pulses >= count; });
	}

	int Pulses()
	{
		std::lock_guard lock(mutex);
		return pulses;
	}

	std::mutex mutex;
	std::condition_variable changed;
	int pulses = 0;
};

// Notes its destruction, and whether it was asked to quit.
class QuitWindow : public TestWindow {
public:
	explicit QuitWindow(std::atomic<bool>& deleted, std::atomic<int>& asked)
		: fDeleted(deleted),
		  fAsked(asked)
	{
	}
	~QuitWindow() override { fDeleted = true; }
	bool QuitRequested() override
	{
		fAsked++;
		return true;
	}

private:
	std::atomic<bool>& fDeleted;
	std::atomic<int>& fAsked;
};

TEST(Window, HiddenUntilShownThenHandlesMessagesOnItsOwnThread)
{
	WindowHolder<> window;
	EXPECT_TRUE(window->IsHidden());
	EXPECT_LT(window->Thread(), 0) << "no thread before the first Show";
	window->PostMessage('frst');  // waits in the queue until the thread runs

	window.Show();
	EXPECT_FALSE(window->IsHidden());
	EXPECT_GE(window->Thread(), 0);
	EXPECT_NE(window->Thread(), find_thread(nullptr));
	for (uint32 code = 1; code <= 50; code++)
		window->PostMessage(code);
	ASSERT_TRUE(WaitIdle(window.get()));
	const std::vector<uint32> codes = window->Codes();
	ASSERT_EQ(codes.size(), 51u);
	EXPECT_EQ(codes.front(), 'frst');
	EXPECT_EQ(codes.back(), 50u);

	// Hidden and shown again on the same thread.
	const thread_id thread = window->Thread();
	window->Hide();
	EXPECT_TRUE(window->IsHidden());
	window->Show();
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_FALSE(window->IsHidden());
	EXPECT_EQ(window->Thread(), thread);
}

// Several waiters at once (a test thread and a display's ping, say) each see the window idle,
// behind everything that was queued before them.
TEST(Window, WaitersAtTheSameTimeAllSeeItIdle)
{
	WindowHolder<> window;
	window.Show();
	// A long queue keeps the window busy while every waiter's marker goes in behind it.
	constexpr uint32 kQueued = 20000;
	for (uint32 code = 1; code <= kQueued; code++)
		window->PostMessage(code);
	std::vector<std::thread> waiters;
	std::atomic<int> idle = 0;
	for (int i = 0; i < 4; i++)
		waiters.emplace_back([&] { idle += WaitIdle(window.get(), 5'000'000) ? 1 : 0; });
	for (std::thread& waiter : waiters)
		waiter.join();
	EXPECT_EQ(idle, 4);
	EXPECT_EQ(window->Codes().size(), kQueued);
}

TEST(Window, QuitOnALockedWindowClosesAndDeletesIt)
{
	std::atomic<bool> deleted{false};
	std::atomic<int> asked{0};
	auto* shown = new QuitWindow(deleted, asked);
	shown->Show();
	ASSERT_TRUE(WaitIdle(shown));
	ASSERT_TRUE(shown->Lock());
	shown->Quit();  // from another thread: returns once the window is gone
	EXPECT_TRUE(deleted);

	deleted = false;
	auto* never = new QuitWindow(deleted, asked);
	ASSERT_TRUE(never->Lock());
	never->Quit();
	EXPECT_TRUE(deleted) << "a window never shown is deleted at once";
	EXPECT_EQ(asked, 0);
}

TEST(Window, CloseShortcutAsksTheWindowToQuit)
{
	std::atomic<bool> deleted{false};
	std::atomic<int> asked{0};
	auto* window = new QuitWindow(deleted, asked);
	window->Show();
	ASSERT_TRUE(WaitIdle(window));
	PressKey(window, 'w', B_COMMAND_KEY);
	for (int i = 0; i < 1000 && !deleted; i++)
		snooze(10000);
	EXPECT_EQ(asked, 1);
	EXPECT_TRUE(deleted);
}

// A modal window, and one made not closable, stay when asked to close: a beep says no.
TEST(Window, ModalAndUnclosableWindowsRefuseToClose)
{
	auto* dialog = new BWindow(BRect(10, 10, 310, 110), "Dialog", B_MODAL_WINDOW_LOOK,
		B_MODAL_ALL_WINDOW_FEEL, B_NOT_RESIZABLE);
	auto* unclosable = new BWindow(BRect(10, 10, 310, 110), "Unclosable", B_TITLED_WINDOW,
		B_NOT_CLOSABLE);
	for (BWindow* window : {dialog, unclosable}) {
		window->Show();
		ASSERT_TRUE(WaitIdle(window));
		const int32 beeps = BeepCount();
		PressKey(window, 'w', B_CONTROL_KEY);
		ASSERT_TRUE(WaitIdle(window));
		EXPECT_EQ(BeepCount(), beeps + 1) << window->Title();
		EXPECT_FALSE(window->IsHidden()) << window->Title();
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
}

TEST(Window, FrameIsTheInclusiveContentAreaOnTheScreen)
{
	WindowHolder<> window(BRect(100, 100, 400, 325));
	auto* view = new BView(BRect(10, 20, 50, 60), "v", B_FOLLOW_NONE, 0);
	window->AddChild(view);
	EXPECT_EQ(window->Frame(), BRect(100, 100, 400, 325));
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 300, 225));
	window->MoveBy(-50, 30);
	EXPECT_EQ(window->Frame(), BRect(50, 130, 350, 355));
	window->MoveTo(BPoint(0, 0));
	window.Show();
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(view->ConvertToScreen(BPoint(1, 2)), BPoint(11, 22));
	EXPECT_EQ(view->ConvertFromScreen(BPoint(11, 22)), BPoint(1, 2));
	window->Unlock();
	window->PostMessage(B_ACTIVATE_WINDOW);
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_TRUE(window->IsActive());
}

TEST(Pulse, ComesAtThePulseRateOnlyWhileShown)
{
	WindowHolder<> window;
	auto* view = new PulseView;
	window->AddChild(view);
	window->SetPulseRate(20000);
	snooze(60000);
	EXPECT_EQ(view->Pulses(), 0) << "a window never shown does not pulse";

	window.Show();
	ASSERT_TRUE(view->WaitForPulses(3));

	window->Hide();
	ASSERT_TRUE(WaitIdle(window.get()));
	const int whileShown = view->Pulses();
	snooze(150000);  // seven pulse periods
	EXPECT_EQ(view->Pulses(), whileShown) << "a hidden window does not pulse";

	window->Show();
	EXPECT_TRUE(view->WaitForPulses(whileShown + 2));
}

TEST(Beep, IsCountedHeadless)
{
	const int32 before = BeepCount();
	beep();
	beep();
	EXPECT_EQ(BeepCount(), before + 2);
}

}  // namespace
