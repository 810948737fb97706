// A small modal alert: a text and one button, in the kit's panel look, for news a person must
// acknowledge before going on.
#pragma once

#include <Window.h>

#include <atomic>
#include <string>
#include <vector>

class BButton;
class BStringView;

class BAlert : public BWindow {
public:
	// A hidden alert titled `title`, centred on the screen, with `text` wrapped to its width and
	// one button labelled `button0`, the default: Enter presses it, and so does Escape.
	BAlert(const char* title, const char* text, const char* button0);
	~BAlert() override;

	// Shows the alert, waits until its button is pressed and quits it; the index of the button
	// pressed (0). Call it from another thread than the alert's, holding no lock of its.
	int32 Go();

	BButton* ButtonAt(int32 index) const;
	// The text as it is shown, one string per line.
	std::vector<std::string> TextLines() const;

	void MessageReceived(BMessage* message) override;
	void DispatchMessage(BMessage* message, BHandler* target) override;

private:
	BButton* fButton = nullptr;
	std::vector<BStringView*> fLines;
	std::atomic<int32> fPressed{-1};
};
