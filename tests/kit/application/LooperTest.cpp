#include "RecordingLooper.h"

#include <LooperCore.h>

#include <AppDefs.h>
#include <Messenger.h>
#include <OS.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

std::vector<uint32> codes(std::initializer_list<uint32> list)
{
	return std::vector<uint32>(list);
}

void quit(BLooper* looper)
{
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
}

}  // namespace

TEST(LooperQueue, MessagesArriveInOrderAndPostsQueueBehindTheCurrentOne)
{
	LooperRecord record;
	auto* looper = new RecordingLooper(record);
	looper->onMessage = [looper](BMessage* message) {
		if (message->what == 'a') {
			looper->PostMessage('c');
			looper->PostMessage('d');
		}
	};
	looper->Run();

	// Posting while holding the lock must not block; the loop waits for the lock to dispatch.
	ASSERT_TRUE(looper->Lock());
	EXPECT_EQ(looper->PostMessage('a'), B_OK);
	BMessage b('b');
	EXPECT_EQ(looper->PostMessage(&b), B_OK);
	looper->Unlock();

	ASSERT_TRUE(record.received.WaitFor(4));
	EXPECT_EQ(record.Codes(), codes({'a', 'b', 'c', 'd'}));
	quit(looper);
}

TEST(LooperQueue, ManyPostersKeepEachPostersOrder)
{
	constexpr int kPerThread = 500;
	LooperRecord record;
	std::mutex seenMutex;
	std::vector<std::vector<int32>> seen(2);
	auto* looper = new RecordingLooper(record);
	looper->onMessage = [&](BMessage* message) {
		std::lock_guard<std::mutex> lock(seenMutex);
		seen[message->what - 'p'].push_back(message->GetInt32("n", -1));
	};
	looper->Run();

	auto poster = [looper](uint32 what) {
		for (int32 n = 0; n < kPerThread; n++) {
			BMessage message(what);
			message.AddInt32("n", n);
			looper->PostMessage(&message);
		}
	};
	std::thread first(poster, 'p');
	std::thread second(poster, 'q');
	first.join();
	second.join();

	ASSERT_TRUE(record.received.WaitFor(2 * kPerThread));
	for (const std::vector<int32>& numbers : seen) {
		ASSERT_EQ(numbers.size(), static_cast<size_t>(kPerThread));
		for (int32 n = 0; n < kPerThread; n++)
			EXPECT_EQ(numbers[n], n);
	}
	quit(looper);
}

TEST(LooperLock, RecursiveOwnedByOneThreadAndBlocksOthers)
{
	LooperRecord record;
	auto* looper = new RecordingLooper(record);
	EXPECT_EQ(looper->LockingThread(), B_ERROR);

	ASSERT_TRUE(looper->Lock());
	ASSERT_EQ(looper->LockWithTimeout(0), B_OK);
	EXPECT_TRUE(looper->IsLocked());
	EXPECT_EQ(looper->LockingThread(), find_thread(nullptr));

	auto tryFromAnotherThread = [looper] {
		status_t result = B_OK;
		bool lockedThere = true;
		std::thread([&] {
			lockedThere = looper->IsLocked();
			result = looper->LockWithTimeout(1000);
		}).join();
		EXPECT_FALSE(lockedThere);
		return result;
	};
	EXPECT_EQ(tryFromAnotherThread(), B_TIMED_OUT);
	looper->Unlock();
	EXPECT_TRUE(looper->IsLocked());
	EXPECT_EQ(tryFromAnotherThread(), B_TIMED_OUT);

	// A second thread blocks in Lock until the last level is released, then owns the lock.
	Latch acquired;
	Latch release;
	thread_id holder = -1;
	std::thread waiter([&] {
		if (looper->Lock()) {
			holder = looper->LockingThread();
			EXPECT_EQ(holder, find_thread(nullptr));
			acquired.CountUp();
			release.WaitFor(1);
			looper->Unlock();
		}
	});
	EXPECT_EQ(acquired.Count(), 0);
	looper->Unlock();
	EXPECT_FALSE(looper->IsLocked());
	ASSERT_TRUE(acquired.WaitFor(1));
	EXPECT_NE(looper->LockingThread(), find_thread(nullptr));
	release.CountUp();
	waiter.join();
	EXPECT_EQ(looper->LockingThread(), B_ERROR);

	// A looper that never ran is deleted by Quit straight away.
	quit(looper);
	EXPECT_EQ(record.destroyed.Count(), 1);
}

