// A view with a label, a value and a message that it sends to its window when invoked.
#pragma once

#include <Message.h>
#include <View.h>

#include <memory>
#include <string>

enum : int32 {
	B_CONTROL_OFF = 0,
	B_CONTROL_ON = 1,
};

class BControl : public BView {
public:
	// The control owns `message` (it may be null).
	BControl(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode, uint32 flags);
	~BControl() override;

	virtual void SetLabel(const char* label);
	const char* Label() const;
	virtual void SetValue(int32 value);
	int32 Value() const { return fValue; }
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const { return fEnabled; }

	void SetMessage(BMessage* message);
	BMessage* Message() const { return fMessage.get(); }
	uint32 Command() const;

	// Sends a copy of `message` (or of the control's own message) to the window.
	virtual status_t Invoke(BMessage* message = nullptr);

protected:
	void SetValueNoUpdate(int32 value) { fValue = value; }

private:
	std::string fLabel;
	std::unique_ptr<BMessage> fMessage;
	int32 fValue = 0;
	bool fEnabled = true;
};
