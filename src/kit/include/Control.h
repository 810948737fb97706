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

	void AttachedToWindow() override;
	bool AcceptsFocus() const override;

protected:
	void FontChanged() override;
	void SetValueNoUpdate(int32 value) { fValue = value; }

	// A press by mouse, shared by buttons, check boxes and radio buttons: drawn pressed while
	// the pointer stays inside; EndPress tells whether it was released inside (a click).
	void BeginPress();
	void TrackPress(BPoint where);
	bool EndPress(BPoint where);
	bool IsPressed() const { return fPressed; }
	// Whether the key toggles or pushes the focused control: Space.
	static bool IsPushKey(const char* bytes, int32 numBytes);
	// The label's baseline and colour, and the blue focus line under the label (when the
	// control has the focus of the active window), drawn by the controls that have labels.
	float LabelBaseline() const;
	rgb_color LabelColor() const;
	void DrawFocusLine(float left, float right, float baseline);
	bool ShowsFocus() const;
	// For a control whose invocation asks for an action rather than reports a value it shows
	// (a button): when a person's input invokes it, the message carries that input's modal era,
	// so that one held back while a modal window was up is dropped (see ModalGate.h).
	void SetAsksForAction(bool asks) { fAsksForAction = asks; }

private:
	std::string fLabel;
	std::unique_ptr<BMessage> fMessage;
	bool fAsksForAction = false;
	int32 fValue = 0;
	bool fEnabled = true;
	bool fPressed = false;
	bool fTracking = false;
};