TEST(LooperQuit, FromAnotherThreadStopsJoinsAndDeletes)
{
	LooperRecord record;
	auto* looper = new RecordingLooper(record);
	const thread_id thread = looper->Run();
	EXPECT_NE(thread, find_thread(nullptr));
	EXPECT_EQ(looper->Thread(), thread);
	EXPECT_EQ(looper->Run(), thread);

	looper->PostMessage('one');
	ASSERT_TRUE(record.received.WaitFor(1));

	// Messages still queued when the looper quits are dropped with it.
	ASSERT_TRUE(looper->Lock());
	looper->PostMessage('late');
	looper->Quit();
	EXPECT_EQ(record.destroyed.Count(), 1);
	EXPECT_EQ(record.Codes(), codes({'one'}));
}

TEST(LooperQuit, QuitRequestedDecidesAndTheLooperDeletesItself)
{
	LooperRecord record;
	auto* looper = new RecordingLooper(record);
	looper->allowQuit = false;
	looper->Run();

	looper->PostMessage(B_QUIT_REQUESTED);
	looper->PostMessage('next');
	ASSERT_TRUE(record.received.WaitFor(1));
	EXPECT_EQ(record.destroyed.Count(), 0);

	// Both are queued under the lock, so neither is posted to a looper that has gone.
	ASSERT_TRUE(looper->Lock());
	looper->allowQuit = true;
	looper->PostMessage(B_QUIT_REQUESTED);
	looper->PostMessage('gone');
	looper->Unlock();
	ASSERT_TRUE(record.destroyed.WaitFor(1));
	EXPECT_EQ(record.Codes(), codes({'next'}));
}

TEST(LooperQuit, HandlerThatQuitsFinishesFirst)
{
	LooperRecord record;
	auto* looper = new RecordingLooper(record);
	std::atomic<bool> finishedAfterQuit = false;
	looper->onMessage = [&](BMessage*) {
		looper->Quit();
		// Quit from the looper's own thread only ends the loop once this message is done.
		finishedAfterQuit = record.destroyed.Count() == 0;
	};
	// Both are queued before the thread starts: posting 'more' after 'quit' had been handled
	// would touch a looper that is already gone.
	looper->PostMessage('quit');
	looper->PostMessage('more');
	looper->Run();
	ASSERT_TRUE(record.destroyed.WaitFor(1));
	EXPECT_TRUE(finishedAfterQuit);
	EXPECT_EQ(record.Codes(), codes({'quit'}));
}

TEST(LooperQuit, SecondQuitterWaitsUntilTheLooperIsGone)
{
	LooperRecord record;
	auto* looper = new RecordingLooper(record);
	Latch inHandler;
	Latch release;
	looper->onMessage = [&](BMessage*) {
		inHandler.CountUp();
		release.WaitFor(1);
		looper->Quit();
	};
	looper->Run();
	looper->PostMessage('quit');
	ASSERT_TRUE(inHandler.WaitFor(1));

	// The outside quitter queues for the lock while the looper is quitting itself. It may get
	// the lock before the looper's thread deletes the looper, or find it gone: either way the
	// looper is gone once it returns.
	std::shared_ptr<kit::LooperCore> core = looper->Core();
	std::thread outside([&] {
		if (BLooper* stillThere = core->LockLooper())
			stillThere->Quit();
		EXPECT_EQ(record.destroyed.Count(), 1);
	});
	release.CountUp();
	outside.join();
	EXPECT_EQ(record.destroyed.Count(), 1);
}
