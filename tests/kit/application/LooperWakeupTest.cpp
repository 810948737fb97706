#include "RecordingLooper.h"

#include <Messenger.h>
#include <OS.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A looper with a pulse, as a window has: it wakes by itself every `period` and records how
// long each wait for messages was allowed to last.
class PulsingLooper : public RecordingLooper {
public:
	PulsingLooper(LooperRecord& record, bigtime_t period)
		: RecordingLooper(record),
		  fPeriod(period)
	{
	}

	std::function<void()> onPulse;
	Latch pulses;
	Latch waits;

	std::vector<bigtime_t> Timeouts()
	{
		std::lock_guard<std::mutex> lock(fTimeoutsMutex);
		return fTimeouts;
	}

protected:
	bigtime_t NextWakeup() override
	{
		EXPECT_TRUE(IsLocked());
		if (fPeriod == B_INFINITE_TIMEOUT)
			return B_INFINITE_TIMEOUT;
		if (fNext == 0)
			fNext = system_time() + fPeriod;
		return fNext;
	}

	void TimerFired() override
	{
		EXPECT_TRUE(IsLocked());
		fNext = system_time() + fPeriod;
		if (onPulse)
			onPulse();
		pulses.CountUp();
	}

	void WaitForMessages(bigtime_t timeout) override
	{
		EXPECT_FALSE(IsLocked());
		{
			std::lock_guard<std::mutex> lock(fTimeoutsMutex);
			fTimeouts.push_back(timeout);
		}
		waits.CountUp();
		BLooper::WaitForMessages(timeout);
	}

private:
	const bigtime_t fPeriod;
	bigtime_t fNext = 0;
	std::mutex fTimeoutsMutex;
	std::vector<bigtime_t> fTimeouts;
};

}  // namespace

TEST(LooperWakeup, IdleLooperWaitsWithoutTimeout)
{
	LooperRecord record;
	auto* looper = new PulsingLooper(record, B_INFINITE_TIMEOUT);
	looper->Run();
	ASSERT_TRUE(looper->waits.WaitFor(1));
	looper->PostMessage('ping');
	ASSERT_TRUE(record.received.WaitFor(1));
	ASSERT_TRUE(looper->waits.WaitFor(2));

	for (bigtime_t timeout : looper->Timeouts())
		EXPECT_EQ(timeout, B_INFINITE_TIMEOUT);
	EXPECT_EQ(looper->pulses.Count(), 0);
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
}

TEST(LooperWakeup, WaitEndsAtTheNextWakeup)
{
	constexpr bigtime_t kPeriod = 20000;
	LooperRecord record;
	auto* looper = new PulsingLooper(record, kPeriod);
	looper->Run();
	ASSERT_TRUE(looper->pulses.WaitFor(3));
	ASSERT_TRUE(looper->Lock());
	std::vector<bigtime_t> timeouts = looper->Timeouts();
	looper->Quit();

	ASSERT_FALSE(timeouts.empty());
	for (bigtime_t timeout : timeouts) {
		EXPECT_GT(timeout, 0);
		EXPECT_LE(timeout, kPeriod);
	}
}

// The confirmation window's countdown: a pulse that locks its own looper (the lock nests) and
// sends it a message through a messenger with no timeout, while another thread polls for the
// answer and then quits the looper. Nothing may deadlock.
TEST(LooperWakeup, PulseThatMessagesItselfUnderItsOwnLock)
{
	LooperRecord record;
	auto* looper = new PulsingLooper(record, 1000);
	std::atomic<bool> answered = false;
	looper->onPulse = [looper] {
		ASSERT_TRUE(looper->Lock());
		BMessage revert('rvrt');
		EXPECT_EQ(BMessenger(looper).SendMessage(&revert, nullptr, B_INFINITE_TIMEOUT), B_OK);
		looper->Unlock();
		EXPECT_TRUE(looper->IsLocked());
	};
	looper->onMessage = [&answered](BMessage* message) {
		if (message->what == 'rvrt')
			answered = true;
	};
	looper->Run();

	const bigtime_t deadline = system_time() + 20000000;
	while (!answered && system_time() < deadline)
		snooze(10);
	ASSERT_TRUE(answered);
	// Let a few more pulses race against the quit.
	ASSERT_TRUE(record.received.WaitFor(3));
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	EXPECT_EQ(record.destroyed.Count(), 1);
}
