/*
 * Runs a window behind its public class: it holds the view tree, focus, open menu and dirty area,
 * and keeps the display backend in step with them. Backend events are posted to the window's
 * looper and come back through DispatchKitMessage, which hands them to the open menu, the key
 * handling or a view. Changes made under the window's lock on other threads leave flags and a wake
 * message, and the window's own thread carries them to the backend. Before each wait that thread
 * paints what is dirty.
 */
#include "WindowCore.h"

#include "LooperCore.h"
#include "MenuTracker.h"
#include "ModalGate.h"
#include "Painter.h"
#include "WindowPlaces.h"

#include <AppDefs.h>
#include <Button.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <OS.h>
#include <TextControl.h>
#include <View.h>
#include <Window.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>

#include <poll.h>

namespace kit {
namespace {

// A window is painted this many rows at a time, into an image as wide as the window: the whole
// picture lives only where it is shown.
constexpr int kBandRows = 32;

// A view counts as inside itself, and a null view is inside nothing, so callers can pass a focus
// that is not set.
bool IsInside(const BView* view, const BView* ancestor)
{
	for (; view != nullptr; view = view->Parent()) {
		if (view == ancestor)
			return true;
	}
	return false;
}

bool IsWholePixels(BRect rect)
{
	return std::floor(rect.left) == rect.left && std::floor(rect.top) == rect.top
		&& std::floor(rect.right) == rect.right && std::floor(rect.bottom) == rect.bottom;
}

void ForEachView(BView* view, const std::function<void(BView*)>& visit)
{
	if (view == nullptr)
		return;
	visit(view);
	for (int32 i = 0; i < view->CountChildren(); i++)
		ForEachView(view->ChildAt(i), visit);
}

}  // namespace

WindowCore::WindowCore(BWindow& window, BRect frame, const char* title, WindowKind kind,
	uint32 flags)
	: fWindow(window),
	  fRoot(std::make_unique<BView>(BRect(0, 0, frame.Width(), frame.Height()), "top view",
		  B_FOLLOW_ALL, 0)),
	  fKind(kind),
	  fFlags(flags),
	  fFrame(frame),
	  fTitle(title != nullptr ? title : "")
{
	fRoot->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	// The root gets its window directly rather than by being attached, so a view added beneath it
	// is attached at once.
	fRoot->fWindow = &window;
	NoteWindowFrame(this, fFrame);
}

WindowCore::~WindowCore()
{
	ForgetWindowFrame(this);
	DestroyViews();
	fBackend.reset();
	// The gate opens for the other windows only after the backend window is gone.
	ReleaseGate();
	if (fBand != nullptr)
		cairo_surface_destroy(fBand);
	fBarrier->Close();
}

void WindowCore::DestroyViews()
{
	// The tracker may refer to a menu field in the tree, so it goes before the views. A second
	// call finds both empty and does nothing.
	fTracker.reset();
	fRoot.reset();
}

bool WindowCore::OnWindowThread() const
{
	// Asked several times for every message: the thread's id is cached rather than asked of the
	// kernel each time.
	return fStarted && fWindow.Thread() == current_thread();
}

BackendWindow* WindowCore::Backend()
{
	// The backend window is made at the first call on the window's own thread; until then callers
	// get null. The parameters carry the current frame and title, so those flags are cleared,
	// while "shown" starts false and leaves the showing to SyncBackend.
	if (fBackend == nullptr && OnWindowThread()) {
		WindowParams params;
		params.kind = fKind;
		params.frame = fFrame;
		params.title = fTitle;
		params.flags = fFlags;
		params.holdsOthersBack = HoldsOthersBack();
		fBackend = display_backend().CreateWindow(params, *this);
		fBackendShown = false;
		fBackendMoved = false;
		fBackendRetitled = false;
	}
	return fBackend.get();
}

void WindowCore::Wake()
{
	// One wake in the queue is enough for any number of changes, and the flag falls when it is
	// handled. The window's own thread needs none, as it syncs and paints before it waits.
	if (!fStarted || fWakePending || OnWindowThread())
		return;
	fWakePending = true;
	fWindow.PostMessage(kMsgWake);
}

void WindowCore::StateChanged()
{
	if (fBackend != nullptr && OnWindowThread())
		SyncBackend();
	else
		Wake();
}

void WindowCore::MoveTo(BPoint leftTop)
{
	if (leftTop == fFrame.LeftTop())
		return;
	fFrame.OffsetTo(leftTop);
	NoteWindowFrame(this, fFrame);
	fBackendMoved = true;
	StateChanged();
}

void WindowCore::SetTitle(const char* title)
{
	fTitle = title != nullptr ? title : "";
	fBackendRetitled = true;
	StateChanged();
}

bool WindowCore::Show()
{
	if (fShown)
		return false;
	fShown = true;
	// Hide keeps the gate until SyncBackend has taken the window off the screen. A Show that comes
	// before that must not count it as opened twice.
	if (HoldsOthersBack() && !fGateHeld) {
		fGateHeld = true;
		ModalGate::Opened();
	}
	if (fPulseRate > 0)
		fNextPulse = system_time() + fPulseRate;
	Invalidate(fRoot->Bounds());
	// The first time there is no running loop to tell. The caller starts it on true, and the first
	// sync then shows the window.
	const bool first = !fStarted;
	fStarted = true;
	if (!first)
		StateChanged();
	return first;
}

void WindowCore::Hide()
{
	if (!fShown)
		return;
	fShown = false;
	CloseMenu();
	fMouseView = nullptr;
	StateChanged();
}

void WindowCore::Activate()
{
	fActivateWanted = true;
	StateChanged();
}

void WindowCore::SetPulseRate(bigtime_t rate)
{
	fPulseRate = std::max<bigtime_t>(0, rate);
	fNextPulse = fPulseRate > 0 ? system_time() + fPulseRate : B_INFINITE_TIMEOUT;
	// The thread may be asleep with a timeout worked out from the old rate; waking it makes it ask
	// again.
	Wake();
}

void WindowCore::SetFocus(BView* view)
{
	if (view != nullptr && view->Window() != &fWindow)
		return;
	if (view == fFocus)
		return;
	BView* old = fFocus;
	// The new focus is in place before either view is told, so IsFocus gives the new answer inside
	// FocusChanged.
	fFocus = view;
	if (old != nullptr)
		old->FocusChanged(false);
	if (view != nullptr)
		view->FocusChanged(true);
}

void WindowCore::MoveFocus(bool forward)
{
	std::vector<BView*> navigable;
	ForEachView(fRoot.get(), [&](BView* view) {
		if ((view->Flags() & B_NAVIGABLE) != 0 && !view->IsHidden() && view->AcceptsFocus())
			navigable.push_back(view);
	});
	if (navigable.empty())
		return;
	// Tab order is the order in which views were created, not their order in the tree. It wraps:
	// with serials 4, 7 and 9 and the focus on 9, forward goes to 4. When the focus is on none of
	// them, forward takes the first and backward the last.
	std::sort(navigable.begin(), navigable.end(),
		[](const BView* a, const BView* b) { return a->fSerial < b->fSerial; });
	auto current = std::find(navigable.begin(), navigable.end(), fFocus);
	BView* next = nullptr;
	if (current == navigable.end())
		next = forward ? navigable.front() : navigable.back();
	else if (forward)
		next = current + 1 == navigable.end() ? navigable.front() : *(current + 1);
	else
		next = current == navigable.begin() ? navigable.back() : *(current - 1);
	next->MakeFocus(true);
	// Tabbing into a field selects its text, so that typing replaces it.
	if (auto* text = dynamic_cast<BTextControl*>(next))
		text->SelectAll();
}

void WindowCore::SetDefaultButton(BButton* button)
{
	if (button == fDefaultButton)
		return;
	if (fDefaultButton != nullptr)
		fDefaultButton->Invalidate();
	fDefaultButton = button;
	if (button != nullptr)
		button->Invalidate();
}

// Needs the parent links above the remembered views to be whole, so it is called before they are
// cut. The pointers are cleared without FocusChanged or an exit event, as the views may be in the
// middle of their destruction.
void WindowCore::ForgetSubtree(BView* view)
{
	if (IsInside(fFocus, view))
		fFocus = nullptr;
	if (IsInside(fDefaultButton, view))
		fDefaultButton = nullptr;
	if (IsInside(fMouseView, view))
		fMouseView = nullptr;
	if (IsInside(fHoverView, view))
		fHoverView = nullptr;
	if (fTracker != nullptr && IsInside(fTracker->Field(), view))
		fTracker.reset();
}

void WindowCore::Invalidate(BRect rect)
{
	const BRect bounds(0, 0, fFrame.Width(), fFrame.Height());
	rect = rect & bounds;
	if (!rect.IsValid())
		return;
	fDirty.Include(rect);
	Wake();
}

cairo_surface_t* WindowCore::RenderImage()
{
	// A width is the distance from the first pixel to the last: a frame from 0 to 99 has width 99
	// and needs 100 pixels. The caller has to destroy the surface.
	cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
		static_cast<int>(fFrame.Width() + 1), static_cast<int>(fFrame.Height() + 1));
	PaintTree(image, BRect(0, 0, fFrame.Width(), fFrame.Height()));
	return image;
}

