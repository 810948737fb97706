/*
 * Draws a round button with its label and keeps at most one button on among the radio buttons of
 * one parent. A completed click and a push key take the same path: SetValue turns this button on
 * and its siblings off, then Invoke reports the choice.
 */
#include <RadioButton.h>

#include "Look.h"
#include "Painter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kCircleSize = 12;
constexpr float kLabelGap = 5;

}  // namespace

BRadioButton::BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	: BControl(frame, name, label, message, resizingMode, flags)
{
	FitHeightToPreferred();
}

BRadioButton::~BRadioButton() = default;

void BRadioButton::SetValue(int32 value)
{
	value = value != B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF;
	BControl::SetValue(value);
	// Turning a button off leaves its siblings alone, so a group can have none on.
	if (value == B_CONTROL_OFF || Parent() == nullptr)
		return;
	// Only direct children of the same parent form a group, so two independent groups need two
	// parents. The siblings are set through BControl, which bypasses this override.
	for (int32 i = 0; i < Parent()->CountChildren(); i++) {
		auto* sibling = dynamic_cast<BRadioButton*>(Parent()->ChildAt(i));
		if (sibling != nullptr && sibling != this && sibling->Value() != B_CONTROL_OFF)
			sibling->BControl::SetValue(B_CONTROL_OFF);
	}
}

void BRadioButton::MouseDown(BPoint)
{
	if (IsEnabled())
		BeginPress();
}

void BRadioButton::MouseUp(BPoint where)
{
	// EndPress comes first so that the press ends even if the button was disabled while held.
	if (!EndPress(where) || !IsEnabled())
		return;
	// The value changes before Invoke, so whoever is told of the choice finds the group already
	// settled.
	SetValue(B_CONTROL_ON);
	Invoke();
}

void BRadioButton::KeyDown(const char* bytes, int32 numBytes)
{
	if (IsEnabled() && IsPushKey(bytes, numBytes)) {
		SetValue(B_CONTROL_ON);
		Invoke();
		return;
	}
	BControl::KeyDown(bytes, numBytes);
}

void BRadioButton::GetPreferredSize(float* width, float* height)
{
	if (width != nullptr)
		*width = std::max(Frame().Width(), kCircleSize + kLabelGap + StringWidth(Label()));
	if (height != nullptr)
		*height = std::max(kCircleSize + 2, kit::look::LineHeight(CurrentFont()) + 1);
}

void BRadioButton::Draw(BRect)
{
	kit::Painter* painter = CurrentPainter();
	if (painter == nullptr)
		return;
	const rgb_color panel = ViewColor();
	const BRect bounds = Bounds();
	// Centres the circle on a whole row: a Height() of 17 means 18 rows, so the circle starts at
	// row (18 - 12) / 2 = 3 and ends at row 14.
	const float top = std::floor((bounds.Height() + 1 - kCircleSize) / 2);
	const BRect circle(0, top, kCircleSize - 1, top + kCircleSize - 1);
	painter->SetColor(kit::look::Tint(panel, kit::look::kLighten2));
	painter->FillEllipse(circle);
	painter->SetColor(kit::look::Tint(panel, kit::look::kDarken2));
	painter->StrokeEllipse(circle);
	const BRect inside = circle.InsetByCopy(1, 1);
	painter->SetColor(IsPressed() ? kit::look::Tint(panel, kit::look::kDarken1)
			: IsEnabled()         ? ui_color(B_DOCUMENT_BACKGROUND_COLOR)
								  : kit::look::Tint(panel, kit::look::kLighten1));
	painter->FillEllipse(inside);
	painter->SetColor(kit::look::Tint(panel, kit::look::kDarken4));
	painter->StrokeEllipse(inside);
	if (Value() == B_CONTROL_ON) {
		const rgb_color dot = make_color(27, 82, 140);
		painter->SetColor(IsEnabled() ? dot : kit::look::Disabled(dot, panel));
		// Three pixels off each side of the 12-pixel circle leave a dot 6 pixels across.
		painter->FillEllipse(circle.InsetByCopy(3, 3));
	}
	const float left = kCircleSize + kLabelGap;
	const float baseline = LabelBaseline();
	painter->SetColor(LabelColor());
	painter->DrawString(CurrentFont(), Label(), BPoint(left, baseline));
	DrawFocusLine(left, left + StringWidth(Label()) - 1, baseline);
}
