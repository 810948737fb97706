// The confirmation window of an Apply: it asks whether to keep the mode and answers Revert by
// itself when its six-second countdown runs out.
#pragma once

#include <View.h>
#include <Window.h>

#include <atomic>

class BButton;
class BStringView;
class TView;

// The two answers, sent to the confirmation window by its buttons and by the countdown.
enum : uint32 {
	MSG_KEEP_MODE = 'keep',
	MSG_REVERT_MODE = 'rvrt',
};

class TModalWindow : public BWindow {
public:
	explicit TModalWindow(BRect frame);
	~TModalWindow() override;

	void MessageReceived(BMessage* message) override;
	// Escape answers like a click on Revert; everything else goes to the window as usual.
	void DispatchMessage(BMessage* message, BHandler* target) override;

	// `revert` is stored before `answered` (release), and every thread waiting on `answered` is
	// woken then; a reader that sees `answered` true with acquire ordering sees the answer's
	// `revert`.
	std::atomic<bool> answered{false};
	std::atomic<bool> revert{false};
	TView* modal_view = nullptr;
	BButton* revert_button = nullptr;
	BButton* keep_button = nullptr;
	BStringView* warning_view = nullptr;
};

class TView : public BView {
public:
	TView();
	~TView() override;

	void Pulse() override;

	static constexpr int32 kCountdownSeconds = 6;
	static constexpr const char* kCountdownFormat = "Reverting to old settings in %d seconds.";

	int32 seconds_left = kCountdownSeconds;
	char countdown_text[100] = {};
};

extern TModalWindow* modal_window;
extern std::atomic<bool> global_modal_up;
extern BStringView* text2;