void WindowCore::PaintTree(cairo_surface_t* image, BRect dirty)
{
	if (fRoot == nullptr)
		return;
	Painter painter(image);
	PaintView(painter, fRoot.get(), BPoint(0, 0), dirty);
}

void WindowCore::PaintView(Painter& painter, BView* view, BPoint origin, BRect clip)
{
	if (view->fHidden)
		return;
	// The clip is in window coordinates, and the origin is the view's corner there. Cutting it at
	// each level keeps children from painting outside their parents.
	clip = clip & view->Bounds().OffsetByCopy(origin.x, origin.y);
	if (!clip.IsValid())
		return;
	// Every view first fills its bounds with its opaque view colour. A child that covers all of
	// a clip of whole pixels therefore paints over every pixel that this view and the children
	// before it would paint there: those are left out. (A clip on fractions of a pixel blends
	// its edges with what lies below, so there everything is painted.)
	size_t first = 0;
	bool covered = false;
	if (IsWholePixels(clip)) {
		// Searched from the top down, since later children lie above earlier ones. If child 3 of 0
		// to 4 is the topmost that covers the clip, painting starts there: this view's own fill
		// and Draw and children 0 to 2 are left out.
		for (size_t i = view->fChildren.size(); i-- > 0 && !covered;) {
			const BView* child = view->fChildren[i].get();
			if (!child->fHidden && child->fFrame.OffsetByCopy(origin.x, origin.y).Contains(clip)) {
				first = i;
				covered = true;
			}
		}
	}
	if (!covered) {
		painter.SetView(origin, clip);
		painter.SetColor(view->ViewColor());
		painter.FillRect(view->Bounds());
		if ((view->Flags() & B_WILL_DRAW) != 0) {
			view->fPainter = &painter;
			// Draw is given the clip in the view's own coordinates, hence the shift back by the
			// origin.
			view->Draw(clip.OffsetByCopy(-origin.x, -origin.y));
			view->fPainter = nullptr;
		}
	}
	for (size_t i = first; i < view->fChildren.size(); i++) {
		BView* child = view->fChildren[i].get();
		PaintView(painter, child, origin + child->fFrame.LeftTop(), clip);
	}
}

