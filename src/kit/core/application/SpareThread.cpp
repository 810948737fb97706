/*
 * Runs a caller's work on one extra thread, then parks it until Take gives it a body to run or
 * Release lets it end. All calls share one static Spare under its mutex, and waiting stays true
 * from Start until the thread wakes.
 */
#include "SpareThread.h"

#include <condition_variable>
#include <mutex>

namespace kit::spare_thread {

namespace {

struct Spare {
	std::mutex lock;
	std::condition_variable changed;
	std::thread thread;
	bool waiting = false;
	bool released = false;
	std::function<void()> body;
};

Spare& spare()
{
	static Spare instance;
	return instance;
}

}  // namespace

void Start(std::function<void()> work)
{
	Spare& s = spare();
	std::lock_guard guard(s.lock);
	if (s.waiting)
		return;
	s.waiting = true;
	s.released = false;
	s.body = nullptr;
	// Take and Release move this handle out under the lock before waiting turns false, so the
	// assignment never overwrites a joinable thread, which would terminate the program.
	s.thread = std::thread([&s, work = std::move(work)] {
		work();
		std::function<void()> body;
		{
			std::unique_lock guard(s.lock);
			s.changed.wait(guard, [&s] { return s.body != nullptr || s.released; });
			body = std::move(s.body);
			s.waiting = false;
		}
		if (body)
			body();
	});
}

std::optional<std::thread> Take(std::function<void()>& body)
{
	Spare& s = spare();
	std::lock_guard guard(s.lock);
	if (!s.waiting || s.released || s.body != nullptr)
		return std::nullopt;
	s.body = std::move(body);
	s.changed.notify_all();
	return std::move(s.thread);
}

void Release()
{
	Spare& s = spare();
	std::thread thread;
	{
		std::lock_guard guard(s.lock);
		if (!s.waiting || s.body != nullptr)
			return;
		s.released = true;
		thread = std::move(s.thread);
	}
	// Joining happens outside the lock, because the spare needs it to wake.
	s.changed.notify_all();
	thread.join();
}

}  // namespace kit::spare_thread
