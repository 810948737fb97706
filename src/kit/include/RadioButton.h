/*
 * Declares a two-state choice built on BControl, which replaces the base's value setting, drawing,
 * input handling and preferred size.
 */
#pragma once

#include <Control.h>

// Turning one radio button on turns off its sibling radio buttons.
class BRadioButton : public BControl {
public:
	BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BRadioButton() override;

	// As an override, this also runs when the value is set through a BControl pointer.
	void SetValue(int32 value) override;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void GetPreferredSize(float* width, float* height) override;
};
