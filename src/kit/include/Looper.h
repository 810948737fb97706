// A thread with a message queue.
//
// PostMessage queues behind the message being handled. Lock is recursive and owned by one thread.
// Quit on a locked looper ends its thread and deletes it, also from another thread (it then waits
// for the looper's thread to end). Messages for a looper that is gone are dropped.
#pragma once

#include <Handler.h>
#include <Message.h>
#include <OS.h>

#include <cstdint>
#include <memory>

namespace kit {
class LooperCore;
}

class BLooper : public BHandler {
public:
	explicit BLooper(const char* name = nullptr);
	~BLooper() override;

	// Starts the looper's thread; returns its id.
	virtual thread_id Run();
	// Ends the looper. The caller should hold the lock (Quit takes it otherwise). From the
	// looper's own thread this stops the loop once the current message has been handled, then
	// deletes the looper; from any other thread it releases the lock, waits until the looper's
	// thread has ended and deletes the looper. A looper that never ran is deleted at once.
	virtual void Quit();
	virtual bool QuitRequested();

	status_t PostMessage(uint32 command);
	status_t PostMessage(BMessage* message);  // the looper copies the message

	bool Lock();
	status_t LockWithTimeout(bigtime_t timeout);
	void Unlock();
	bool IsLocked() const;  // by the calling thread
	thread_id LockingThread() const;
	thread_id Thread() const;

	// Handles one message on the looper's thread; the default routes B_QUIT_REQUESTED to
	// QuitRequested and everything else to MessageReceived.
	virtual void DispatchMessage(BMessage* message, BHandler* target);

	BMessage* CurrentMessage() const { return fCurrentMessage; }

	// Internal to the kits: the shared core that messengers and queued posts hold on to, so
	// that a message for a looper that is gone is dropped instead of delivered.
	std::shared_ptr<kit::LooperCore> Core() const { return fCore; }

protected:
	// Called on the looper's thread, without the lock, when the queue is empty and no wake-up
	// is due. The default waits on the queue alone; a window waits on its display connection as
	// well. `timeout` is in microseconds (B_INFINITE_TIMEOUT: no timeout). Returns when a
	// message was queued, the timeout passed, or the override did other work.
	virtual void WaitForMessages(bigtime_t timeout);
	// The next moment (system_time) at which the loop must wake up by itself, or
	// B_INFINITE_TIMEOUT; a window returns its next pulse. Called with the looper locked.
	virtual bigtime_t NextWakeup();
	// Called on the looper's thread, with the looper locked, at each wake-up by time (from
	// NextWakeup).
	virtual void TimerFired();
	// A file descriptor that becomes readable when a message is queued (an eventfd).
	int QueueFd() const;
	// Runs the loop on the calling thread until the looper quits (BApplication::Run uses it).
	void Loop();

private:
	friend class kit::LooperCore;

	std::shared_ptr<kit::LooperCore> fCore;
	BMessage* fCurrentMessage = nullptr;
};
