/*
 * Builds the window that asks whether to keep a mode and turns whatever the user or the countdown
 * does into one stored answer. A button, Escape or the last pulse leads to a keep or revert
 * message; MessageReceived stores the answer, wakes the thread waiting in Apply and hides the
 * window. That thread then acts on the answer and quits the window.
 */
#include "switching/TModalWindow.h"

#include <Button.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <AppDefs.h>
#include <Message.h>
#include <StringView.h>

#include <cstdio>

namespace {

constexpr bigtime_t kPulseRate = 1000000;
constexpr uint32 kFollowTopLeft = B_FOLLOW_LEFT | B_FOLLOW_TOP;

}  // namespace

TModalWindow::TModalWindow(BRect frame)
	: BWindow(frame, "Scanwright ModalWindow", B_MODAL_WINDOW_LOOK, B_MODAL_ALL_WINDOW_FEEL,
		B_NOT_RESIZABLE, B_CURRENT_WORKSPACE)
{
	// The rate is in microseconds, so TView::Pulse comes about once a second and each pulse can
	// take one off the seconds shown.
	SetPulseRate(kPulseRate);

	modal_view = new TView();
	modal_view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(modal_view);

	// Both buttons are as wide as "Revert" plus 30, their left edges 70 apart.
	const float width = be_plain_font->StringWidth("Revert");
	// With a "Revert" 40 wide, this frame runs from 50 to 120; moved by 100, Revert takes 150 to
	// 220 and Keep 220 to 290.
	BRect buttonFrame(50, 70, width + 50 + 30, 90);
	buttonFrame.OffsetBy(100, 0);
	revert_button = new BButton(buttonFrame, "button:revert", "Revert",
		new BMessage(MSG_REVERT_MODE), kFollowTopLeft, B_WILL_DRAW | B_NAVIGABLE);
	modal_view->AddChild(revert_button);

	buttonFrame.OffsetBy(70, 0);
	keep_button = new BButton(buttonFrame, "button:keep", "Keep", new BMessage(MSG_KEEP_MODE),
		kFollowTopLeft, B_WILL_DRAW | B_NAVIGABLE);
	keep_button->MakeDefault(true);
	modal_view->AddChild(keep_button);

	warning_view = new BStringView(BRect(10, 10, 210, 25), "view:warning",
		"Do you wish to keep these settings?", kFollowTopLeft, B_WILL_DRAW);
	warning_view->SetFont(be_bold_font, B_FONT_ALL);
	modal_view->AddChild(warning_view);

	char countdown[100];
	std::snprintf(countdown, sizeof countdown, TView::kCountdownFormat,
		static_cast<int>(TView::kCountdownSeconds));
	// Kept in the global because TView::Pulse rewrites this line through it.
	text2 = new BStringView(BRect(10, 30, 220, 45), "view:warning2", countdown, kFollowTopLeft,
		B_WILL_DRAW);
	text2->SetFont(be_bold_font, B_FONT_ALL);
	modal_view->AddChild(text2);
}

TModalWindow::~TModalWindow() = default;

void TModalWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	if (message->what == B_KEY_DOWN && message->GetInt32("byte", 0) == B_ESCAPE) {
		revert_button->Invoke();
		return;
	}
	BWindow::DispatchMessage(message, target);
}

void TModalWindow::MessageReceived(BMessage* message)
{
	bool answer;
	switch (message->what) {
		case MSG_KEEP_MODE:
			answer = false;
			break;
		case MSG_REVERT_MODE:
			answer = true;
			break;
		default:
			// Nothing else is an answer, and nothing is handed on.
			return;
	}
	// The main window's thread waits for `answered` and then reads `revert` once.
	revert.store(answer, std::memory_order_relaxed);
	// Must follow the store to `revert`: the other way round, Apply could wake and read the
	// initial false, which means Keep.
	answered.store(true, std::memory_order_release);
	answered.notify_all();
	// Hidden, not quit, since Apply still reads `revert` from this object and quits the window
	// itself.
	Hide();
}
