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
	// Targets the looper `target` is, or the one it belongs to (messages reach that looper's
	// MessageReceived). `result`: B_BAD_VALUE without a target, B_BAD_HANDLER for a handler in
	// no looper, B_MISMATCHED_VALUES when `looper` is another one.
	explicit BMessenger(const BHandler* target, const BLooper* looper = nullptr,
		status_t* result = nullptr);

	bool IsValid() const;
	// Queues a copy of the message at the target, or gives B_BAD_PORT_ID when the target is
	// gone and B_BAD_VALUE for a `replyTo`: it must be null (replies are not supported);
	// `timeout` bounds the wait for room in the queue, which never fills: sending never waits,
	// not for the target's lock either, so a looper that sends to itself under its own lock
	// never blocks.
	status_t SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
	status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;

private:
	std::weak_ptr<kit::LooperCore> fTarget;
};
