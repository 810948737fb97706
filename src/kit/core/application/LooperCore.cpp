/*
 * Carries messages to a looper's thread and decides which thread may use the looper at a given
 * moment. Post appends to a queue and signals an eventfd on which the loop sleeps; the loop then
 * takes the whole queue at once. fQueueMutex guards the queue, while fStateMutex guards the lock's
 * owner and depth, the thread and the closed flag, and no method here holds both at once. The quit
 * state is atomic and needs neither.
 */
#include "LooperCore.h"

#include "SpareThread.h"

#include <KitIdentity.h>

#include <Looper.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <sys/eventfd.h>
#include <unistd.h>

namespace kit {

namespace {

// Longer waits than this are waits without end; it keeps the clock arithmetic from overflowing.
constexpr bigtime_t kLongestTimedWait = 100LL * 365 * 24 * 3600 * 1000000;

}  // namespace

thread_id current_thread()
{
	thread_local thread_id self = find_thread(nullptr);
	return self;
}

int poll_for(pollfd* fds, size_t count, bigtime_t timeout)
{
	timespec wait{};
	if (timeout != B_INFINITE_TIMEOUT) {
		timeout = std::max<bigtime_t>(timeout, 0);
		// For example, 1500000 microseconds become 1 second and 500000000 nanoseconds. A deadline
		// already past arrives as a negative wait and was raised to 0, which polls once.
		wait.tv_sec = static_cast<time_t>(timeout / 1000000);
		wait.tv_nsec = static_cast<long>(timeout % 1000000) * 1000;
	}
	return ppoll(fds, count, timeout == B_INFINITE_TIMEOUT ? nullptr : &wait, nullptr);
}

LooperCore::LooperCore(BLooper* looper)
	: fEventFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
	  fLooper(looper)
{
	// Without its eventfd a looper could never wake for a message; there is no way to go on.
	if (fEventFd < 0) {
		kit::print_warning("eventfd for a message queue: %s\n", strerror(errno));
		abort();
	}
}

LooperCore::~LooperCore()
{
	close(fEventFd);
}

status_t LooperCore::Post(std::unique_ptr<BMessage> message)
{
	std::lock_guard<std::mutex> lock(fQueueMutex);
	// Close sets this flag under the same mutex, so a message either gets in before and is dropped
	// there, or is refused here.
	if (fQueueClosed)
		return B_BAD_PORT_ID;
	fQueue.push_back(std::move(message));
	Wake();
	return B_OK;
}

std::deque<std::unique_ptr<BMessage>> LooperCore::TakeQueue()
{
	std::deque<std::unique_ptr<BMessage>> taken;
	std::lock_guard<std::mutex> lock(fQueueMutex);
	taken.swap(fQueue);
	// One read resets the counter, however many wakes it holds. Doing so under the mutex that Post
	// holds keeps a message and its signal together. With no wake pending, the non-blocking read
	// fails and the loop ends.
	uint64_t count = 0;
	while (read(fEventFd, &count, sizeof count) < 0 && errno == EINTR) {
	}
	return taken;
}

bool LooperCore::IsOpen() const
{
	std::lock_guard<std::mutex> lock(fQueueMutex);
	return !fQueueClosed;
}

void LooperCore::Wake()
{
	const uint64_t one = 1;
	while (write(fEventFd, &one, sizeof one) < 0 && errno == EINTR) {
	}
}

status_t LooperCore::Lock(bigtime_t timeout)
{
	const thread_id self = current_thread();
	std::unique_lock<std::mutex> lock(fStateMutex);
	if (fClosed)
		return B_BAD_VALUE;
	if (fOwner == self) {
		fLockCount++;
		return B_OK;
	}
	auto available = [this] { return fClosed || fLockCount == 0; };
	if (timeout >= kLongestTimedWait)
		fStateChanged.wait(lock, available);
	else if (!fStateChanged.wait_for(lock, std::chrono::microseconds(timeout > 0 ? timeout : 0),
				 available))
		return B_TIMED_OUT;
	// Close also sets the lock count to 0, so a waiter must rule out a closed core before it takes
	// the lock.
	if (fClosed)
		return B_BAD_VALUE;
	fOwner = self;
	fLockCount = 1;
	return B_OK;
}

void LooperCore::Unlock()
{
	std::lock_guard<std::mutex> lock(fStateMutex);
	if (fOwner != current_thread() || fLockCount == 0)
		return;
	// A lock taken three times is free only after the third call. Everyone is notified because
	// threads waiting for other conditions share fStateChanged, and a single wake could go to one
	// of them.
	if (--fLockCount == 0) {
		fOwner = -1;
		fStateChanged.notify_all();
	}
}

void LooperCore::UnlockFully()
{
	std::lock_guard<std::mutex> lock(fStateMutex);
	if (fOwner != current_thread())
		return;
	// Nested levels go at once: a caller about to join the loop's thread must not keep the lock
	// which that thread needs to finish.
	fLockCount = 0;
	fOwner = -1;
	fStateChanged.notify_all();
}

bool LooperCore::IsLockedByCaller() const
{
	std::lock_guard<std::mutex> lock(fStateMutex);
	return fOwner == current_thread();
}

thread_id LooperCore::LockingThread() const
{
	std::lock_guard<std::mutex> lock(fStateMutex);
	return fOwner >= 0 ? fOwner : B_ERROR;
}

// A non-null result leaves the caller holding one level of the lock, to be given back with Unlock.
BLooper* LooperCore::LockLooper()
{
	if (Lock(B_INFINITE_TIMEOUT) != B_OK)
		return nullptr;
	std::lock_guard<std::mutex> lock(fStateMutex);
	return fLooper;
}

thread_id LooperCore::StartThread(std::function<void()> body)
{
	// Held until the wait below, so the new thread cannot record its id or enter `body` before
	// fThread is set.
	std::unique_lock<std::mutex> lock(fStateMutex);
	fHasThread = true;
	std::function<void()> run = [this, body = std::move(body)] {
		{
			std::lock_guard<std::mutex> started(fStateMutex);
			fThreadId = current_thread();
		}
		fStateChanged.notify_all();
		body();
	};
	// The thread the start made for its own work runs the first loop, once that work is done.
	if (std::optional<std::thread> spare = spare_thread::Take(run))
		fThread = std::move(*spare);
	else
		fThread = std::thread(std::move(run));
	fStateChanged.wait(lock, [this] { return fThreadId >= 0; });
	return fThreadId;
}

void LooperCore::SetLoopThread(thread_id thread)
{
	std::lock_guard<std::mutex> lock(fStateMutex);
	fThreadId = thread;
}

thread_id LooperCore::Thread() const
{
	std::lock_guard<std::mutex> lock(fStateMutex);
	return fThreadId >= 0 ? fThreadId : B_ERROR;
}

bool LooperCore::HasThread() const
{
	std::lock_guard<std::mutex> lock(fStateMutex);
	return fHasThread;
}

void LooperCore::JoinThread()
{
	std::thread thread;
	{
		std::lock_guard<std::mutex> lock(fStateMutex);
		// Moving the thread out lets the join run without fStateMutex, which the ending thread may
		// still need. A second call finds nothing to join.
		thread.swap(fThread);
	}
	if (thread.joinable())
		thread.join();
}

void LooperCore::DetachThread()
{
	std::lock_guard<std::mutex> lock(fStateMutex);
	if (fThread.joinable())
		fThread.detach();
}

LooperCore::QuitState LooperCore::RequestQuit(QuitState by)
{
	QuitState expected = QuitState::kRunning;
	// Only the first request is recorded; a later one gets the earlier state back and changes
	// nothing. The state is set before the wake, so a loop roused by it already sees the request.
	fQuitState.compare_exchange_strong(expected, by);
	Wake();
	return expected;
}

void LooperCore::Close()
{
	// Declared before the locks, so the dropped messages are destroyed after both mutexes are
	// released.
	std::deque<std::unique_ptr<BMessage>> dropped;
	{
		std::lock_guard<std::mutex> lock(fQueueMutex);
		fQueueClosed = true;
		dropped.swap(fQueue);
	}
	std::lock_guard<std::mutex> lock(fStateMutex);
	fClosed = true;
	fLooper = nullptr;
	fOwner = -1;
	fLockCount = 0;
	fStateChanged.notify_all();
}

// The caller needs its own reference to the core, as the looper's goes away with the looper.
void LooperCore::WaitUntilClosed()
{
	std::unique_lock<std::mutex> lock(fStateMutex);
	fStateChanged.wait(lock, [this] { return fClosed; });
}

}  // namespace kit
