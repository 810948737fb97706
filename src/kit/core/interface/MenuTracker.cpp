/*
 * Runs one open menu, a field's or a pop-up. The constructors size and place its frame on the
 * screen, then Open() sets the first highlight and creates the surface. Input handlers move the
 * highlight, which is stored in the menu itself, and the scroll offset, and changes to either set
 * fDirty for the next Paint(). Finish() merely records the outcome. Pointer positions arrive in
 * window coordinates and pass through ToPopUp() before they are matched to rows.
 */
#include "MenuTracker.h"

#include "Look.h"
#include "Painter.h"
#include "WindowCore.h"

#include <Menu.h>
#include <MenuField.h>
#include <OS.h>

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

constexpr float kBorder = 1;
// Height of the scroll arrows above and below the rows of a menu taller than the screen.
constexpr float kArrowZone = 12;
// Rows scrolled per notch of the mouse wheel, and the pause between auto-scroll steps.
constexpr float kWheelRows = 3;
// In microseconds, so at most 25 steps a second.
constexpr bigtime_t kAutoScrollInterval = 40000;
// How far the pointer may wander from where it pressed before a release counts as a choice.
constexpr float kClickSlop = 3;

}  // namespace

// Opened by mouse, the tracker starts with the button held, so the release of that same press
// reaches MouseUp() as a possible choice.
MenuTracker::MenuTracker(WindowCore& core, BMenuField* field, bool byKeyboard, BPoint pointer)
	: fCore(core),
	  fField(field),
	  fButtonHeld(!byKeyboard),
	  fPressPoint(pointer)
{
	BMenu* menu = Menu();
	const BRect screen = display_backend().ScreenFrame();
	const BRect box = field->ConvertToScreen(field->MenuBox());
	const float content = menu->ContentHeight();
	// At least as wide as the field's box; the 1 is added because a BRect's width is one less than
	// its pixels.
	const float width = std::min(std::max(menu->ContentWidth() + 2 * kBorder, box.Width() + 1),
		screen.Width() + 1);
	float height = content + 2 * kBorder;
	int32 marked = menu->IndexOf(menu->FindMarked());
	if (marked < 0)
		marked = 0;

	float top = screen.top;
	if (height <= screen.Height() + 1) {
		// The marked row lies over the field's box, as if the box had unfolded.
		const float rowOffset = std::floor((box.Height() + 1 - menu->ItemHeight()) / 2);
		// With the box at 100 and 20 pixels high, rows of 16 and the marked row's top at 48, the
		// offset is 2 and top is 100 + 2 - 1 - 48 = 53. The marked row then lands at 53 + 1 + 48 =
		// 102, centred in the box.
		top = box.top + rowOffset - kBorder - menu->ItemTop(marked);
		top = std::clamp(top, screen.top, screen.bottom + 1 - height);
	} else {
		fScrollable = true;
		height = screen.Height() + 1;
	}
	const float left = std::clamp(box.left, screen.left, screen.right + 1 - width);
	fFrame = BRect(left, top, left + width - 1, top + height - 1);
	// ContentArea() reads fFrame and fScrollable, so both must be set before this.
	menu->ResizeTo(ContentArea().Width(), std::max(0.0f, content - 1));
	// Scrolls the marked row level with the field's box, as far as the limits in ScrollTo() allow.
	if (fScrollable)
		ScrollTo(menu->ItemTop(marked) - (box.top - fFrame.top - ContentArea().top));
	Open(byKeyboard, pointer, marked);
}

MenuTracker::MenuTracker(WindowCore& core, BMenu* menu, BPoint screenWhere, bool byKeyboard,
	BPoint pointer)
	: fCore(core),
	  fMenu(menu),
	  fButtonHeld(!byKeyboard),
	  fPressPoint(pointer)
{
	const BRect screen = display_backend().ScreenFrame();
	const float content = menu->ContentHeight();
	const float width = std::min(menu->ContentWidth() + 2 * kBorder, screen.Width() + 1);
	float height = content + 2 * kBorder;
	if (height > screen.Height() + 1) {
		fScrollable = true;
		height = screen.Height() + 1;
	}
	// Below and right of the point where there is room, else above or left of it.
	float left = screenWhere.x;
	// With x at 750, a width of 100 and a screen ending at 799, the right edge would be 849; the
	// menu flips to 651, so that it ends at 750.
	if (left + width - 1 > screen.right)
		left = screenWhere.x - width + 1;
	float top = screenWhere.y;
	if (top + height - 1 > screen.bottom)
		top = screenWhere.y - height + 1;
	// Keeps the menu on the screen where it fits on neither side of the point.
	left = std::clamp(left, screen.left, screen.right + 1 - width);
	top = std::clamp(top, screen.top, screen.bottom + 1 - height);
	fFrame = BRect(left, top, left + width - 1, top + height - 1);
	menu->ResizeTo(ContentArea().Width(), std::max(0.0f, content - 1));
	// Holds while the menu is open; the destructor clears it.
	menu->fOpenAsPopUp = &core;
	Open(byKeyboard, pointer, NextSelectable(-1, 1));
}

