/*
 * Shows one line of text in its parent's colours and widens itself whenever the text or font needs
 * more room; it never narrows by itself.
 */
#include <StringView.h>

#include "Look.h"
#include "Painter.h"

#include <cmath>

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
	uint32 flags)
	: BView(frame, name, resizingMode, flags),
	  fText(text != nullptr ? text : "")
{
	FitWidth();
}

BStringView::~BStringView() = default;

void BStringView::SetText(const char* text)
{
	std::string value = text != nullptr ? text : "";
	// Setting the same text again costs no measuring and no redraw.
	if (value == fText)
		return;
	fText = std::move(value);
	FitWidth();
	Invalidate();
}

void BStringView::FontChanged()
{
	FitWidth();
}

void BStringView::FitWidth()
{
	// Width() is one less than the number of pixel columns: text 40.2 pixels wide needs 41
	// columns, hence a width of 40.
	const float needed = std::ceil(StringWidth(fText.c_str())) - 1;
	if (needed > Frame().Width())
		ResizeTo(needed, Frame().Height());
}

void BStringView::AttachedToWindow()
{
	AdoptParentColors();
}

void BStringView::GetPreferredSize(float* width, float* height)
{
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
	painter->DrawString(CurrentFont(), fText,
		BPoint(0, kit::look::CenteredBaseline(CurrentFont(), Bounds())));
}