void WindowCore::Paint()
{
	if (fBackend == nullptr || !fShown)
		return;
	const BRect bounds(0, 0, fFrame.Width(), fFrame.Height());
	const int width = static_cast<int>(bounds.Width() + 1);
	const int height = static_cast<int>(bounds.Height() + 1);
	// A changed size makes the collected areas pointless, so they give way to one that covers the
	// whole window.
	if (width != fPaintedWidth || height != fPaintedHeight) {
		fPaintedWidth = width;
		fPaintedHeight = height;
		fDirty.Clear();
		fDirty.Include(bounds);
	}
	// Every change is painted first and then shown in one go: one write to the server, which
	// then draws them all at once.
	fPresenting.assign(fDirty.Rects().begin(), fDirty.Rects().end());
	for (const BRect& dirty : fPresenting)
		PaintInBands(dirty, width, height);
	fDirty.Clear();
	if (!fPresenting.empty())
		fBackend->ShowPixels(fPresenting);
	if (fTracker != nullptr)
		fTracker->Paint();
}

void WindowCore::PaintInBands(BRect dirty, int width, int height)
{
	// Whole pixels: the band holds nothing of the pixels around it to blend a part of one with.
	const int left = std::max(0, static_cast<int>(std::floor(dirty.left)));
	const int top = std::max(0, static_cast<int>(std::floor(dirty.top)));
	const int right = std::min(width - 1, static_cast<int>(std::ceil(dirty.right)));
	const int bottom = std::min(height - 1, static_cast<int>(std::ceil(dirty.bottom)));
	if (right < left || bottom < top)
		return;
	if (fBand == nullptr || cairo_image_surface_get_width(fBand) != width) {
		if (fBand != nullptr)
			cairo_surface_destroy(fBand);
		fBand = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, std::min(kBandRows, height));
	}
	// Asked of the band itself, since it is replaced only when the width changes: one made for a
	// window lower than kBandRows keeps its fewer rows.
	const int rows = cairo_image_surface_get_height(fBand);
	// With 32 rows, an area from row 10 to 80 is painted as 10 to 41, 42 to 73 and 74 to 80.
	for (int y = top; y <= bottom; y += rows) {
		const BRect band(left, y, right, std::min(bottom, y + rows - 1));
		// Drawn in window coordinates; put as the band's own pixels.
		cairo_surface_set_device_offset(fBand, 0, -y);
		PaintTree(fBand, band);
		// Cairo has to finish its drawing before the backend reads the pixels.
		cairo_surface_flush(fBand);
		cairo_surface_set_device_offset(fBand, 0, 0);
		fBackend->PutPixels(fBand, BPoint(0, y), band);
	}
}

