/*
 * Draws a label left of fDivider and, from there on, a box with the menu's current label and an
 * arrow, and has the window open the menu on a press or a key. The field and its menu point at
 * each other: the constructor sets the menu's link and the destructor clears it. Changes in the
 * menu arrive through MenuChanged(), while divider, font and shown label changes go through
 * Relayout(), so that a BBox using the field as its label can lay it out again.
 */
#include <MenuField.h>

#include "Look.h"
#include "Painter.h"
#include "MenuTracker.h"
#include "WindowCore.h"

#include <Box.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Window.h>

#include <algorithm>
#include <cmath>

namespace {

// Room in the menu box: before the label, and after it for the arrow.
constexpr float kBoxTextInset = 5;
constexpr float kArrowArea = 17;
constexpr float kVerticalPadding = 5;
// Room between a label and the menu box when the divider is left where the label puts it.
constexpr float kLabelGap = 5;

}  // namespace

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
	uint32 resizingMode, uint32 flags)
	: BView(frame, name, resizingMode, flags),
	  fLabel(label != nullptr ? label : ""),
	  fMenu(menu)
{
	if (fMenu != nullptr)
		fMenu->fField = this;
	// A label 41.3 wide puts the divider at 42 + 5 = 47; without a label fDivider keeps its
	// initial value.
	if (!fLabel.empty())
		fDivider = std::ceil(StringWidth(fLabel.c_str())) + kLabelGap;
	FitHeightToPreferred();
}

BMenuField::~BMenuField()
{
	// An open MenuTracker reaches its menu through this field, so the window is told while fMenu
	// is still in place.
	if (Window() != nullptr)
		Window()->Internals().ForgetSubtree(this);
	// fMenu is destroyed after this body; with the link cleared, the menu cannot call back into a
	// field that is going away.
	if (fMenu != nullptr)
		fMenu->fField = nullptr;
}

void BMenuField::SetLabel(const char* label)
{
	std::string text = label != nullptr ? label : "";
	if (text == fLabel)
		return;
	fLabel = std::move(text);
	// The divider stays where it is, so the box does not move and drawing again is enough.
	Invalidate();
}

void BMenuField::SetDivider(float position)
{
	position = std::max(0.0f, position);
	if (position == fDivider)
		return;
	fDivider = position;
	Relayout();
}

void BMenuField::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	if (!enabled && Window() != nullptr) {
		kit::MenuTracker* tracker = Window()->Internals().OpenMenuTracker();
		if (tracker != nullptr)
			Window()->Internals().CloseMenu();
	}
	Invalidate();
}

const char* BMenuField::MenuLabel() const
{
	if (fMenu == nullptr)
		return "";
	// Without a marked item the title stands in, even when the label should come from the mark.
	if (fMenu->IsLabelFromMarked()) {
		if (const BMenuItem* marked = fMenu->FindMarked())
			return marked->Label();
	}
	return fMenu->Title();
}

BRect BMenuField::MenuBox() const
{
	const BRect bounds = Bounds();
	// With a divider at 50 and a label 40 wide, the box runs from 50 to 50 + 40 + 5 + 17 = 112, or
	// to the right edge of the bounds if that comes first.
	const float width = std::ceil(StringWidth(MenuLabel())) + kBoxTextInset + kArrowArea;
	return BRect(std::min(fDivider, bounds.right), bounds.top,
		std::min(bounds.right, fDivider + width), bounds.bottom);
}

void BMenuField::MenuChanged(bool structural, bool labelMayChange)
{
	// Only the label depends on the items: a menu refilled item by item is measured and drawn
	// again once its label changes, not for every item, and the label is not even looked at
	// for the items that cannot change it.
	if (labelMayChange || !fShownMenuLabel) {
		const char* label = MenuLabel();
		if (!fShownMenuLabel || *fShownMenuLabel != label) {
			fShownMenuLabel = label;
			Relayout();
		}
	}
	// Told even when the label stayed the same, because the rows of an open menu may differ all
	// the same.
	if (Window() != nullptr)
		Window()->Internals().MenuChanged(fMenu.get(), structural);
}

void BMenuField::Relayout()
{
	auto* box = dynamic_cast<BBox*>(Parent());
	// The field may also be an ordinary child of a box, which then has nothing to lay out.
	if (box != nullptr && box->LabelView() == this)
		box->LayoutLabelView();
	Invalidate();
}