void MenuTracker::Open(bool byKeyboard, BPoint pointer, int32 first)
{
	BMenu* menu = Menu();
	// A key needs a row to start from, so an unselectable `first` gives way to the first
	// selectable row. With the mouse, the row under the pointer is taken, or none.
	if (byKeyboard)
		Highlight(menu->IsSelectable(first) ? first : NextSelectable(-1, 1));
	else
		Highlight(ItemAtPoint(ToPopUp(pointer)));
	ScrollToShow(Highlighted());

	fImage = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(fFrame.Width() + 1),
		static_cast<int>(fFrame.Height() + 1));
	// Without a backend there is no surface and Paint() does nothing, but RenderImage() still
	// works.
	if (BackendWindow* backend = fCore.Backend()) {
		fSurface = backend->CreatePopUp(fFrame);
		fSurface->Show();
	}
}

MenuTracker::~MenuTracker()
{
	if (BMenu* menu = Menu())
		menu->fHighlighted = -1;
	if (fMenu != nullptr)
		fMenu->fOpenAsPopUp = nullptr;
	if (fSurface != nullptr)
		fSurface->Hide();
	fSurface.reset();
	cairo_surface_destroy(fImage);
}

BMenu* MenuTracker::Menu() const
{
	return fField != nullptr ? fField->Menu() : fMenu;
}

BPoint MenuTracker::ToPopUp(BPoint windowPoint) const
{
	// From window to screen, then to the pop-up: with the window at (100, 50) and the pop-up at
	// (110, 80), the point (20, 40) becomes (10, 10).
	return windowPoint + fCore.Frame().LeftTop() - fFrame.LeftTop();
}

BRect MenuTracker::ContentArea() const
{
	// In pop-up coordinates; the arrow zones take room only when the menu scrolls.
	const float zone = fScrollable ? kArrowZone : 0;
	return BRect(kBorder, kBorder + zone, fFrame.Width() - kBorder,
		fFrame.Height() - kBorder - zone);
}

int32 MenuTracker::ItemAtPoint(BPoint local) const
{
	const BRect area = ContentArea();
	if (!area.Contains(local))
		return -1;
	const float y = local.y - area.top + fScroll;
	const int32 index = Menu()->IndexAt(y);
	// A point below the bottom of the row IndexAt() gives is on no row.
	if (index < 0 || y > Menu()->ItemBottom(index))
		return -1;
	return index;
}

float MenuTracker::MaxScroll() const
{
	// Content 500 high in an area of 300 pixels scrolls by at most 200; content that fits gives 0.
	return std::max(0.0f, Menu()->ContentHeight() - (ContentArea().Height() + 1));
}

void MenuTracker::ScrollTo(float offset)
{
	// Whole offsets keep the rows on pixel boundaries.
	offset = std::clamp(std::round(offset), 0.0f, MaxScroll());
	if (offset == fScroll)
		return;
	fScroll = offset;
	fDirty = true;
}

void MenuTracker::ScrollToShow(int32 index)
{
	if (index < 0 || !fScrollable)
		return;
	const float visible = ContentArea().Height() + 1;
	const float top = Menu()->ItemTop(index);
	const float bottom = Menu()->ItemBottom(index);
	// Scrolls no further than needed. With 300 pixels visible from offset 0, a row whose bottom is
	// 415 gives 415 - 300 + 1 = 116, which puts its last line on the last visible one.
	if (top < fScroll)
		ScrollTo(top);
	else if (bottom > fScroll + visible - 1)
		ScrollTo(bottom - visible + 1);
}

int32 MenuTracker::Highlighted() const
{
	return Menu() != nullptr ? Menu()->fHighlighted : -1;
}

void MenuTracker::Highlight(int32 index)
{
	BMenu* menu = Menu();
	// A separator or disabled row clears the highlight instead of keeping the previous one.
	if (index >= 0 && !menu->IsSelectable(index))
		index = -1;
	if (menu->fHighlighted == index)
		return;
	menu->fHighlighted = index;
	fDirty = true;
}

int32 MenuTracker::NextSelectable(int32 from, int32 direction) const
{
	// `from` itself is not tested, so -1 and CountItems() are valid starts for a search from
	// either end. The search does not wrap round.
	const BMenu* menu = Menu();
	for (int32 i = from + direction; i >= 0 && i < menu->CountItems(); i += direction) {
		if (menu->IsSelectable(i))
			return i;
	}
	return -1;
}

