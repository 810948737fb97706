/*
 * Keeps the tree of views and the state of each one. A parent owns its children, and the window
 * pointer is handed down the tree when it is attached and cleared again when it is detached.
 * Changes to place, size, colour or visibility end in Invalidate, which turns the rectangle into
 * window coordinates and passes it to the window's core. The core later paints the tree and lends
 * each view a painter for the length of its Draw.
 */
#include <View.h>

#include "Painter.h"
#include "WindowCore.h"

#include <Window.h>

#include <algorithm>
#include <atomic>

namespace {

// Serials start at 1, so 0 can mean "no view". They follow the order of creation, which the window
// core uses for Tab order. Only uniqueness matters between threads, hence the relaxed increment.
std::atomic<uint64> sNextSerial{1};

}  // namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	: BHandler(name),
	  fFrame(frame),
	  fResizingMode(resizingMode),
	  fFlags(flags),
	  fSerial(sNextSerial.fetch_add(1, std::memory_order_relaxed))
{
}

BView::~BView()
{
	// This must come before the links are cut: the core finds what to forget by walking up from
	// its remembered views to this one.
	if (fWindow != nullptr)
		fWindow->Internals().ForgetSubtree(this);
	// Children go first, each told that it no longer has a parent to detach from.
	while (!fChildren.empty()) {
		std::unique_ptr<BView> child = std::move(fChildren.back());
		fChildren.pop_back();
		child->fParent = nullptr;
	}
	if (fParent != nullptr) {
		auto& siblings = fParent->fChildren;
		auto found = std::find_if(siblings.begin(), siblings.end(),
			[this](const std::unique_ptr<BView>& c) { return c.get() == this; });
		if (found != siblings.end()) {
			// The parent's pointer gives up this object first. Erasing it while it still owned the
			// view would delete the view a second time.
			found->release();
			siblings.erase(found);
		}
	}
}

void BView::AddChild(BView* child, BView* sibling)
{
	// A refused child stays with the caller. One that already has a parent must be removed from it
	// first, or two parents would own it.
	if (child == nullptr || child == this || child->fParent != nullptr || child->fWindow != nullptr)
		return;
	auto position = std::find_if(fChildren.begin(), fChildren.end(),
		[sibling](const std::unique_ptr<BView>& c) { return c.get() == sibling; });
	// The child goes in front of the sibling, and so beneath it when painted. A sibling that is
	// not found here gives the end of the list, which appends. From here on this view owns the
	// child.
	fChildren.emplace(sibling == nullptr ? fChildren.end() : position, child);
	child->fParent = this;
	if (fWindow != nullptr) {
		child->AttachTree(fWindow);
		child->Invalidate();
	}
}

bool BView::RemoveChild(BView* child)
{
	if (child == nullptr || child->fParent != this)
		return false;
	if (fWindow != nullptr) {
		// Done while the child still has its window and parent, both of which are needed to work
		// out the area to repaint.
		child->Invalidate();
		child->DetachTree();
	}
	auto found = std::find_if(fChildren.begin(), fChildren.end(),
		[child](const std::unique_ptr<BView>& c) { return c.get() == child; });
	// Ownership goes back to the caller, who has to delete the child or add it elsewhere.
	found->release();
	fChildren.erase(found);
	child->fParent = nullptr;
	return true;
}

bool BView::RemoveSelf()
{
	if (fParent == nullptr)
		return false;
	return fParent->RemoveChild(this);
}

int32 BView::CountChildren() const
{
	return static_cast<int32>(fChildren.size());
}

BView* BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= CountChildren())
		return nullptr;
	return fChildren[index].get();
}

void BView::AttachTree(BWindow* window)
{
	// The window is set before the hook runs, so AttachedToWindow can already use it. Parents are
	// told before their children.
	fWindow = window;
	AttachedToWindow();
	for (auto& child : fChildren)
		child->AttachTree(window);
}

