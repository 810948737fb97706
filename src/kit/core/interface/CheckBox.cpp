/*
 * Draws a box with a label beside it and flips the control's value on a click or Space. A click
 * counts when BControl's press tracking, begun in MouseDown, ends inside the view while the
 * control is enabled. Both ways in set the value before they invoke.
 */
#include <CheckBox.h>

#include "Look.h"
#include "Painter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBoxSize = 12;
constexpr float kLabelGap = 5;

}  // namespace

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	: BControl(frame, name, label, message, resizingMode, flags)
{
	FitHeightToPreferred();
}

BCheckBox::~BCheckBox() = default;

void BCheckBox::MouseDown(BPoint)
{
	if (IsEnabled())
		BeginPress();
}

void BCheckBox::MouseUp(BPoint where)
{
	if (!EndPress(where) || !IsEnabled())
		return;
	// Invoke copies Value() into the message, so the flip must come first for the receiver to see
	// the new state. A value other than B_CONTROL_ON turns on.
	SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
	Invoke();
}

void BCheckBox::KeyDown(const char* bytes, int32 numBytes)
{
	if (IsEnabled() && IsPushKey(bytes, numBytes)) {
		SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
		Invoke();
		return;
	}
	BControl::KeyDown(bytes, numBytes);
}

void BCheckBox::GetPreferredSize(float* width, float* height)
{
	if (width != nullptr)
		*width = std::max(Frame().Width(), kBoxSize + kLabelGap + StringWidth(Label()));
	if (height != nullptr)
		*height = std::max(kBoxSize + 2, kit::look::LineHeight(CurrentFont()) + 1);
}

void BCheckBox::Draw(BRect)
{
	kit::Painter* painter = CurrentPainter();
	if (painter == nullptr)
		return;
	const rgb_color panel = ViewColor();
	const BRect bounds = Bounds();
	// Centres the box on a whole pixel: a height of 16 covers 17 rows, (17 - 12) / 2 = 2.5, so the
	// box takes rows 2 to 13.
	const float top = std::floor((bounds.Height() + 1 - kBoxSize) / 2);
	const BRect box(0, top, kBoxSize - 1, top + kBoxSize - 1);
	kit::look::SunkenFrame(*painter, box, panel);
	const BRect inside = box.InsetByCopy(2, 2);
	painter->SetColor(IsPressed() ? kit::look::Tint(panel, kit::look::kDarken1)
			: IsEnabled()         ? ui_color(B_DOCUMENT_BACKGROUND_COLOR)
								  : kit::look::Tint(panel, kit::look::kLighten1));
	painter->FillRect(inside);
	if (Value() == B_CONTROL_ON) {
		const rgb_color mark = make_color(27, 82, 140);
		painter->SetColor(IsEnabled() ? mark : kit::look::Disabled(mark, panel));
		cairo_t* cairo = painter->Context();
		// The save and restore keep the tick's line width from leaking into later drawing.
		cairo_save(cairo);
		cairo_set_line_width(cairo, 2);
		cairo_move_to(cairo, inside.left + 1, inside.top + inside.Height() / 2 + 1);
		cairo_line_to(cairo, inside.left + inside.Width() / 2, inside.bottom);
		cairo_line_to(cairo, inside.right + 1, inside.top);
		cairo_stroke(cairo);
		cairo_restore(cairo);
	}
	const float left = kBoxSize + kLabelGap;
	const float baseline = LabelBaseline();
	painter->SetColor(LabelColor());
	painter->DrawString(CurrentFont(), Label(), BPoint(left, baseline));
	DrawFocusLine(left, left + StringWidth(Label()) - 1, baseline);
}
