// Kit-internal: the part of a looper that may outlive it.
//
// A looper owns its core through a shared_ptr; messengers and the window list hold it weakly and
// posts in flight hold it for the length of the post. When the looper is deleted the core is
// closed: posts are refused, queued messages dropped, and threads waiting for the lock give up,
// so nothing is ever delivered to freed memory.
#pragma once

#include <Message.h>
#include <OS.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <poll.h>

class BLooper;

namespace kit {

// The calling thread's id, cached per thread.
thread_id current_thread();

// poll() with a timeout in microseconds (B_INFINITE_TIMEOUT: none), as a loop waits for its queue
// and its other descriptors.
int poll_for(pollfd* fds, size_t count, bigtime_t timeout);

class LooperCore {
public:
	enum class QuitState { kRunning, kByLooperThread, kByOtherThread };

	explicit LooperCore(BLooper* looper);
	~LooperCore();

	LooperCore(const LooperCore&) = delete;
	LooperCore& operator=(const LooperCore&) = delete;

	// Queues the message behind those waiting; B_BAD_PORT_ID once the looper is gone.
	status_t Post(std::unique_ptr<BMessage> message);
	// Moves every waiting message out, leaving the queue empty and its eventfd unreadable.
	std::deque<std::unique_ptr<BMessage>> TakeQueue();
	// Makes the queue's eventfd readable so that a waiting loop looks at its state again.
	void Wake();
	// False once the looper is gone.
	bool IsOpen() const;
	int QueueFd() const { return fEventFd; }

	// The looper's recursive lock. B_BAD_VALUE once the looper is gone, B_TIMED_OUT when the
	// timeout passed first (0 tries once).
	status_t Lock(bigtime_t timeout);
	void Unlock();
	// Releases every level of the lock that the calling thread holds.
	void UnlockFully();
	bool IsLockedByCaller() const;
	thread_id LockingThread() const;
	// Locks the looper and returns it, or null when it is gone.
	BLooper* LockLooper();

	// Starts the looper's own thread running `body` and returns the thread's id.
	thread_id StartThread(std::function<void()> body);
	// Records the thread that runs the loop when the loop runs on an existing thread.
	void SetLoopThread(thread_id thread);
	thread_id Thread() const;
	bool HasThread() const;
	void JoinThread();
	void DetachThread();

	// Records a request to end the loop and returns the state before it: kRunning when this
	// request is the first.
	QuitState RequestQuit(QuitState by);
	bool QuitRequested() const { return fQuitState.load() != QuitState::kRunning; }
	QuitState State() const { return fQuitState.load(); }
	void ResetQuit() { fQuitState.store(QuitState::kRunning); }

	// Called as the looper is deleted.
	void Close();
	// Blocks until the looper has been deleted.
	void WaitUntilClosed();

private:
	mutable std::mutex fQueueMutex;
	std::deque<std::unique_ptr<BMessage>> fQueue;
	bool fQueueClosed = false;
	int fEventFd = -1;

	mutable std::mutex fStateMutex;
	std::condition_variable fStateChanged;
	BLooper* fLooper = nullptr;
	bool fClosed = false;
	thread_id fOwner = -1;
	int32 fLockCount = 0;
	std::thread fThread;
	bool fHasThread = false;
	thread_id fThreadId = -1;

	std::atomic<QuitState> fQuitState = QuitState::kRunning;
};

}  // namespace kit
