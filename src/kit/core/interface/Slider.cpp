/*
 * Holds a whole-number value inside a range together with a fractional position, and draws a bar
 * and thumb from that position. SetValue derives the position from the value, while SetPosition
 * keeps the position as given and rounds the value from it. Mouse and keyboard both go through
 * StepTo, which posts the modification message when the value changes; Invoke follows on release
 * of the mouse or after a key that moved the value. Drawing and hit testing share the same track
 * geometry, so the thumb lands where the pointer is.
 */
#include <Slider.h>

#include "Look.h"
#include "Painter.h"

#include <Window.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kThumbWidth = 11;
constexpr float kThumbHeight = 16;
constexpr float kBarHeight = 6;
constexpr float kLabelGap = 2;

}  // namespace

BSlider::BSlider(BRect frame, const char* name, const char* label, BMessage* message,
	int32 minValue, int32 maxValue, thumb_style thumbType, uint32 resizingMode, uint32 flags)
	: BControl(frame, name, label, message, resizingMode, flags),
	  fMin(std::min(minValue, maxValue)),
	  fMax(std::max(minValue, maxValue)),
	  fStyle(thumbType)
{
	// The value has to lie in the range from the start, as KeyDown measures the distances to both
	// limits. The limits were sorted above because std::clamp needs them in order.
	SetValueNoUpdate(fMin);
	FitHeightToPreferred();
}

BSlider::~BSlider() = default;

void BSlider::SetModificationMessage(BMessage* message)
{
	// The slider owns the message from here on, and the one it held before is deleted; null turns
	// the reports off.
	fModificationMessage.reset(message);
}

void BSlider::SetValue(int32 value)
{
	value = std::clamp(value, fMin, fMax);
	const float position = fMax > fMin ? static_cast<float>(value - fMin) / (fMax - fMin) : 0;
	// The value alone is not enough to compare: in a range of 0 to 10, SetPosition(0.26) leaves
	// value 3 at position 0.26, and SetValue(3) must still move the thumb to 0.3.
	if (value == Value() && position == fPosition)
		return;
	SetValueNoUpdate(value);
	fPosition = position;
	Invalidate();
}

void BSlider::SetPosition(float position)
{
	// A NaN would survive the rounding and the clamp, and its conversion to an integer is
	// undefined.
	if (std::isnan(position))
		position = 0;
	// The value rounds to the nearest step of the range and stays inside it.
	const double raw = fMin + static_cast<double>(position) * (static_cast<double>(fMax) - fMin);
	const auto value = static_cast<int32>(std::clamp(std::round(raw), double(fMin), double(fMax)));
	if (position == fPosition && value == Value())
		return;
	fPosition = position;
	SetValueNoUpdate(value);
	Invalidate();
}

void BSlider::GetLimits(int32* minimum, int32* maximum) const
{
	if (minimum != nullptr)
		*minimum = fMin;
	if (maximum != nullptr)
		*maximum = fMax;
}

void BSlider::UseFillColor(bool useFill, const rgb_color* color)
{
	fUseFill = useFill;
	if (color != nullptr)
		fFillColor = *color;
	Invalidate();
}

bool BSlider::FillColor(rgb_color* color) const
{
	// The caller's colour is left untouched while the fill is off, so the result must be checked
	// before it is used.
	if (color != nullptr && fUseFill)
		*color = fFillColor;
	return fUseFill;
}

void BSlider::SetKeyIncrementValue(int32 increment)
{
	// An increment of 0 would make the arrow keys do nothing, and a negative one would reverse
	// them.
	fKeyIncrement = std::max(1, increment);
}

float BSlider::TrackLeft() const
{
	// Half the thumb, floor(5.5) = 5 pixels, is kept free at each end, so a thumb centred on the
	// end of the track still lies inside the bounds.
	return std::floor(kThumbWidth / 2);
}

float BSlider::TrackRight() const
{
	// On a slider narrower than its thumb the track shrinks to a point instead of running
	// backwards.
	return std::max(TrackLeft(), Bounds().right - std::floor(kThumbWidth / 2));
}