void BView::DetachTree()
{
	// The reverse of attaching: children are told first, and each hook still finds its window set.
	for (auto& child : fChildren)
		child->DetachTree();
	DetachedFromWindow();
	if (fWindow != nullptr)
		fWindow->Internals().ForgetSubtree(this);
	fWindow = nullptr;
}

void BView::AttachedToWindow()
{
}
void BView::DetachedFromWindow()
{
}
void BView::Draw(BRect)
{
}
void BView::MouseDown(BPoint)
{
}
void BView::MouseUp(BPoint)
{
}
void BView::MouseMoved(BPoint, uint32, const BMessage*)
{
}
void BView::KeyDown(const char*, int32)
{
}
void BView::Pulse()
{
}

void BView::MakeFocus(bool focus)
{
	if (fWindow == nullptr)
		return;
	kit::WindowCore& core = fWindow->Internals();
	// Giving up the focus only counts for the view that has it; otherwise one view could take it
	// away from another.
	if (focus)
		core.SetFocus(this);
	else if (core.Focus() == this)
		core.SetFocus(nullptr);
}

bool BView::AcceptsFocus() const
{
	return true;
}

void BView::FocusChanged(bool)
{
	Invalidate();
}

void BView::GetPreferredSize(float* width, float* height)
{
	if (width != nullptr)
		*width = fFrame.Width();
	if (height != nullptr)
		*height = fFrame.Height();
}

bool BView::IsFocus() const
{
	return fWindow != nullptr && fWindow->Internals().Focus() == this;
}

BRect BView::Frame() const
{
	return fFrame;
}

BRect BView::Bounds() const
{
	return BRect(0, 0, fFrame.Width(), fFrame.Height());
}

void BView::MoveBy(float dx, float dy)
{
	if (dx == 0 && dy == 0)
		return;
	// Invalidated twice, for the area the view leaves and for the one it comes to cover.
	Invalidate();
	fFrame.OffsetBy(dx, dy);
	Invalidate();
}

void BView::MoveTo(BPoint where)
{
	MoveBy(where.x - fFrame.left, where.y - fFrame.top);
}

void BView::ResizeBy(float dx, float dy)
{
	if (dx == 0 && dy == 0)
		return;
	Invalidate();
	fFrame.right += dx;
	fFrame.bottom += dy;
	Invalidate();
}

void BView::ResizeTo(float width, float height)
{
	ResizeBy(width - fFrame.Width(), height - fFrame.Height());
}

BPoint BView::ConvertToParent(BPoint p) const
{
	return p + fFrame.LeftTop();
}

BPoint BView::ConvertFromParent(BPoint p) const
{
	return p - fFrame.LeftTop();
}

BPoint BView::ConvertToWindow(BPoint p) const
{
	// Adds up the corners on the way to the root. With a view at (10, 20) in a parent at (5, 5)
	// under a root at (0, 0), the point (1, 1) becomes (16, 26).
	for (const BView* view = this; view != nullptr; view = view->fParent)
		p = view->ConvertToParent(p);
	return p;
}

BRect BView::ConvertToWindow(BRect r) const
{
	return BRect(ConvertToWindow(r.LeftTop()), ConvertToWindow(r.RightBottom()));
}

BPoint BView::ConvertFromWindow(BPoint p) const
{
	// The way up consists of shifts alone, so subtracting where this view's origin lands undoes
	// it.
	return p - ConvertToWindow(BPoint(0, 0));
}

BPoint BView::ConvertToScreen(BPoint p) const
{
	p = ConvertToWindow(p);
	if (fWindow != nullptr)
		p += fWindow->Frame().LeftTop();
	return p;
}

BPoint BView::ConvertFromScreen(BPoint p) const
{
	if (fWindow != nullptr)
		p -= fWindow->Frame().LeftTop();
	return ConvertFromWindow(p);
}

BRect BView::ConvertToScreen(BRect r) const
{
	return BRect(ConvertToScreen(r.LeftTop()), ConvertToScreen(r.RightBottom()));
}

