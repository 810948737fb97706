/*
 * Builds a modal window around wrapped text and one button, and blocks the caller of Go until that
 * button is pressed. The text is wrapped twice with the same width, first to size the frame and
 * then to create the line views, so the two calls must stay alike. Go sleeps on fPressed, which
 * MessageReceived sets on the window's thread when the button's message arrives.
 */
#include <Alert.h>

#include <AppDefs.h>
#include <Button.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Screen.h>
#include <StringView.h>
#include <View.h>

#include <algorithm>

namespace {

constexpr uint32 kButtonPressed = 'alrt';
constexpr float kWidth = 320;
constexpr float kMargin = 10;
constexpr float kLineHeight = 15;
constexpr float kButtonHeight = 20;
constexpr float kButtonMinWidth = 60;
constexpr uint32 kFollowTopLeft = B_FOLLOW_LEFT | B_FOLLOW_TOP;

// Breaks `text` between words into lines no wider than `width`; a word wider than that has a
// line of its own.
std::vector<std::string> wrap(const std::string& text, float width)
{
	std::vector<std::string> lines;
	std::string line;
	size_t at = 0;
	while (at < text.size()) {
		size_t end = text.find(' ', at);
		if (end == std::string::npos)
			end = text.size();
		std::string word = text.substr(at, end - at);
		std::string longer = line.empty() ? word : line + " " + word;
		// The first word of a line skips the width test, so an overlong word is placed instead of
		// leaving an empty line before it.
		if (!line.empty() && be_plain_font->StringWidth(longer.c_str()) > width) {
			lines.push_back(line);
			line = word;
		} else {
			line = longer;
		}
		at = end + 1;
	}
	// Empty text still gives one empty line, so the frame has room for at least one.
	if (!line.empty() || lines.empty())
		lines.push_back(line);
	return lines;
}

BRect alert_frame(size_t lineCount)
{
	// Three lines give 10 + 45 + 10 + 20 + 10 = 95. When the alert is larger than the screen, the
	// clamps below keep its top-left corner on the screen.
	const float height = kMargin + lineCount * kLineHeight + kMargin + kButtonHeight + kMargin;
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	// The screen's frame is the output the main window is on, which need not begin at (0, 0).
	const float left = screen.left + std::max(0.0f, (screen.Width() - kWidth) / 2);
	const float top = screen.top + std::max(0.0f, (screen.Height() - height) / 2);
	return BRect(left, top, left + kWidth, top + height);
}

}  // namespace

BAlert::BAlert(const char* title, const char* text, const char* button0)
	: BWindow(alert_frame(wrap(text, kWidth - 2 * kMargin).size()), title, B_MODAL_WINDOW_LOOK,
		B_MODAL_APP_WINDOW_FEEL,
		B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE)
{
	BView* panel = new BView(Bounds(), "alert:panel", B_FOLLOW_ALL, B_WILL_DRAW);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(panel);

	float top = kMargin;
	for (const std::string& line : wrap(text, kWidth - 2 * kMargin)) {
		BStringView* view = new BStringView(BRect(kMargin, top, kWidth - kMargin,
												top + kLineHeight),
			"alert:text", line.c_str(), kFollowTopLeft, B_WILL_DRAW);
		panel->AddChild(view);
		fLines.push_back(view);
		top += kLineHeight;
	}

	// A label 40 wide gives a button of 70; one 20 wide would give 50 and is raised to 60.
	const float buttonWidth = std::max(kButtonMinWidth, be_plain_font->StringWidth(button0) + 30);
	const BRect bounds = Bounds();
	BRect buttonFrame(bounds.right - kMargin - buttonWidth, bounds.bottom - kMargin - kButtonHeight,
		bounds.right - kMargin, bounds.bottom - kMargin);
	fButton = new BButton(buttonFrame, "alert:button0", button0, new BMessage(kButtonPressed));
	fButton->MakeDefault(true);
	panel->AddChild(fButton);
}

BAlert::~BAlert() = default;

int32 BAlert::Go()
{
	Show();
	// Returns at once if the press has already been stored, so a quick press is not lost. The
	// window's own thread must not call this, since it has to deliver the press.
	fPressed.wait(-1, std::memory_order_acquire);
	const int32 pressed = fPressed.load(std::memory_order_acquire);
	// Quit needs the window locked and ends the object, hence the result is copied first. Taking
	// the lock also waits for the handler that woke this thread to finish its Hide.
	Lock();
	Quit();
	return pressed;
}

BButton* BAlert::ButtonAt(int32 index) const
{
	return index == 0 ? fButton : nullptr;
}

std::vector<std::string> BAlert::TextLines() const
{
	std::vector<std::string> lines;
	for (const BStringView* view : fLines)
		lines.push_back(view->Text());
	return lines;
}

void BAlert::DispatchMessage(BMessage* message, BHandler* target)
{
	// With one button there is nothing to cancel: Escape acknowledges, as Enter does.
	if (message->what == B_KEY_DOWN && message->GetInt32("byte", 0) == B_ESCAPE) {
		fButton->Invoke();
		return;
	}
	BWindow::DispatchMessage(message, target);
}

void BAlert::MessageReceived(BMessage* message)
{
	if (message->what != kButtonPressed) {
		BWindow::MessageReceived(message);
		return;
	}
	fPressed.store(0, std::memory_order_release);
	fPressed.notify_all();
	Hide();
}
