// The thread the start makes for its own work runs the first looper that starts a thread, once
// that work is done; a spare nobody takes ends when released, its work finished first.
#include "RecordingLooper.h"

#include <LooperCore.h>
#include <SpareThread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

void quit(BLooper* looper)
{
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
}

TEST(SpareThread, RunsTheFirstLoopOnceItsWorkIsDone)
{
	std::atomic<thread_id> worker = -1;
	std::atomic<bool> workDone = false;
	kit::spare_thread::Start([&] {
		worker = kit::current_thread();
		// Long enough that the looper asks for its thread while the work still runs.
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
		workDone = true;
	});

	LooperRecord firstRecord;
	auto* first = new RecordingLooper(firstRecord);
	std::atomic<bool> doneBeforeLoop = false;
	std::atomic<thread_id> looping = -1;
	first->onMessage = [&](BMessage*) {
		doneBeforeLoop = workDone.load();
		looping = kit::current_thread();
	};
	const thread_id firstThread = first->Run();
	first->PostMessage('a');
	ASSERT_TRUE(firstRecord.received.WaitFor(1));
	EXPECT_TRUE(doneBeforeLoop);
	EXPECT_EQ(firstThread, worker.load());
	EXPECT_EQ(looping.load(), worker.load());

	// Taken once: the next looper gets a thread of its own.
	LooperRecord secondRecord;
	auto* second = new RecordingLooper(secondRecord);
	EXPECT_NE(second->Run(), firstThread);
	kit::spare_thread::Release();

	quit(first);
	quit(second);
	ASSERT_TRUE(firstRecord.destroyed.WaitFor(1));
	ASSERT_TRUE(secondRecord.destroyed.WaitFor(1));
}

TEST(SpareThread, ReleasedUntakenItFinishesItsWorkAndEnds)
{
	std::atomic<bool> workDone = false;
	kit::spare_thread::Start([&] {
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
		workDone = true;
	});
	kit::spare_thread::Release();
	EXPECT_TRUE(workDone);

	bool ran = false;
	std::function<void()> body = [&ran] { ran = true; };
	EXPECT_FALSE(kit::spare_thread::Take(body).has_value());
	ASSERT_TRUE(body != nullptr) << "a body no spare took stays with the caller";
	body();
	EXPECT_TRUE(ran);
}

}  // namespace
