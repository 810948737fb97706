/*
 * Hands out tokens and blocks waiters until theirs completes, the barrier closes or time runs out,
 * with one mutex guarding all state.
 */
#include "IdleBarrier.h"

#include <chrono>

namespace kit {

uint64 IdleBarrier::NewToken()
{
	std::lock_guard lock(fMutex);
	return fNextToken++;
}

void IdleBarrier::Complete(uint64 token)
{
	{
		std::lock_guard lock(fMutex);
		fCompleted.insert(token);
	}
	fChanged.notify_all();
}

void IdleBarrier::Close()
{
	{
		std::lock_guard lock(fMutex);
		fClosed = true;
	}
	fChanged.notify_all();
}

bool IdleBarrier::WaitFor(uint64 token, bigtime_t timeout)
{
	std::unique_lock lock(fMutex);
	const bool done = fChanged.wait_for(lock, std::chrono::microseconds(timeout),
		[&] { return fClosed || fCompleted.count(token) != 0; });
	// A token that completed before the wait began is still found, and is forgotten here.
	fCompleted.erase(token);
	return done;
}

}  // namespace kit