float BSlider::BarTop() const
{
	// The thumb is taller than the bar and extends (16 - 6) / 2 = 5 pixels above it, so the bar
	// starts that far down, below the label if there is one.
	float top = (kThumbHeight - kBarHeight) / 2;
	if (Label()[0] != '\0')
		top += kit::look::LineHeight(CurrentFont()) + kLabelGap;
	return top;
}

float BSlider::TrackPosition(int32 value) const
{
	if (fMax <= fMin)
		return TrackLeft();
	const double fraction = (std::clamp(value, fMin, fMax) - static_cast<double>(fMin))
		/ (static_cast<double>(fMax) - fMin);
	return static_cast<float>(TrackLeft() + fraction * (TrackRight() - TrackLeft()));
}

int32 BSlider::ValueAt(float x) const
{
	const float span = TrackRight() - TrackLeft();
	if (span <= 0)
		return fMin;
	// A pointer beyond the track counts as its nearer end. With a track from 5 to 105 and a range
	// of 0 to 10, x = 30 gives 0.25, then 2.5, which lround takes to 3.
	const double fraction = std::clamp((x - TrackLeft()) / span, 0.0f, 1.0f);
	return static_cast<int32>(std::lround(fMin + fraction * (static_cast<double>(fMax) - fMin)));
}

void BSlider::ReportModification()
{
	if (fModificationMessage == nullptr || Window() == nullptr)
		return;
	// The value is added to a copy, or the stored message would gather one more "be:value" with
	// each report.
	BMessage copy(*fModificationMessage);
	copy.AddInt32("be:value", Value());
	Window()->PostMessage(&copy);
}

void BSlider::StepTo(int32 value)
{
	value = std::clamp(value, fMin, fMax);
	// Compared before SetValue, after which the two would be equal. Reports come from here alone,
	// so a value set by the program through SetValue is not reported.
	const bool changed = value != Value();
	SetValue(value);
	if (changed)
		ReportModification();
}

void BSlider::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	MakeFocus(true);
	// MouseMoved and MouseUp act only while this is set, so a press on a disabled slider starts no
	// drag.
	fTracking = true;
	StepTo(ValueAt(where.x));
}

void BSlider::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (fTracking)
		StepTo(ValueAt(where.x));
}

void BSlider::MouseUp(BPoint where)
{
	if (!fTracking)
		return;
	// The release point is applied before Invoke, so the invocation sees the final value; it
	// happens even when the drag ended where it began.
	StepTo(ValueAt(where.x));
	fTracking = false;
	Invoke();
}

void BSlider::KeyDown(const char* bytes, int32 numBytes)
{
	if (!IsEnabled() || bytes == nullptr || numBytes != 1) {
		BControl::KeyDown(bytes, numBytes);
		return;
	}
	// A page is a tenth of the range but never less than an arrow step: 0 to 255 gives 25, while 0
	// to 5 gives 0 and falls back to the increment.
	const int32 page = std::max<int32>(fKeyIncrement, (fMax - fMin) / 10);
	int32 target = Value();
	switch (static_cast<uint8>(bytes[0])) {
		case B_LEFT_ARROW:
		case B_DOWN_ARROW:
			// The step is cut to the distance left before it is applied, so the sum neither leaves
			// the range nor overflows: at 98 of 100 an increment of 5 moves by 2.
			target = Value() - std::min(fKeyIncrement, Value() - fMin);
			break;
		case B_RIGHT_ARROW:
		case B_UP_ARROW:
			target = Value() + std::min(fKeyIncrement, fMax - Value());
			break;
		case B_PAGE_DOWN:
			target = Value() - std::min(page, Value() - fMin);
			break;
		case B_PAGE_UP:
			target = Value() + std::min(page, fMax - Value());
			break;
		case B_HOME:
			target = fMin;
			break;
		case B_END:
			target = fMax;
			break;
		default:
			BControl::KeyDown(bytes, numBytes);
			return;
	}
	// A key pressed at the end of the range is used up without a report or an invocation.
	if (target == Value())
		return;
	StepTo(target);
	Invoke();
}