cairo_surface_t* WindowCore::PaintedImage() const
{
	return fBackend != nullptr ? fBackend->ShownPixels() : nullptr;
}

// Brings the backend up to date with the flags and clears them. Callers make sure that there is a
// backend and that this is the window's thread.
void WindowCore::SyncBackend()
{
	if (fShown != fBackendShown) {
		if (fShown) {
			// The image goes first: the window then comes up showing all of it at once, instead
			// of empty until the first frame is drawn.
			Paint();
			fBackend->Show();
		} else {
			fBackend->Hide();
		}
		fBackendShown = fShown;
	}
	if (fBackendMoved) {
		fBackend->MoveTo(fFrame.LeftTop());
		fBackendMoved = false;
	}
	if (fBackendRetitled) {
		fBackend->SetTitle(fTitle.c_str());
		fBackendRetitled = false;
	}
	if (fActivateWanted) {
		// A request made for a window that is still hidden at this point is dropped, not kept for
		// a later Show.
		if (fShown)
			fBackend->Activate();
		fActivateWanted = false;
	}
	// The other windows take input again only once this one is off the screen.
	if (!fShown)
		ReleaseGate();
}

bool WindowCore::HoldsOthersBack() const
{
	// In one process the two feels block the same windows: all the others.
	const window_feel feel = fWindow.Feel();
	return feel == B_MODAL_ALL_WINDOW_FEEL || feel == B_MODAL_APP_WINDOW_FEEL;
}

void WindowCore::ReleaseGate()
{
	if (!fGateHeld)
		return;
	fGateHeld = false;
	ModalGate::Closed();
}

bool WindowCore::DispatchKitMessage(BMessage* message)
{
	// Idle markers do not count: with several waiting at once, each would otherwise see the
	// others as work done in between and post itself again for ever.
	if (message->what != kMsgIdle)
		fHandled++;
	// State changed from other threads reaches the backend before anything else is handled.
	if (Backend() != nullptr)
		SyncBackend();
	// A window that itself holds the others back is not checked. For the rest, a message that is
	// not admitted is reported as handled, which keeps it from the looper too.
	if (!HoldsOthersBack() && !ModalGate::Admits(*message)) {
		// A click on a window that a modal window holds back sounds the beep.
		if (message->what == B_MOUSE_DOWN && ModalGate::Up())
			beep();
		return true;
	}
	switch (message->what) {
		case B_MOUSE_DOWN:
		case B_MOUSE_UP:
		case B_MOUSE_MOVED:
		case B_MOUSE_WHEEL_CHANGED:
			HandleMouse(message);
			return true;
		case B_KEY_DOWN:
			HandleKey(message);
			return true;
		case B_KEY_UP:
			return true;
		case kMsgWake:
			// The sync above has already done the work, and painting follows before the next wait.
			// Clearing the flag lets the next change post a wake again.
			fWakePending = false;
			return true;
		case kMsgIdle:
			HandleIdleMarker(message);
			return true;
		case kMsgPaste:
			HandlePaste(message);
			return true;
		case B_ACTIVATE_WINDOW:
			Activate();
			return true;
		default:
			return false;
	}
}