int32 MenuTracker::VisibleRows() const
{
	// At least one row, so that a page key still moves in a very low area.
	return std::max(1, static_cast<int32>((ContentArea().Height() + 1) / Menu()->ItemHeight()));
}

void MenuTracker::Finish(int32 chosen)
{
	// Nothing is closed here, so the tracker still exists when the handler that called this
	// returns.
	fFinished = true;
	fChosen = chosen;
}

void MenuTracker::MouseDown(BPoint where)
{
	const BPoint local = ToPopUp(where);
	if (!BRect(0, 0, fFrame.Width(), fFrame.Height()).Contains(local)) {
		Finish(-1);
		return;
	}
	const BRect area = ContentArea();
	// A press on an arrow scrolls by one page and is not recorded as held, so it does not start a
	// choice.
	if (fScrollable && local.y < area.top) {
		ScrollTo(fScroll - (area.Height() + 1));
		return;
	}
	if (fScrollable && local.y > area.bottom) {
		ScrollTo(fScroll + (area.Height() + 1));
		return;
	}
	fButtonHeld = true;
	fPressPoint = where;
	// Only the press that opened the menu may be let go on the spot without choosing.
	fMovedSincePress = true;
	Highlight(ItemAtPoint(local));
}

void MenuTracker::MouseMoved(BPoint where, uint32)
{
	// Once set this stays set, so moving away and back still counts as a drag. Both points are in
	// window coordinates.
	if (std::abs(where.x - fPressPoint.x) > kClickSlop
		|| std::abs(where.y - fPressPoint.y) > kClickSlop)
		fMovedSincePress = true;
	const BPoint local = ToPopUp(where);
	Highlight(ItemAtPoint(local));
	UpdateAutoScroll(local);
}

void MenuTracker::MouseUp(BPoint where)
{
	if (!fButtonHeld)
		return;
	fButtonHeld = false;
	// A click that opened the menu and did not move leaves it open for a second click.
	if (!fMovedSincePress)
		return;
	const BPoint local = ToPopUp(where);
	const int32 index = ItemAtPoint(local);
	// A release on an unselectable row or on the border leaves the menu open; one outside it
	// closes it without a choice.
	if (index >= 0 && Menu()->IsSelectable(index))
		Finish(index);
	else if (!BRect(0, 0, fFrame.Width(), fFrame.Height()).Contains(local))
		Finish(-1);
}

void MenuTracker::Wheel(float delta)
{
	// One notch with rows of 16 moves 3 * 16 = 48 pixels; a positive delta moves towards the end.
	ScrollTo(fScroll + delta * kWheelRows * Menu()->ItemHeight());
}

void MenuTracker::KeyDown(uint8 key)
{
	const BMenu* menu = Menu();
	const int32 current = Highlighted();
	const int32 count = menu->CountItems();
	int32 target = -1;
	switch (key) {
		case B_UP_ARROW:
			// With no highlight, the search starts past the end and finds the last selectable row.
			target = NextSelectable(current < 0 ? count : current, -1);
			break;
		case B_DOWN_ARROW:
			target = NextSelectable(current, 1);
			break;
		case B_PAGE_UP: {
			const int32 from = std::max(0, (current < 0 ? 0 : current) - VisibleRows());
			// If the row a page up is unselectable, the search turns back down; page down mirrors
			// this. From row 2 with 10 visible rows, the start is clamped to 0.
			target = menu->IsSelectable(from) ? from : NextSelectable(from, 1);
			break;
		}
		case B_PAGE_DOWN: {
			const int32 from = std::min(count - 1, (current < 0 ? 0 : current) + VisibleRows());
			target = menu->IsSelectable(from) ? from : NextSelectable(from, -1);
			break;
		}
		case B_HOME:
			target = NextSelectable(-1, 1);
			break;
		case B_END:
			target = NextSelectable(count, -1);
			break;
		case B_ENTER:
		case B_SPACE:
			Finish(current >= 0 && menu->IsSelectable(current) ? current : -1);
			return;
		case B_ESCAPE:
		case B_TAB:
			Finish(-1);
			return;
		default:
			return;
	}
	// Nothing selectable that way: the highlight stays where it is.
	if (target < 0)
		return;
	Highlight(target);
	ScrollToShow(target);
}

void MenuTracker::UpdateAutoScroll(BPoint local)
{
	int direction = 0;
	const BRect area = ContentArea();
	if (fScrollable && local.x >= 0 && local.x <= fFrame.Width()) {
		if (local.y >= 0 && local.y < area.top)
			direction = -1;
		else if (local.y > area.bottom && local.y <= fFrame.Height())
			direction = 1;
	}
	// The running timer must not restart here, or steady pointer movement would keep putting off
	// the next step.
	if (direction == fAutoScroll)
		return;
	fAutoScroll = direction;
	fNextAutoScroll = system_time() + kAutoScrollInterval;
}