void BSlider::GetPreferredSize(float* width, float* height)
{
	if (width != nullptr)
		*width = Frame().Width();
	if (height != nullptr) {
		// The extra height leaves room below the thumb for the focus line: without a label the
		// thumb takes rows 0 to 15 and the line row 16.
		float h = kThumbHeight + 1;
		if (Label()[0] != '\0')
			h += kit::look::LineHeight(CurrentFont()) + kLabelGap;
		*height = h;
	}
}

void BSlider::Draw(BRect)
{
	kit::Painter* painter = CurrentPainter();
	if (painter == nullptr)
		return;
	const rgb_color panel = ViewColor();
	const bool enabled = IsEnabled();
	const BRect bounds = Bounds();

	if (Label()[0] != '\0') {
		painter->SetColor(LabelColor());
		const float height = kit::look::LineHeight(CurrentFont());
		painter->DrawString(CurrentFont(), Label(),
			BPoint(0, kit::look::CenteredBaseline(CurrentFont(), BRect(0, 0, 0, height - 1))));
	}

	const float barTop = BarTop();
	const BRect bar(0, barTop, bounds.right, barTop + kBarHeight - 1);
	const float span = TrackRight() - TrackLeft();
	// The thumb follows the position even outside 0..1, clipped to the track.
	const float fraction = std::clamp(fPosition, 0.0f, 1.0f);
	// Rounded to a whole pixel so that the edges of the thumb stay sharp.
	const float center = std::round(TrackLeft() + fraction * span);

	kit::look::SunkenFrame(*painter, bar, panel);
	const BRect inside = bar.InsetByCopy(2, 2);
	const rgb_color empty = kit::look::Tint(panel, kit::look::kDarken1);
	painter->SetColor(empty);
	painter->FillRect(inside);
	if (fUseFill) {
		painter->SetColor(enabled ? fFillColor : kit::look::Disabled(fFillColor, panel));
		// The fill stops under the middle of the thumb, and at the inner edge of the bar when the
		// thumb stands further right.
		painter->FillRect(BRect(inside.left, inside.top, std::min(center, inside.right),
			inside.bottom));
	}

	const float thumbTop = barTop - (kThumbHeight - kBarHeight) / 2;
	if (fStyle == B_BLOCK_THUMB) {
		const float left = center - std::floor(kThumbWidth / 2);
		BRect thumb(left, thumbTop, left + kThumbWidth - 1, thumbTop + kThumbHeight - 1);
		painter->SetColor(kit::look::Tint(panel,
			enabled ? kit::look::kDarken4 : kit::look::kDarken2));
		painter->StrokeRect(thumb);
		thumb.InsetBy(1, 1);
		painter->SetColor(panel);
		painter->FillRect(thumb);
		kit::look::Bevel(*painter, thumb, panel, true);
		painter->SetColor(kit::look::Tint(panel, kit::look::kDarken2));
		painter->StrokeLine(BPoint(center, thumb.top + 3), BPoint(center, thumb.bottom - 3));
	} else {
		const float bottom = thumbTop + kThumbHeight - 1;
		const float half = std::floor(kThumbWidth / 2);
		painter->SetColor(kit::look::Tint(panel, kit::look::kLighten1));
		painter->FillTriangle(BPoint(center, bar.bottom - 1), BPoint(center - half, bottom),
			BPoint(center + half, bottom));
		painter->SetColor(kit::look::Tint(panel,
			enabled ? kit::look::kDarken4 : kit::look::kDarken2));
		painter->StrokeLine(BPoint(center - half, bottom), BPoint(center + half, bottom));
	}
	if (ShowsFocus()) {
		painter->SetColor(kit::look::Focus());
		const float left = center - std::floor(kThumbWidth / 2);
		const float bottom = thumbTop + kThumbHeight;
		painter->StrokeLine(BPoint(left, bottom), BPoint(left + kThumbWidth - 1, bottom));
	}
}