BView* WindowCore::ViewAt(BPoint where) const
{
	BView* view = fRoot.get();
	BPoint local = where;
	for (;;) {
		BView* hit = nullptr;
		// Goes through the children in the reverse of painting order, so the one seen on top is
		// hit. A point outside every visible child belongs to the view itself; the result is never
		// null.
		for (auto child = view->fChildren.rbegin(); child != view->fChildren.rend(); ++child) {
			if (!(*child)->fHidden && (*child)->fFrame.Contains(local)) {
				hit = child->get();
				break;
			}
		}
		if (hit == nullptr)
			return view;
		local -= hit->fFrame.LeftTop();
		view = hit;
	}
}

void WindowCore::HandleMouse(BMessage* message)
{
	BPoint where;
	if (message->FindPoint("where", &where) != B_OK)
		return;
	const auto buttons = static_cast<uint32>(message->GetInt32("buttons", 0));
	// Lets views and menus look up the event behind a call through CurrentInput. It points at a
	// message that lives only for this dispatch, so each way out below has to clear it.
	fCurrentInput = message;

	// An open menu takes all mouse input; the views get none until it closes.
	if (fTracker != nullptr) {
		switch (message->what) {
			case B_MOUSE_DOWN:
				fTracker->MouseDown(where);
				break;
			case B_MOUSE_MOVED:
				fTracker->MouseMoved(where, buttons);
				break;
			case B_MOUSE_UP:
				fTracker->MouseUp(where);
				break;
			case B_MOUSE_WHEEL_CHANGED: {
				float delta = 0;
				if (message->FindFloat("be:wheel_delta_y", &delta) == B_OK)
					fTracker->Wheel(delta);
				break;
			}
		}
		FinishMenuIfDone();
		fCurrentInput = nullptr;
		return;
	}

	switch (message->what) {
		case B_MOUSE_DOWN: {
			BView* view = ViewAt(where);
			// Noted before the call, so that ForgetSubtree can clear it if MouseDown removes the
			// view. Until the release, moves go to this view even when the pointer has left it.
			fMouseView = view;
			view->MouseDown(view->ConvertFromWindow(where));
			break;
		}
		case B_MOUSE_MOVED: {
			if (fMouseView != nullptr) {
				const BPoint local = fMouseView->ConvertFromWindow(where);
				fMouseView->MouseMoved(local,
					fMouseView->Bounds().Contains(local) ? B_INSIDE_VIEW : B_OUTSIDE_VIEW, nullptr);
				break;
			}
			BView* view = ViewAt(where);
			if (view != fHoverView) {
				if (fHoverView != nullptr)
					fHoverView->MouseMoved(fHoverView->ConvertFromWindow(where), B_EXITED_VIEW,
						nullptr);
				fHoverView = view;
				view->MouseMoved(view->ConvertFromWindow(where), B_ENTERED_VIEW, nullptr);
			} else {
				view->MouseMoved(view->ConvertFromWindow(where), B_INSIDE_VIEW, nullptr);
			}
			break;
		}
		case B_MOUSE_UP: {
			BView* view = fMouseView;
			// The press lasts until the last button is up: releasing one of two still reports
			// MouseUp, but the view keeps the mouse. It is cleared before the call, so whatever
			// MouseUp does finds no press under way.
			if (buttons == 0)
				fMouseView = nullptr;
			if (view != nullptr)
				view->MouseUp(view->ConvertFromWindow(where));
			break;
		}
		default:
			break;
	}
	fCurrentInput = nullptr;
}

