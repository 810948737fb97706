#include "switching/TModalWindow.h"

#include <InterfaceDefs.h>
#include <Message.h>
#include <Messenger.h>
#include <StringView.h>

#include <cstdio>

TView::TView()
	: BView(BRect(0, 0, 400, 195), "Scanwright MainView", B_FOLLOW_NONE, B_PULSE_NEEDED)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

TView::~TView() = default;

void TView::Pulse()
{
	// The countdown runs only while Apply waits for the answer.
	if (!global_modal_up.load())
		return;
	if (seconds_left > 0)
		seconds_left--;
	std::snprintf(countdown_text, sizeof countdown_text, kCountdownFormat,
		static_cast<int>(seconds_left));
	text2->SetText(countdown_text);
	if (seconds_left != 0)
		return;

	// At zero the window answers Revert itself, and again at each later pulse until Apply has
	// seen the answer. The pulse runs on that window's thread, so the lock nests.
	modal_window->Lock();
	BMessage message(MSG_REVERT_MODE);
	BMessenger(modal_window).SendMessage(&message, nullptr, B_INFINITE_TIMEOUT);
	modal_window->Unlock();
}
