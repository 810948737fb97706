// Something that handles messages inside a looper's thread.
#pragma once

#include <SupportDefs.h>

class BLooper;
class BMessage;

class BHandler {
public:
	explicit BHandler(const char* name = nullptr);
	virtual ~BHandler();

	// Not copyable: fName is a raw pointer, which a memberwise copy would share between two
	// handlers.
	BHandler(const BHandler&) = delete;
	BHandler& operator=(const BHandler&) = delete;

	virtual void MessageReceived(BMessage* message);

	BLooper* Looper() const { return fLooper; }
	const char* Name() const;
	void SetName(const char* name);

private:
	// fLooper has no public setter; friendship lets BLooper reach it.
	friend class BLooper;

	BLooper* fLooper = nullptr;
	char* fName = nullptr;
};