void WindowCore::HandleKey(BMessage* message)
{
	const auto key = static_cast<uint8>(message->GetInt32("byte", 0));
	const auto modifiers = static_cast<uint32>(message->GetInt32("modifiers", 0));
	std::string bytes;
	// Without text in the message, the key byte itself serves as a string of one character.
	if (message->FindString("bytes", &bytes) != B_OK || bytes.empty())
		bytes.assign(1, static_cast<char>(key));
	if (key == 0 && bytes[0] == '\0')
		return;
	fCurrentInput = message;
	const bool shortcut = (modifiers & (B_CONTROL_KEY | B_COMMAND_KEY)) != 0;

	// The order decides who gets a key: an open menu, then closing, Tab, the default button, and
	// last the focused view. Enter on a focused button goes to that button instead of the default
	// one.
	if (fTracker != nullptr) {
		fTracker->KeyDown(key);
		FinishMenuIfDone();
	} else if (shortcut && (key == 'w' || key == 'W')) {
		CloseRequested();
	} else if (key == B_TAB && !shortcut) {
		MoveFocus((modifiers & B_SHIFT_KEY) == 0);
	} else if (key == B_ENTER && fDefaultButton != nullptr && fDefaultButton->IsEnabled()
		&& !fDefaultButton->IsHidden() && dynamic_cast<BButton*>(fFocus) == nullptr) {
		fDefaultButton->Invoke();
	} else if (fFocus != nullptr) {
		fFocus->KeyDown(bytes.c_str(), static_cast<int32>(bytes.size()));
	}
	fCurrentInput = nullptr;
}

void WindowCore::HandleIdleMarker(BMessage* message)
{
	int64 token = 0;
	int64 after = -1;
	message->FindInt64("token", &token);
	message->FindInt64("after", &after);
	const bool sync = message->GetBool("sync", false);
	// A marker is done when it has gone round the queue without anything else being handled. If it
	// arrives with -1 while the count is 12, it is posted again with 12; coming back at 12 ends
	// it, while 13 sends it round once more.
	if (after >= 0 && fHandled == static_cast<uint64>(after)) {
		if (sync)
			fSyncsDone.push_back(static_cast<uint64>(token));
		else
			fBarrier->Complete(static_cast<uint64>(token));
		return;
	}
	BMessage next(kMsgIdle);
	next.AddInt64("token", token);
	next.AddInt64("after", static_cast<int64>(fHandled));
	next.AddBool("sync", sync);
	fWindow.PostMessage(&next);
}

// Serials are not reused, so a view deleted since its serial was noted gives null, where a kept
// pointer would dangle.
BView* WindowCore::FindSerial(uint64 serial) const
{
	BView* found = nullptr;
	ForEachView(fRoot.get(), [&](BView* view) {
		if (view->fSerial == serial)
			found = view;
	});
	return found;
}

void WindowCore::HandlePaste(BMessage* message)
{
	int64 serial = 0;
	std::string text;
	if (!message->GetBool("found", false) || message->FindInt64("view", &serial) != B_OK
		|| message->FindString("text", &text) != B_OK)
		return;
	BView* view = FindSerial(static_cast<uint64>(serial));
	auto* field = dynamic_cast<BTextControl*>(view);
	// The text arrives some time after it was asked for. It goes in only if the asking field still
	// exists and still has the focus.
	if (field != nullptr && view == fFocus)
		field->InsertPasted(text);
}

void WindowCore::OpenMenu(BMenuField* field, bool byKeyboard)
{
	if (fTracker != nullptr) {
		// Asking for the menu that is already open only closes it; for another field, the old menu
		// closes and the new one opens.
		const bool same = fTracker->Field() == field;
		CloseMenu();
		if (same)
			return;
	}
	BMenu* menu = field->Menu();
	if (menu == nullptr || menu->CountItems() == 0 || !fShown)
		return;
	BPoint pointer;
	if (fCurrentInput == nullptr || fCurrentInput->FindPoint("where", &pointer) != B_OK)
		pointer = field->ConvertToWindow(field->MenuBox().LeftTop());
	// The menu will take the mouse release, so the field would otherwise still count as pressed
	// after the menu has closed.
	fMouseView = nullptr;
	fTracker = std::make_unique<MenuTracker>(*this, field, byKeyboard, pointer);
	field->Invalidate();
}

void WindowCore::OpenPopUp(BMenu* menu, BPoint screenWhere, bool byKeyboard)
{
	CloseMenu();
	if (menu == nullptr || menu->CountItems() == 0 || !fShown)
		return;
	// The tracker wants the pointer in window coordinates. The current event's own point is used
	// when it has one, otherwise the place of the pop-up.
	BPoint pointer = screenWhere - fFrame.LeftTop();
	if (fCurrentInput != nullptr)
		fCurrentInput->FindPoint("where", &pointer);
	fMouseView = nullptr;
	fTracker = std::make_unique<MenuTracker>(*this, menu, screenWhere, byKeyboard, pointer);
}