BRect BView::ConvertFromScreen(BRect r) const
{
	return BRect(ConvertFromScreen(r.LeftTop()), ConvertFromScreen(r.RightBottom()));
}

void BView::SetFlags(uint32 flags)
{
	if (flags == fFlags)
		return;
	fFlags = flags;
	Invalidate();
}

bool BView::IsHidden() const
{
	for (const BView* view = this; view != nullptr; view = view->fParent) {
		if (view->fHidden)
			return true;
	}
	return false;
}

void BView::Hide()
{
	if (fHidden)
		return;
	// This has to precede the flag, because Invalidate ignores hidden views. Show sets its flag
	// first for the same reason.
	Invalidate();
	fHidden = true;
	if (fWindow != nullptr) {
		kit::WindowCore& core = fWindow->Internals();
		BView* focus = core.Focus();
		// The focus may sit on a view further down, so the search climbs from it to see whether
		// this view is above it.
		for (BView* view = focus; view != nullptr; view = view->fParent) {
			if (view == this) {
				core.SetFocus(nullptr);
				break;
			}
		}
	}
}

void BView::Show()
{
	if (!fHidden)
		return;
	fHidden = false;
	Invalidate();
}

void BView::SetViewColor(rgb_color color)
{
	if (color == fViewColor)
		return;
	fViewColor = color;
	Invalidate();
}

void BView::SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
	SetViewColor(make_color(r, g, b, a));
}

void BView::SetHighColor(rgb_color color)
{
	fHighColor = color;
}

void BView::SetLowColor(rgb_color color)
{
	fLowColor = color;
}

void BView::AdoptParentColors()
{
	if (fParent == nullptr)
		return;
	SetViewColor(fParent->ViewColor());
	SetLowColor(fParent->ViewColor());
}

const BMessage* BView::CurrentInput() const
{
	return fWindow != nullptr ? fWindow->Internals().CurrentInput() : nullptr;
}

void BView::SetFont(const BFont* font, uint32 mask)
{
	if (font == nullptr)
		return;
	// Size and face are taken over separately; what the mask leaves out keeps its present value.
	if ((mask & B_FONT_SIZE) != 0)
		fFont.SetSize(font->Size());
	if ((mask & (B_FONT_FACE | B_FONT_FAMILY_AND_STYLE)) != 0)
		fFont.SetFace(font->Face());
	FontChanged();
	Invalidate();
}

void BView::FontChanged()
{
}

void BView::FitHeightToPreferred()
{
	float width = 0;
	float height = 0;
	GetPreferredSize(&width, &height);
	ResizeTo(fFrame.Width(), height);
}

void BView::GetFont(BFont* font) const
{
	if (font != nullptr)
		*font = fFont;
}

float BView::StringWidth(const char* text) const
{
	return fFont.StringWidth(text);
}

void BView::Invalidate()
{
	Invalidate(Bounds());
}

void BView::Invalidate(BRect rect)
{
	if (fWindow == nullptr || IsHidden())
		return;
	fWindow->Internals().Invalidate(ConvertToWindow(rect));
}

void BView::StrokeRect(BRect rect)
{
	// The painter is set only while the core runs this view's Draw, so a drawing call at another
	// time does nothing.
	if (fPainter == nullptr)
		return;
	fPainter->SetColor(fHighColor);
	fPainter->StrokeRect(rect);
}

void BView::FillRect(BRect rect)
{
	if (fPainter == nullptr)
		return;
	fPainter->SetColor(fHighColor);
	fPainter->FillRect(rect);
}

void BView::StrokeLine(BPoint from, BPoint to)
{
	if (fPainter == nullptr)
		return;
	fPainter->SetColor(fHighColor);
	fPainter->StrokeLine(from, to);
}

void BView::DrawString(const char* text, BPoint baseline)
{
	if (fPainter == nullptr || text == nullptr)
		return;
	fPainter->SetColor(fHighColor);
	fPainter->DrawString(fFont, text, baseline);
}
