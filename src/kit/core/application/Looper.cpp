#include <Looper.h>

#include "LooperCore.h"

#include <AppDefs.h>

using kit::LooperCore;

BLooper::BLooper(const char* name)
	: BHandler(name),
	  fCore(std::make_shared<LooperCore>(this))
{
	fLooper = this;
}

BLooper::~BLooper()
{
	// A running looper should end through Quit; one deleted directly from another thread is
	// still stopped and waited for, so that its thread never runs on after the object is gone.
	if (fCore->HasThread() && fCore->Thread() != kit::current_thread()) {
		fCore->RequestQuit(LooperCore::QuitState::kByOtherThread);
		fCore->UnlockFully();
		fCore->JoinThread();
	}
	fCore->Close();
}

thread_id BLooper::Run()
{
	if (fCore->Thread() >= 0)
		return fCore->Thread();
	std::shared_ptr<LooperCore> core = fCore;
	return fCore->StartThread([this, core] {
		Loop();
		// Quit from another thread joins this thread and deletes the looper itself.
		if (core->State() == LooperCore::QuitState::kByLooperThread) {
			core->DetachThread();
			// Whoever holds the lock right now may still be using the looper.
			core->Lock(B_INFINITE_TIMEOUT);
			delete this;
		}
	});
}

void BLooper::Quit()
{
	const bool lockedHere = !fCore->IsLockedByCaller();
	if (lockedHere && fCore->Lock(B_INFINITE_TIMEOUT) != B_OK)
		return;
	if (!fCore->HasThread()) {
		delete this;
		return;
	}
	if (fCore->Thread() == kit::current_thread()) {
		fCore->RequestQuit(LooperCore::QuitState::kByLooperThread);
		if (lockedHere)
			fCore->Unlock();
		return;
	}
	std::shared_ptr<LooperCore> core = fCore;
	LooperCore::QuitState before = core->RequestQuit(LooperCore::QuitState::kByOtherThread);
	core->UnlockFully();
	if (before != LooperCore::QuitState::kRunning) {
		// Someone else is already ending the looper; return once it is gone, as Quit promises.
		core->WaitUntilClosed();
		return;
	}
	core->JoinThread();
	delete this;
}

bool BLooper::QuitRequested()
{
	return true;
}

status_t BLooper::PostMessage(uint32 command)
{
	return fCore->Post(std::make_unique<BMessage>(command));
}

status_t BLooper::PostMessage(BMessage* message)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	return fCore->Post(std::make_unique<BMessage>(*message));
}

bool BLooper::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

// The looper may be deleted by its own thread while this thread waits; the copy keeps the core
// alive, and the core then reports that the looper is gone.
status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
	std::shared_ptr<LooperCore> core = fCore;
	return core->Lock(timeout);
}

void BLooper::Unlock()
{
	fCore->Unlock();
}

bool BLooper::IsLocked() const
{
	return fCore->IsLockedByCaller();
}

thread_id BLooper::LockingThread() const
{
	return fCore->LockingThread();
}

thread_id BLooper::Thread() const
{
	return fCore->Thread();
}

void BLooper::DispatchMessage(BMessage* message, BHandler* target)
{
	if (message->what == B_QUIT_REQUESTED) {
		if (QuitRequested())
			Quit();
		return;
	}
	(target != nullptr ? target : this)->MessageReceived(message);
}

void BLooper::WaitForMessages(bigtime_t timeout)
{
	pollfd queue{QueueFd(), POLLIN, 0};
	kit::poll_for(&queue, 1, timeout);
}

bigtime_t BLooper::NextWakeup()
{
	return B_INFINITE_TIMEOUT;
}

void BLooper::TimerFired()
{
}

int BLooper::QueueFd() const
{
	return fCore->QueueFd();
}

void BLooper::Loop()
{
	LooperCore& core = *fCore;
	if (core.Thread() != kit::current_thread())
		core.SetLoopThread(kit::current_thread());

	while (!core.QuitRequested()) {
		// Messages posted while these are handled wait in the core's queue, behind them.
		std::deque<std::unique_ptr<BMessage>> batch = core.TakeQueue();
		for (std::unique_ptr<BMessage>& message : batch) {
			core.Lock(B_INFINITE_TIMEOUT);
			if (core.QuitRequested()) {
				core.Unlock();
				break;
			}
			fCurrentMessage = message.get();
			DispatchMessage(message.get(), this);
			fCurrentMessage = nullptr;
			core.Unlock();
		}

		core.Lock(B_INFINITE_TIMEOUT);
		if (core.QuitRequested()) {
			core.Unlock();
			break;
		}
		const bigtime_t wakeup = NextWakeup();
		const bigtime_t now = system_time();
		if (wakeup != B_INFINITE_TIMEOUT && wakeup <= now) {
			TimerFired();
			core.Unlock();
			continue;
		}
		core.Unlock();
		if (!batch.empty())
			continue;
		WaitForMessages(wakeup == B_INFINITE_TIMEOUT ? B_INFINITE_TIMEOUT : wakeup - now);
	}
}
