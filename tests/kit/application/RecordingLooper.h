// A looper that writes what it handles into a record owned by the test, so that the test can
// still look at it after the looper has deleted itself.
#pragma once

#include "Latch.h"

#include <Looper.h>

#include <functional>
#include <mutex>
#include <vector>

struct LooperRecord {
	std::vector<uint32> Codes()
	{
		std::lock_guard<std::mutex> lock(mutex);
		return codes;
	}

	std::mutex mutex;
	std::vector<uint32> codes;
	Latch received;
	Latch destroyed;
};

class RecordingLooper : public BLooper {
public:
	explicit RecordingLooper(LooperRecord& record)
		: BLooper("recording"),
		  fRecord(record)
	{
	}
	~RecordingLooper() override { fRecord.destroyed.CountUp(); }

	void MessageReceived(BMessage* message) override
	{
		{
			std::lock_guard<std::mutex> lock(fRecord.mutex);
			fRecord.codes.push_back(message->what);
		}
		if (onMessage)
			onMessage(message);
		fRecord.received.CountUp();
	}

	bool QuitRequested() override { return allowQuit; }

	std::function<void(BMessage*)> onMessage;
	bool allowQuit = true;

private:
	LooperRecord& fRecord;
};