bigtime_t MenuTracker::NextWakeup() const
{
	return fAutoScroll != 0 ? fNextAutoScroll : B_INFINITE_TIMEOUT;
}

void MenuTracker::TimerFired()
{
	// A wakeup may come for another reason or before the time is due.
	if (fAutoScroll == 0 || system_time() < fNextAutoScroll)
		return;
	ScrollTo(fScroll + fAutoScroll * Menu()->ItemHeight());
	// At either end the scrolling stops, and NextWakeup() goes back to an infinite timeout.
	if (fScroll <= 0 || fScroll >= MaxScroll())
		fAutoScroll = 0;
	fNextAutoScroll = system_time() + kAutoScrollInterval;
}

void MenuTracker::MenuChanged(bool structural)
{
	// Row indexes may now stand for other items, so the highlight can no longer be trusted and the
	// menu closes without a choice.
	if (structural)
		Finish(-1);
	else
		fDirty = true;
}

void MenuTracker::Paint()
{
	if (fSurface == nullptr || !fDirty)
		return;
	Render(fImage);
	fSurface->Present(fImage, BRect(0, 0, fFrame.Width(), fFrame.Height()));
	fDirty = false;
}

cairo_surface_t* MenuTracker::RenderImage()
{
	cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
		static_cast<int>(fFrame.Width() + 1), static_cast<int>(fFrame.Height() + 1));
	// Draws the current state whatever fDirty says; the caller must destroy the returned image.
	Render(image);
	return image;
}

BRect MenuTracker::VisibleItemFrame(int32 index) const
{
	const BMenu* menu = Menu();
	if (index < 0 || index >= menu->CountItems())
		return BRect();
	const BRect area = ContentArea();
	const float top = menu->ItemTop(index) - fScroll + area.top;
	const float bottom = menu->ItemBottom(index) - fScroll + area.top;
	// A row that is even partly scrolled out gives the default BRect().
	if (top < area.top || bottom > area.bottom)
		return BRect();
	// Moved by the frame's corner into screen coordinates.
	return BRect(area.left, top, area.right, bottom).OffsetByCopy(fFrame.left, fFrame.top);
}

float MenuTracker::WheelDeltaToShow(int32 index) const
{
	if (!fScrollable || index < 0 || index >= Menu()->CountItems())
		return 0;
	const float middle = (ContentArea().Height() + 1 - Menu()->ItemHeight()) / 2;
	const float target = std::clamp(std::round(Menu()->ItemTop(index) - middle), 0.0f, MaxScroll());
	// The inverse of Wheel(): with rows of 16, going from offset 0 to 96 takes 96 / 48 = 2
	// notches. The target is clamped as in ScrollTo(), so rows near an end are not centred.
	return (target - fScroll) / (kWheelRows * Menu()->ItemHeight());
}

void MenuTracker::Render(cairo_surface_t* image)
{
	BMenu* menu = Menu();
	Painter painter(image);
	const BRect all = BRect(0, 0, fFrame.Width(), fFrame.Height());
	const rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	painter.SetView(BPoint(0, 0), all);
	painter.SetColor(background);
	painter.FillRect(all);
	painter.SetColor(look::Tint(background, look::kDarken3));
	painter.StrokeRect(all);

	const BRect area = ContentArea();
	// Shifting the origin up by fScroll lets the menu draw in its own content coordinates, while
	// the clip to `area` keeps rows off the border and arrows.
	painter.SetView(BPoint(area.left, area.top - fScroll), area);
	menu->fPainter = &painter;
	menu->Draw(BRect(0, fScroll, area.Width(), fScroll + area.Height()));
	// The painter is local to this call, so the menu must not keep its address.
	menu->fPainter = nullptr;

	if (!fScrollable)
		return;
	painter.SetView(BPoint(0, 0), all);
	const float center = std::floor(all.Width() / 2);
	const rgb_color enabled = look::Text();
	const rgb_color disabled = look::Disabled(enabled, background);
	const float upTop = kBorder + 3;
	// An arrow is greyed once there is nothing left to scroll to on its side.
	painter.SetColor(fScroll > 0 ? enabled : disabled);
	painter.FillTriangle(BPoint(center, upTop), BPoint(center - 4, upTop + 4),
		BPoint(center + 4, upTop + 4));
	const float downTop = area.bottom + 4;
	painter.SetColor(fScroll < MaxScroll() ? enabled : disabled);
	painter.FillTriangle(BPoint(center - 4, downTop), BPoint(center + 4, downTop),
		BPoint(center, downTop + 4));
}

}  // namespace kit
