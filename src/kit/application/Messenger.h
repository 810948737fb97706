// Sends messages to a looper, which may be gone by the time a message would be delivered.
#pragma once

#include <Message.h>
#include <SupportDefs.h>

#include <memory>

class BHandler;
class BLooper;

namespace kit {
class LooperCore;
}

class BMessenger {
public:
	BMessenger() = default;
	explicit BMessenger(const BHandler* target, const BLooper* looper = nullptr,
		status_t* result = nullptr);

	bool IsValid() const;
	// Queues the message at the target. `replyTo` must be null (replies are not supported);
	// `timeout` bounds the wait for room in the queue, which never fills, so it only matters
	// when the target's lock is contended. A looper that sends to itself never blocks.
	status_t SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
	status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;

private:
	std::weak_ptr<kit::LooperCore> fTarget;
};