void WindowCore::CloseMenu()
{
	if (fTracker == nullptr)
		return;
	BMenuField* field = fTracker->Field();
	fTracker.reset();
	if (field != nullptr)
		field->Invalidate();
}

void WindowCore::FinishMenuIfDone()
{
	if (fTracker == nullptr || !fTracker->Finished())
		return;
	// Both are read before CloseMenu, which destroys the tracker.
	const int32 chosen = fTracker->Chosen();
	BMenu* menu = fTracker->Menu();
	CloseMenu();
	BMenuItem* item = menu->ItemAt(chosen);
	if (item == nullptr || item->IsSeparator() || !item->IsEnabled())
		return;
	if (menu->IsRadioMode())
		item->SetMarked(true);
	if (item->Message() == nullptr)
		return;
	// Sent as a copy, so that the item's own message does not gather another "when" and "index" at
	// each choice.
	BMessage copy(*item->Message());
	copy.AddInt64("when", system_time());
	copy.AddInt32("index", chosen);
	fWindow.PostMessage(&copy);
}

void WindowCore::MenuChanged(BMenu* menu, bool structural)
{
	if (fTracker == nullptr || fTracker->Menu() != menu)
		return;
	fTracker->MenuChanged(structural);
	if (fTracker->Finished())
		CloseMenu();
}

void WindowCore::SetSelectionText(Selection which, const std::string& text)
{
	if (BackendWindow* backend = Backend())
		backend->SetSelectionText(which, text);
}

void WindowCore::RequestPaste(BView* requester, Selection which)
{
	// The serial and the reply code tell SelectionText where the answer goes: a code of 0 means to
	// this view. There is one pair for the window, so a newer request replaces an older one.
	fPasteView = requester->fSerial;
	fPasteReply = 0;
	if (BackendWindow* backend = Backend())
		backend->RequestSelectionText(which);
}

std::vector<BView*> WindowCore::PulseViews() const
{
	std::vector<BView*> views;
	ForEachView(fRoot.get(), [&](BView* view) {
		if ((view->Flags() & B_PULSE_NEEDED) != 0 && !view->IsHidden())
			views.push_back(view);
	});
	return views;
}

void WindowCore::WaitForMessages(bigtime_t timeout, int queueFd)
{
	int eventFd = -1;
	bool eventsWaiting = false;
	// Everything up to the wait happens under the lock, in this order: events come in, state goes
	// out, dirty parts are painted, and then syncs are answered. The lock is released before
	// sleeping, so other threads can use the window meanwhile.
	if (!fWindow.Lock())
		return;
	if (BackendWindow* backend = Backend()) {
		backend->DispatchEvents();
		SyncBackend();
		Paint();
		for (uint64 token : fSyncsDone)
			backend->SyncDone(token);
		fSyncsDone.clear();
		eventsWaiting = backend->PrepareToWait();
		eventFd = backend->EventFd();
	}
	fWindow.Unlock();
	// Events that are already read in would not make the descriptor readable, so waiting now could
	// leave them lying.
	if (eventsWaiting)
		return;

	pollfd fds[2] = {{queueFd, POLLIN, 0}, {eventFd, POLLIN, 0}};
	// Without an event descriptor only the queue is watched.
	const nfds_t count = eventFd >= 0 ? 2 : 1;
	timespec wait{};
	timespec* limit = nullptr;
	if (timeout != B_INFINITE_TIMEOUT) {
		timeout = std::max<bigtime_t>(0, timeout);
		// Microseconds are split for ppoll: 2500000 gives 2 seconds and 500000000 nanoseconds.
		wait.tv_sec = static_cast<time_t>(timeout / 1000000);
		wait.tv_nsec = static_cast<long>(timeout % 1000000) * 1000;
		limit = &wait;
	}
	ppoll(fds, count, limit, nullptr);
}

bigtime_t WindowCore::NextWakeup()
{
	if (!fWindow.Lock())
		return B_INFINITE_TIMEOUT;
	// The answer is a moment on the system_time clock, not a span. With no visible view that wants
	// a pulse and no menu open, it stays infinite.
	bigtime_t next = B_INFINITE_TIMEOUT;
	if (fShown && fPulseRate > 0 && !PulseViews().empty())
		next = fNextPulse;
	if (fTracker != nullptr)
		next = std::min(next, fTracker->NextWakeup());
	fWindow.Unlock();
	return next;
}

