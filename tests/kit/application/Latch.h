// A counter that test threads wait on with a bound, so that a looper that hangs or never
// delivers fails the test instead of blocking the suite.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

class Latch {
public:
	void CountUp()
	{
		std::lock_guard<std::mutex> lock(fMutex);
		fCount++;
		fChanged.notify_all();
	}

	// True once the count has reached `count`; false when the watchdog ran out first.
	bool WaitFor(int count, std::chrono::seconds limit = std::chrono::seconds(20))
	{
		std::unique_lock<std::mutex> lock(fMutex);
		return fChanged.wait_for(lock, limit, [&] { return fCount >= count; });
	}

	int Count()
	{
		std::lock_guard<std::mutex> lock(fMutex);
		return fCount;
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	int fCount = 0;
};
