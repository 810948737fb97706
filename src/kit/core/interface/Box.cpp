/*
 * Draws a border whose top edge runs through the middle of a label, which is either text or a
 * child view, never both. Both SetLabel overloads drop the previous label first, the view one by
 * calling the text one. BorderTop derives the edge's height from the current label, and Draw
 * paints the border before a text label so that the label can cut a gap in it.
 */
#include <Box.h>

#include "Look.h"
#include "Painter.h"

#include <algorithm>
#include <cmath>

namespace {

// Where a label (text or view) starts in the top edge, and the gap kept around a text label.
constexpr float kLabelLeft = 10;
constexpr float kLabelGap = 2;

}  // namespace

BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border)
	: BView(frame, name, resizingMode, flags),
	  fBorder(border)
{
	SetFont(be_bold_font);
}

BBox::~BBox() = default;

void BBox::SetBorder(border_style border)
{
	if (border == fBorder)
		return;
	fBorder = border;
	Invalidate();
}

void BBox::SetLabel(const char* label)
{
	if (fLabelView != nullptr) {
		BView* old = fLabelView;
		// The box owns its label view; the pointer is cleared before removal so that nothing
		// reached from there finds a view about to be deleted.
		fLabelView = nullptr;
		RemoveChild(old);
		delete old;
	}
	fLabel = label != nullptr ? label : "";
	Invalidate();
}

status_t BBox::SetLabel(BView* labelView)
{
	if (labelView == fLabelView)
		return B_OK;
	// Checked before the old label goes, so a refused view leaves the box as it was.
	if (labelView != nullptr && (labelView->Parent() != nullptr || labelView->Window() != nullptr))
		return B_BAD_VALUE;
	// The cast picks the text overload, which removes and deletes any old view and empties the
	// text.
	SetLabel(static_cast<const char*>(nullptr));
	if (labelView == nullptr)
		return B_OK;
	fLabelView = labelView;
	AddChild(labelView);
	LayoutLabelView();
	return B_OK;
}

const char* BBox::Label() const
{
	return fLabel.c_str();
}

void BBox::AttachedToWindow()
{
	AdoptParentColors();
}

void BBox::LayoutLabelView()
{
	if (fLabelView == nullptr)
		return;
	float width = 0;
	float height = 0;
	fLabelView->GetPreferredSize(&width, &height);
	// With bounds 200 wide, the view gets at most 180.
	width = std::min(width, std::max(0.0f, Bounds().Width() - 2 * kLabelLeft));
	fLabelView->MoveTo(BPoint(kLabelLeft, 0));
	fLabelView->ResizeTo(width, height);
	Invalidate();
}

float BBox::BorderTop() const
{
	if (fLabelView != nullptr)
		return std::floor((fLabelView->Frame().Height() + 1) / 2);
	if (!fLabel.empty())
		return std::floor(kit::look::LineHeight(CurrentFont()) / 2);
	return 0;
}

void BBox::Draw(BRect)
{
	kit::Painter* painter = CurrentPainter();
	if (painter == nullptr)
		return;
	const rgb_color panel = ViewColor();
	const BRect bounds = Bounds();
	const BRect frame(bounds.left, BorderTop(), bounds.right, bounds.bottom);
	switch (fBorder) {
		case B_FANCY_BORDER:
			// The dark rectangle stops one pixel short at the right and bottom, leaving room for
			// the light lines that make the border look grooved.
			painter->SetColor(kit::look::Tint(panel, kit::look::kDarken2));
			painter->StrokeRect(BRect(frame.left, frame.top, frame.right - 1, frame.bottom - 1));
			painter->SetColor(kit::look::Tint(panel, kit::look::kLighten2));
			painter->StrokeLine(BPoint(frame.left + 1, frame.top + 1),
				BPoint(frame.right - 2, frame.top + 1));
			painter->StrokeLine(BPoint(frame.left + 1, frame.top + 1),
				BPoint(frame.left + 1, frame.bottom - 2));
			painter->StrokeLine(frame.RightTop(), frame.RightBottom());
			painter->StrokeLine(frame.LeftBottom(), frame.RightBottom());
			break;
		case B_PLAIN_BORDER:
			painter->SetColor(kit::look::Tint(panel, kit::look::kDarken2));
			painter->StrokeRect(frame);
			break;
		case B_NO_BORDER:
			break;
	}
	if (fLabelView == nullptr && !fLabel.empty()) {
		const float width = StringWidth(fLabel.c_str());
		const float height = kit::look::LineHeight(CurrentFont());
		painter->SetColor(panel);
		// Erases the border behind the text. A label 50 wide clears columns 8 to 61, both
		// included: the text and 2 pixels on either side.
		painter->FillRect(BRect(kLabelLeft - kLabelGap, 0, kLabelLeft + width + kLabelGap - 1,
			height - 1));
		painter->SetColor(kit::look::Text());
		painter->DrawString(CurrentFont(), fLabel,
			BPoint(kLabelLeft,
				kit::look::CenteredBaseline(CurrentFont(), BRect(0, 0, 0, height - 1))));
	}
}
