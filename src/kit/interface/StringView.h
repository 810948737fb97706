/*
 * A view that keeps a text and draws it, overriding no mouse or key handler.
 */
#pragma once

#include <View.h>

#include <string>

class BStringView : public BView {
public:
	BStringView(BRect frame, const char* name, const char* text,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
	~BStringView() override;

	void SetText(const char* text);
	/* Points into fText, so don't use it after the text changes or the view is deleted. */
	const char* Text() const { return fText.c_str(); }

	void Draw(BRect updateRect) override;
	void GetPreferredSize(float* width, float* height) override;
	void AttachedToWindow() override;

private:
	std::string fText;
};
