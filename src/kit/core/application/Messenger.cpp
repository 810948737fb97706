#include <Messenger.h>

#include "LooperCore.h"

#include <Looper.h>

BMessenger::BMessenger(const BHandler* target, const BLooper* looper, status_t* result)
{
	status_t status = B_OK;
	const BLooper* resolved = looper;
	if (target != nullptr) {
		const BLooper* owner = dynamic_cast<const BLooper*>(target);
		if (owner == nullptr)
			owner = target->Looper();
		if (owner == nullptr)
			status = B_BAD_HANDLER;
		else if (looper != nullptr && looper != owner)
			status = B_MISMATCHED_VALUES;
		resolved = owner;
	}
	if (status == B_OK && resolved == nullptr)
		status = B_BAD_VALUE;
	if (status == B_OK)
		fTarget = resolved->Core();
	if (result != nullptr)
		*result = status;
}

bool BMessenger::IsValid() const
{
	std::shared_ptr<kit::LooperCore> core = fTarget.lock();
	return core != nullptr && core->IsOpen();
}

status_t BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
	BMessage message(command);
	return SendMessage(&message, replyTo);
}

// Posting takes only the queue's own mutex, never the target's lock, so a looper that sends to
// itself while it holds its lock cannot block, whatever the timeout.
status_t BMessenger::SendMessage(BMessage* message, BHandler* replyTo, bigtime_t) const
{
	if (message == nullptr || replyTo != nullptr)
		return B_BAD_VALUE;
	std::shared_ptr<kit::LooperCore> core = fTarget.lock();
	if (core == nullptr)
		return B_BAD_PORT_ID;
	return core->Post(std::make_unique<BMessage>(*message));
}
