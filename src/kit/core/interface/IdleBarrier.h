// Kit-internal: lets another thread wait until a window has handled everything queued for it.
//
// A waiter takes a token and posts a marker message carrying it. The window handles the marker
// and posts it again, noting how many messages other than markers it has handled; when the
// second marker finds that nothing else was handled in between, every message queued before the
// first, and every message their handling queued, has been handled, and the token completes.
// Any number of markers may be under way at once.
#pragma once

#include <SupportDefs.h>

#include <condition_variable>
#include <mutex>
#include <set>

namespace kit {

class IdleBarrier {
public:
	uint64 NewToken();
	void Complete(uint64 token);
	// Wakes every waiter: the window is gone, so nothing of it is left to handle.
	void Close();
	// True once `token` completed (or the barrier closed); false when `timeout` passed first.
	bool WaitFor(uint64 token, bigtime_t timeout);

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	std::set<uint64> fCompleted;
	uint64 fNextToken = 1;
	bool fClosed = false;
};

}  // namespace kit