void WindowCore::TimerFired()
{
	if (!fWindow.Lock())
		return;
	const bigtime_t now = system_time();
	if (fShown && fPulseRate > 0 && now >= fNextPulse) {
		// Adding to the time that was due keeps the beat steady, and missed beats are skipped.
		// With a rate of 500 due at 1000, firing at 1200 gives 1500; firing at 1700 gives 2200.
		fNextPulse += fPulseRate;
		if (fNextPulse <= now)
			fNextPulse = now + fPulseRate;
		std::vector<uint64> serials;
		for (BView* view : PulseViews())
			serials.push_back(view->fSerial);
		// Looked up one by one: a pulse may remove views that come after it.
		for (uint64 serial : serials) {
			if (BView* view = FindSerial(serial))
				view->Pulse();
		}
	}
	if (fTracker != nullptr) {
		fTracker->TimerFired();
		FinishMenuIfDone();
	}
	fWindow.Unlock();
}

void WindowCore::InputEvent(BackendSurface& surface, const BMessage& message)
{
	BMessage copy(message);
	// Stamped on arrival, before the message waits in the queue, for the gate that checks it at
	// dispatch.
	ModalGate::StampInput(copy);
	if (&surface != fBackend.get()) {
		if (fTracker == nullptr || &surface != fTracker->Surface())
			return;
		BPoint where;
		if (copy.FindPoint("where", &where) == B_OK) {
			copy.RemoveName("where");
			// The open menu's surface reports points from its own corner. With the menu at (300,
			// 200) and the window at (100, 50), its point (5, 5) becomes (205, 155) in the window.
			// Input from any other surface is dropped.
			copy.AddPoint("where", where + fTracker->Frame().LeftTop() - fFrame.LeftTop());
		}
	}
	fWindow.PostMessage(&copy);
}

void WindowCore::CloseRequested()
{
	// A modal window has no close box: it ends only by its own answer, and whoever waits for
	// that answer still holds a pointer to it.
	if ((fFlags & B_NOT_CLOSABLE) != 0 || fKind == WindowKind::Modal
		|| (!HoldsOthersBack() && ModalGate::Up())) {
		beep();
		return;
	}
	// Closing is only asked for here; the request waits its turn in the queue behind earlier
	// messages.
	BMessage quit(B_QUIT_REQUESTED);
	ModalGate::StampInput(quit);
	fWindow.PostMessage(&quit);
}

void WindowCore::FocusEvent(bool focused)
{
	if (focused == fActive)
		return;
	fActive = focused;
	if (fFocus != nullptr)
		fFocus->Invalidate();
}

void WindowCore::FrameMoved(BPoint leftTop)
{
	// The backend reports this move itself, so fBackendMoved stays unset and the move is not sent
	// back to it.
	fFrame.OffsetTo(leftTop);
	NoteWindowFrame(this, fFrame);
}

void WindowCore::PopUpDismissed(BackendSurface& popUp)
{
	if (fTracker != nullptr && &popUp == fTracker->Surface())
		CloseMenu();
}

void WindowCore::RequestSelectionText(Selection which, uint32 what)
{
	fPasteView = 0;
	fPasteReply = what;
	if (BackendWindow* backend = Backend())
		backend->RequestSelectionText(which);
}

void WindowCore::SelectionText(Selection, bool found, const std::string& text)
{
	if (fPasteReply != 0) {
		BMessage reply(fPasteReply);
		// Used once: the code is cleared, so that a later answer is not taken for this one. The
		// reply is posted even when nothing was found.
		fPasteReply = 0;
		reply.AddBool("found", found);
		reply.AddString("text", text);
		fWindow.PostMessage(&reply);
		return;
	}
	BMessage paste(kMsgPaste);
	paste.AddBool("found", found);
	paste.AddString("text", text);
	paste.AddInt64("view", static_cast<int64>(fPasteView));
	fWindow.PostMessage(&paste);
}

void WindowCore::SyncRequested(uint64 token)
{
	BMessage marker(kMsgIdle);
	marker.AddInt64("token", static_cast<int64>(token));
	// No count of handled messages matches -1, so the marker goes round the queue at least once
	// before it can be done.
	marker.AddInt64("after", -1);
	marker.AddBool("sync", true);
	fWindow.PostMessage(&marker);
}

}  // namespace kit