void BMenuField::FontChanged()
{
	FitHeightToPreferred();
	Relayout();
}

void BMenuField::AttachedToWindow()
{
	AdoptParentColors();
}

bool BMenuField::AcceptsFocus() const
{
	return fEnabled;
}

void BMenuField::MouseDown(BPoint where)
{
	// A press on the label, left of the divider, does not open the menu.
	if (!fEnabled || fMenu == nullptr || Window() == nullptr || where.x < fDivider)
		return;
	Window()->Internals().OpenMenu(this, false);
}

void BMenuField::KeyDown(const char* bytes, int32 numBytes)
{
	if (fEnabled && fMenu != nullptr && Window() != nullptr && numBytes == 1
		&& (bytes[0] == B_SPACE || bytes[0] == B_DOWN_ARROW || bytes[0] == B_ENTER)) {
		// `true` marks an opening by key: the tracker then starts on a row and waits for no button
		// release.
		Window()->Internals().OpenMenu(this, true);
		return;
	}
	BView::KeyDown(bytes, numBytes);
}

void BMenuField::GetPreferredSize(float* width, float* height)
{
	if (width != nullptr)
		*width = std::ceil(fDivider + StringWidth(MenuLabel()) + kBoxTextInset + kArrowArea);
	// A view's height is one less than its rows of pixels: a line height of 15 gives 15 + 5 - 1 =
	// 19, which covers 20 rows.
	if (height != nullptr)
		*height = kit::look::LineHeight(CurrentFont()) + kVerticalPadding - 1;
}

void BMenuField::Draw(BRect)
{
	kit::Painter* painter = CurrentPainter();
	if (painter == nullptr)
		return;
	const rgb_color panel = ViewColor();
	const BRect bounds = Bounds();
	const rgb_color text = fEnabled ? kit::look::Text()
									: kit::look::Disabled(kit::look::Text(), panel);
	const float baseline = kit::look::CenteredBaseline(CurrentFont(), bounds);

	if (fDivider > 0 && !fLabel.empty()) {
		// Cuts a long label off just before the box.
		painter->PushClip(BRect(0, 0, fDivider - 1, bounds.bottom));
		painter->SetColor(text);
		painter->DrawString(CurrentFont(), fLabel, BPoint(0, baseline));
		painter->PopClip();
	}

	BRect box = MenuBox();
	if (!box.IsValid() || box.Width() < 6)
		return;
	// The window's open tracker may belong to another field, so its field is compared too.
	const bool open = Window() != nullptr && Window()->Internals().OpenMenuTracker() != nullptr
		&& Window()->Internals().OpenMenuTracker()->Field() == this;
	painter->SetColor(kit::look::Tint(panel, fEnabled ? kit::look::kDarken3 : kit::look::kDarken1));
	painter->StrokeRect(box);
	box.InsetBy(1, 1);
	painter->SetColor(open ? kit::look::Tint(panel, kit::look::kDarken1)
						   : kit::look::Tint(panel, kit::look::kLighten1));
	painter->FillRect(box);
	kit::look::Bevel(*painter, box, panel, !open);

	painter->PushClip(box.InsetByCopy(1, 1));
	// The box has been inset by 1, so taking 1 off keeps the text inset measured from the outer
	// edge: a box from 50 is now at 51, and the text starts at 55.
	const float textLeft = box.left + kBoxTextInset - 1;
	painter->SetColor(text);
	painter->DrawString(CurrentFont(), MenuLabel(), BPoint(textLeft, baseline));
	painter->PopClip();

	// Half the arrow area rounds down to 8, so with the inset box ending at 111 the arrow is
	// centred on 104 and spans 101 to 107.
	const float arrowCenter = box.right - std::floor(kArrowArea / 2) + 1;
	const float arrowTop = std::floor(bounds.Height() / 2) - 1;
	painter->SetColor(text);
	painter->FillTriangle(BPoint(arrowCenter - 3, arrowTop), BPoint(arrowCenter + 3, arrowTop),
		BPoint(arrowCenter, arrowTop + 3));

	if (IsFocus() && Window() != nullptr && Window()->IsActive()) {
		const float width = StringWidth(MenuLabel());
		painter->SetColor(kit::look::Focus());
		// The focus underline follows the label but stops before the arrow area.
		painter->StrokeLine(BPoint(textLeft, baseline + 2),
			BPoint(std::min(textLeft + width - 1, box.right - kArrowArea), baseline + 2));
	}
}
