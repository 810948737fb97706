/*
 * Shows one line of text from the left edge, centred vertically in the bounds. SetText stores the
 * string and asks for a redraw, in which Draw reads it.
 */
#include <StringView.h>

#include "Look.h"
#include "Painter.h"

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
	uint32 flags)
	: BView(frame, name, resizingMode, flags),
	  fText(text != nullptr ? text : "")
{
}

BStringView::~BStringView() = default;

void BStringView::SetText(const char* text)
{
	// Null counts as empty text.
	std::string value = text != nullptr ? text : "";
	if (value == fText)
		return;
	fText = std::move(value);
	Invalidate();
}

void BStringView::AttachedToWindow()
{
	AdoptParentColors();
}

void BStringView::GetPreferredSize(float* width, float* height)
{
	// Either pointer may be null when the caller wants only the other measure.
	if (width != nullptr)
		*width = StringWidth(fText.c_str());
	if (height != nullptr)
		*height = kit::look::LineHeight(CurrentFont());
}

void BStringView::Draw(BRect)
{
	kit::Painter* painter = CurrentPainter();
	if (painter == nullptr)
		return;
	painter->SetColor(HighColor());
	painter->DrawString(CurrentFont(), fText, BPoint(0, kit::look::CenteredBaseline(CurrentFont(), Bounds())));
}
