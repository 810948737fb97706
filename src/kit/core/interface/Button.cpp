/*
 * Draws a push button and turns a click, Space or Enter into a posted message. The mouse handlers
 * hand the press to BControl, which tracks it, and the button invokes only when the release ends
 * that press. Which button is the default is the window's to say once there is one; until then
 * fWantsDefault keeps the wish, and AttachedToWindow passes it on.
 */
#include <Button.h>

#include "Look.h"
#include "Painter.h"

#include <Window.h>

#include <algorithm>
#include <cmath>

namespace {

// The ring around the face where the default button's frame is drawn; every button keeps it,
// so that making a button the default does not move its face.
constexpr float kDefaultRing = 3;
// Pixels of a button above and below its label's line.
constexpr float kVerticalPadding = 11;

}  // namespace

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	: BControl(frame, name, label, message, resizingMode, flags)
{
	SetAsksForAction(true);
	FitHeightToPreferred();
}

BButton::~BButton() = default;

void BButton::MakeDefault(bool flag)
{
	fWantsDefault = flag;
	if (Window() == nullptr)
		return;
	// Clears the window's default only while it is this button, so another button's claim
	// survives.
	if (flag)
		Window()->SetDefaultButton(this);
	else if (Window()->DefaultButton() == this)
		Window()->SetDefaultButton(nullptr);
}

bool BButton::IsDefault() const
{
	if (Window() == nullptr)
		return fWantsDefault;
	return Window()->DefaultButton() == this;
}

void BButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
	if (fWantsDefault)
		Window()->SetDefaultButton(this);
}

void BButton::MouseDown(BPoint)
{
	if (IsEnabled())
		BeginPress();
}

void BButton::MouseMoved(BPoint where, uint32, const BMessage*)
{
	TrackPress(where);
}

void BButton::MouseUp(BPoint where)
{
	// EndPress comes first so that a button disabled during the press still stops tracking and
	// loses its pressed look.
	if (EndPress(where) && IsEnabled())
		Invoke();
}

void BButton::KeyDown(const char* bytes, int32 numBytes)
{
	if (IsEnabled() && (IsPushKey(bytes, numBytes) || (numBytes == 1 && bytes[0] == B_ENTER))) {
		Invoke();
		return;
	}
	BControl::KeyDown(bytes, numBytes);
}

void BButton::GetPreferredSize(float* width, float* height)
{
	// Never narrower than the present frame. A label 60 wide asks for 60 + 6 + 16 = 82.
	if (width != nullptr)
		*width = std::max(Frame().Width(), StringWidth(Label()) + 2 * kDefaultRing + 16);
	if (height != nullptr)
		*height = kit::look::LineHeight(CurrentFont()) + kVerticalPadding - 1;
}

void BButton::Draw(BRect)
{
	kit::Painter* painter = CurrentPainter();
	if (painter == nullptr)
		return;
	const rgb_color panel = ViewColor();
	const bool enabled = IsEnabled();
	const bool pressed = IsPressed();
	const BRect bounds = Bounds();
	BRect face = bounds.InsetByCopy(kDefaultRing, kDefaultRing);

	if (IsDefault()) {
		painter->SetColor(kit::look::Tint(panel,
			enabled ? kit::look::kDarken4 : kit::look::kDarken2));
		painter->StrokeRect(bounds.InsetByCopy(1, 1));
		painter->StrokeRect(bounds.InsetByCopy(2, 2));
	}
	painter->SetColor(kit::look::Tint(panel, enabled ? kit::look::kDarken4 : kit::look::kDarken2));
	painter->StrokeRect(face);
	face.InsetBy(1, 1);
	painter->SetColor(pressed ? kit::look::Tint(panel, kit::look::kDarken2)
							  : kit::look::Tint(panel, kit::look::kLighten1));
	painter->FillRect(face);
	kit::look::Bevel(*painter, face, pressed ? kit::look::Tint(panel, kit::look::kDarken2) : panel,
		!pressed);

	const float width = StringWidth(Label());
	// Width() is one less than the pixels covered, hence the + 1: bounds 0 to 79 with a label 33
	// wide give (80 - 33) / 2 = 23.5, floored to 23 to start on a whole pixel.
	const float left = std::floor(bounds.left + (bounds.Width() + 1 - width) / 2);
	const float baseline = LabelBaseline();
	painter->SetColor(LabelColor());
	painter->DrawString(CurrentFont(), Label(), BPoint(left, baseline));
	DrawFocusLine(left, left + width - 1, baseline);
}
