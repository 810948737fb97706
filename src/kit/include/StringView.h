#pragma once

#include <View.h>

#include <string>

// A line of text. The view widens itself to the right when its text (in its font) is wider
// than its frame, so that a text is never cut off.
class BStringView : public BView {
public:
	BStringView(BRect frame, const char* name, const char* text,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
	~BStringView() override;

	void SetText(const char* text);
	const char* Text() const { return fText.c_str(); }

	void Draw(BRect updateRect) override;
	void GetPreferredSize(float* width, float* height) override;
	void AttachedToWindow() override;

protected:
	void FontChanged() override;

private:
	// Widens the frame (never narrows it) so that the whole text shows.
	void FitWidth();

	std::string fText;
};
