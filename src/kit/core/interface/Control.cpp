/*
 * Holds what the kit's controls share: label, value, enabled state, message and the tracking of a
 * mouse press. Setters repaint only on a real change. A derived class calls BeginPress, optionally
 * TrackPress, then EndPress, and calls Invoke itself when the press counts.
 */
#include <Control.h>

#include "Look.h"
#include "ModalGate.h"
#include "Painter.h"
#include "WindowCore.h"

#include <OS.h>
#include <Window.h>

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	: BView(frame, name, resizingMode, flags),
	  fLabel(label != nullptr ? label : ""),
	  fMessage(message)
{
}

BControl::~BControl() = default;

void BControl::SetLabel(const char* label)
{
	std::string text = label != nullptr ? label : "";
	if (text == fLabel)
		return;
	fLabel = std::move(text);
	Invalidate();
}

const char* BControl::Label() const
{
	return fLabel.c_str();
}

void BControl::SetValue(int32 value)
{
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}

void BControl::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	Invalidate();
}

void BControl::SetMessage(BMessage* message)
{
	// The control owns its message; the one held before is deleted here.
	fMessage.reset(message);
}

uint32 BControl::Command() const
{
	return fMessage != nullptr ? fMessage->what : 0;
}

status_t BControl::Invoke(BMessage* message)
{
	BMessage* source = message != nullptr ? message : fMessage.get();
	if (source == nullptr)
		return B_BAD_VALUE;
	if (Window() == nullptr)
		return B_NO_INIT;
	// The fields go into a copy, so the stored message does not gather another "when" and
	// "be:value" with each invocation, and a caller's message stays as it was.
	BMessage copy(*source);
	copy.AddInt64("when", system_time());
	copy.AddInt32("be:value", Value());
	const BMessage* input = Window()->Internals().CurrentInput();
	if (fAsksForAction && input != nullptr)
		kit::MessageStamp::Stamp(copy, kit::MessageStamp::Era(*input));
	return Window()->PostMessage(&copy);
}

void BControl::AttachedToWindow()
{
	AdoptParentColors();
}

bool BControl::AcceptsFocus() const
{
	return IsEnabled();
}

void BControl::FontChanged()
{
	FitHeightToPreferred();
}

void BControl::BeginPress()
{
	fTracking = true;
	fPressed = true;
	Invalidate();
}

void BControl::TrackPress(BPoint where)
{
	if (!fTracking)
		return;
	// Leaving the view lifts the pressed look but not the tracking, so coming back presses it
	// again.
	const bool inside = Bounds().Contains(where);
	if (inside == fPressed)
		return;
	fPressed = inside;
	Invalidate();
}

bool BControl::EndPress(BPoint where)
{
	if (!fTracking)
		return false;
	fTracking = false;
	fPressed = false;
	Invalidate();
	// Judged by the release point and not by fPressed, so it also holds for a class that never
	// calls TrackPress.
	return Bounds().Contains(where);
}

bool BControl::IsPushKey(const char* bytes, int32 numBytes)
{
	return bytes != nullptr && numBytes == 1 && bytes[0] == B_SPACE;
}

float BControl::LabelBaseline() const
{
	return kit::look::CenteredBaseline(CurrentFont(), Bounds());
}

rgb_color BControl::LabelColor() const
{
	return IsEnabled() ? kit::look::Text() : kit::look::Disabled(kit::look::Text(), ViewColor());
}

bool BControl::ShowsFocus() const
{
	// Focus in an inactive window is not shown.
	return IsFocus() && Window() != nullptr && Window()->IsActive();
}

void BControl::DrawFocusLine(float left, float right, float baseline)
{
	kit::Painter* painter = CurrentPainter();
	if (painter == nullptr || !ShowsFocus())
		return;
	painter->SetColor(kit::look::Focus());
	painter->StrokeLine(BPoint(left, baseline + 2), BPoint(right, baseline + 2));
}
