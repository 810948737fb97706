/*
 * Drives a window from a test as a user would: the input helpers build messages and post them to
 * the window's queue, so they return before the input has been handled. WaitIdle waits for the
 * effect, and the helpers that open a menu or choose from it call it between their steps. Window
 * state is read under the window's lock, which is dropped before posting or waiting, because the
 * window's thread needs it to handle messages. Images are likewise rendered under the lock and
 * written to disk after it.
 */
#include "KitTesting.h"

#include "BeepCounter.h"
#include <headless/HeadlessBackend.h>
#include "MenuTracker.h"
#include "ModalGate.h"
#include "Utf8.h"
#include "WindowCore.h"

#include <AppDefs.h>
#include <Menu.h>
#include <MenuField.h>
#include <Message.h>
#include <OS.h>
#include <Slider.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace kit::testing {
namespace {

// Chooses the headless display for every test process before any window exists.
const bool sHeadless = [] {
	// Overwrite is 0, so a display already named in the environment wins.
	setenv("SCANWRIGHT_DISPLAY", "headless", 0);
	return true;
}();

void Post(BWindow* window, BMessage& message)
{
	message.AddInt64("when", system_time());
	kit::ModalGate::StampInput(message);
	window->PostMessage(&message);
}

void PostMouse(BWindow* window, uint32 what, BPoint where, uint32 buttons, uint32 modifiers,
	int32 clicks)
{
	BMessage message(what);
	message.AddPoint("where", where);
	message.AddInt32("buttons", static_cast<int32>(buttons));
	message.AddInt32("modifiers", static_cast<int32>(modifiers));
	// Only a press carries a click count; the 0 that moves and releases pass is not sent.
	if (what == B_MOUSE_DOWN)
		message.AddInt32("clicks", clicks);
	Post(window, message);
}

// `key` is the first byte and `bytes` the whole character: for "é" they are 0xC3 and the pair 0xC3
// 0xA9.
void PostKey(BWindow* window, uint8 key, std::string_view bytes, uint32 modifiers,
	int32 keyCode = 0)
{
	BMessage message(B_KEY_DOWN);
	message.AddInt32("byte", key);
	message.AddString("bytes", std::string(bytes));
	message.AddInt32("key", keyCode);
	message.AddInt32("modifiers", static_cast<int32>(modifiers));
	Post(window, message);
}

BPoint Middle(BRect rect)
{
	return BPoint(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2);
}

}  // namespace

bool WaitIdle(BWindow* window, bigtime_t timeout)
{
	if (window == nullptr) {
		ADD_FAILURE() << "WaitIdle: no window";
		return false;
	}
	std::shared_ptr<IdleBarrier> barrier;
	bool started = false;
	// A window that cannot be locked is taken to be gone, with nothing left to handle, so it
	// counts as idle.
	if (!window->Lock())
		return true;
	// The shared pointer keeps the barrier alive for the wait below, which runs without the
	// window's lock.
	barrier = window->Internals().Barrier();
	started = window->Internals().HasStarted();
	window->Unlock();
	if (!started) {
		ADD_FAILURE() << "WaitIdle: window \"" << window->Title()
					  << "\" was never shown, so nothing handles its messages";
		return false;
	}
	// The marker joins the queue behind the input posted so far, and its own token tells this wait
	// from others on the same barrier.
	const uint64 token = barrier->NewToken();
	BMessage marker(kMsgIdle);
	marker.AddInt64("token", static_cast<int64>(token));
	marker.AddInt64("after", -1);
	marker.AddBool("sync", false);
	if (window->PostMessage(&marker) != B_OK)
		return true;
	if (!barrier->WaitFor(token, timeout)) {
		ADD_FAILURE() << "WaitIdle: the window was still busy after " << timeout / 1000 << " ms";
		return false;
	}
	return true;
}

void MouseDown(BWindow* window, BPoint where, uint32 buttons, int32 clicks, uint32 modifiers)
{
	PostMouse(window, B_MOUSE_DOWN, where, buttons, modifiers, clicks);
}

void MouseMove(BWindow* window, BPoint where, uint32 buttons, uint32 modifiers)
{
	PostMouse(window, B_MOUSE_MOVED, where, buttons, modifiers, 0);
}

void MouseUp(BWindow* window, BPoint where, uint32 modifiers)
{
	PostMouse(window, B_MOUSE_UP, where, 0, modifiers, 0);
}

// Posts one press and one release with no wait between them. With `clicks` 2 that is a single
// press marked as the second, so a test that also needs the first click's effect has to send that
// one before.
void Click(BWindow* window, BPoint where, int32 clicks, uint32 modifiers, uint32 buttons)
{
	MouseDown(window, where, buttons, clicks, modifiers);
	MouseUp(window, where, modifiers);
}

void Drag(BWindow* window, BPoint from, BPoint to, int32 steps)
{
	// At least one move is sent, which also keeps the division below from having a zero divisor.
	// From x 0 to 100 in 4 steps the moves are at 25, 50, 75 and 100, so the pointer is at `to`
	// before the release.
	steps = std::max(1, steps);
	MouseDown(window, from);
	for (int32 i = 1; i <= steps; i++) {
		const float t = static_cast<float>(i) / steps;
		MouseMove(window, BPoint(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t),
			B_PRIMARY_MOUSE_BUTTON);
	}
	MouseUp(window, to);
}

void Wheel(BWindow* window, BPoint where, float notches)
{
	BMessage message(B_MOUSE_WHEEL_CHANGED);
	message.AddPoint("where", where);
	message.AddFloat("be:wheel_delta_y", notches);
	message.AddInt32("modifiers", 0);
	Post(window, message);
}

// Goes through screen coordinates: with the window at (100, 50) and the view at (10, 20) inside
// it, the view's (3, 4) is (113, 74) on the screen and (13, 24) in the window. Without a window or
// its lock the point comes back unconverted.
BPoint ToWindow(const BView* view, BPoint where)
{
	BWindow* window = view->Window();
	if (window == nullptr || !window->Lock())
		return where;
	const BPoint point = view->ConvertToScreen(where) - window->Frame().LeftTop();
	window->Unlock();
	return point;
}

void ClickView(BView* view, int32 clicks, uint32 modifiers)
{
	BPoint middle;
	// Without a window `middle` keeps its default, and the overload called below reports the
	// failure instead of using it.
	if (BWindow* window = view->Window(); window != nullptr && window->Lock()) {
		middle = Middle(view->Bounds());
		window->Unlock();
	}
	ClickView(view, middle, clicks, modifiers);
}

void ClickView(BView* view, BPoint where, int32 clicks, uint32 modifiers)
{
	if (view->Window() == nullptr) {
		ADD_FAILURE() << "ClickView: the view is not in a window";
		return;
	}
	Click(view->Window(), ToWindow(view, where), clicks, modifiers);
}

void DragInView(BView* view, BPoint from, BPoint to, int32 steps)
{
	if (view->Window() == nullptr) {
		ADD_FAILURE() << "DragInView: the view is not in a window";
		return;
	}
	// Both ends are converted before the press is posted, so a view that scrolls or moves during
	// the drag does not shift the target.
	Drag(view->Window(), ToWindow(view, from), ToWindow(view, to), steps);
}

// Sends exactly one byte as the text, so characters that take several bytes in UTF-8 go through
// TypeText instead.
void PressKey(BWindow* window, uint8 key, uint32 modifiers)
{
	PostKey(window, key, std::string_view(reinterpret_cast<const char*>(&key), 1), modifiers);
}

void PressFunctionKey(BWindow* window, int32 key, uint32 modifiers)
{
	// Function keys share this one byte; the key code in "key" tells them apart.
	const char code = static_cast<char>(B_FUNCTION_KEY);
	PostKey(window, B_FUNCTION_KEY, std::string_view(&code, 1), modifiers, key);
}

// Posts one key press per character, not per byte: "aé" gives two messages, with one and two
// bytes. Null types nothing, and modifiers are 0 even for capitals.
void TypeText(BWindow* window, const char* text)
{
	const std::string valid = ValidUtf8(text != nullptr ? text : "");
	for (int32 at = 0; at < static_cast<int32>(valid.size());) {
		const int32 next = NextCharacter(valid, at);
		const std::string_view character(valid.data() + at, static_cast<size_t>(next - at));
		PostKey(window, static_cast<uint8>(character[0]), character, 0);
		at = next;
	}
}

void DragSlider(BSlider* slider, int32 value)
{
	BWindow* window = slider->Window();
	if (window == nullptr) {
		ADD_FAILURE() << "DragSlider: the slider is not in a window";
		return;
	}
	BPoint from;
	BPoint to;
	if (!window->Lock())
		return;
	const float middle = slider->Bounds().Height() / 2;
	// The drag starts at the slider's present value, so queued input that would change the value
	// has to be waited for before this call.
	from = BPoint(slider->TrackPosition(slider->Value()), middle);
	to = BPoint(slider->TrackPosition(value), middle);
	window->Unlock();
	DragInView(slider, from, to);
}

bool OpenMenu(BMenuField* field)
{
	BWindow* window = field->Window();
	if (window == nullptr) {
		ADD_FAILURE() << "OpenMenu: the menu field is not in a window";
		return false;
	}
	// Whatever was sent before (an Escape, say) must have taken effect before the menu's state
	// is looked at.
	if (!WaitIdle(window))
		return false;
	// A little to the right of the divider and halfway down, which is the menu part of the field
	// and not its label.
	BPoint where;
	if (!window->Lock())
		return false;
	where = BPoint(field->Divider() + 4, field->Bounds().Height() / 2);
	window->Unlock();
	// A menu that is already open gets no click, so the call then succeeds without sending input.
	if (!IsMenuOpen(window)) {
		ClickView(field, where);
		if (!WaitIdle(window))
			return false;
	}
	if (!IsMenuOpen(window)) {
		ADD_FAILURE() << "OpenMenu: the menu of \"" << field->Label() << "\" did not open";
		return false;
	}
	return true;
}

bool ChooseMenuItem(BMenuField* field, int32 index)
{
	if (!OpenMenu(field))
		return false;
	return ChooseOpenMenuItem(field->Window(), index);
}

bool ChooseOpenMenuItem(BWindow* window, int32 index)
{
	if (!WaitIdle(window))
		return false;
	BRect item;
	float notches = 0;
	if (!window->Lock())
		return false;
	const MenuTracker* tracker = window->Internals().OpenMenuTracker();
	// The index is checked under the same lock that guards the tracker, before it is used to ask
	// for a frame.
	if (tracker == nullptr || index < 0 || index >= tracker->Menu()->CountItems()) {
		window->Unlock();
		ADD_FAILURE() << "ChooseOpenMenuItem: no item " << index << " in an open menu";
		return false;
	}
	item = tracker->VisibleItemFrame(index);
	notches = tracker->WheelDeltaToShow(index);
	// The tracker's frames are in screen coordinates while mouse messages take window coordinates,
	// so this origin is subtracted from both points.
	const BPoint origin = window->Frame().LeftTop();
	const BPoint inside = Middle(tracker->Frame()) - origin;
	window->Unlock();

	// An invalid frame means that the item is scrolled out of sight. The wheel is turned over the
	// middle of the menu by the distance the tracker gave.
	if (!item.IsValid()) {
		Wheel(window, inside, notches);
		if (!WaitIdle(window) || !window->Lock())
			return false;
		// The tracker is fetched again because the menu may have closed while the window was
		// unlocked; the old pointer could dangle.
		tracker = window->Internals().OpenMenuTracker();
		item = tracker != nullptr ? tracker->VisibleItemFrame(index) : BRect();
		window->Unlock();
	}
	if (!item.IsValid()) {
		ADD_FAILURE() << "ChooseOpenMenuItem: item " << index << " could not be scrolled into view";
		return false;
	}
	Click(window, Middle(item) - origin);
	return WaitIdle(window);
}

// Does not wait for queued input, so call WaitIdle first to see its effect. False also when the
// window cannot be locked.
bool IsMenuOpen(BWindow* window)
{
	if (!window->Lock())
		return false;
	const bool open = window->Internals().OpenMenuTracker() != nullptr;
	window->Unlock();
	return open;
}

// Gives -1 when no menu is open or the window cannot be locked.
int32 HighlightedMenuItem(BWindow* window)
{
	if (!window->Lock())
		return -1;
	const MenuTracker* tracker = window->Internals().OpenMenuTracker();
	const int32 index = tracker != nullptr ? tracker->Highlighted() : -1;
	window->Unlock();
	return index;
}

// The default rectangle, which is invalid, stands for no open menu.
BRect OpenMenuFrame(BWindow* window)
{
	if (!window->Lock())
		return BRect();
	const MenuTracker* tracker = window->Internals().OpenMenuTracker();
	const BRect frame = tracker != nullptr ? tracker->Frame() : BRect();
	window->Unlock();
	return frame;
}

namespace {

// Takes over the caller's reference to `image` and drops it whether or not the write succeeds. A
// null image gives false.
bool WritePng(cairo_surface_t* image, const std::string& path)
{
	if (image == nullptr)
		return false;
	const cairo_status_t status = cairo_surface_write_to_png(image, path.c_str());
	cairo_surface_destroy(image);
	return status == CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool RenderToPng(BWindow* window, const std::string& path)
{
	if (!window->Lock())
		return false;
	cairo_surface_t* image = window->Internals().RenderImage();
	window->Unlock();
	return WritePng(image, path);
}

bool PaintedAsDrawnAnew(BWindow* window, const std::string& name)
{
	if (!WaitIdle(window))
		return false;
	const bigtime_t deadline = system_time() + kIdleTimeout;
	while (true) {
		if (!window->Lock()) {
			ADD_FAILURE() << "PaintedAsDrawnAnew: the window is gone";
			return false;
		}
		WindowCore& core = window->Internals();
		// WaitIdle covers messages, but painting may still be due. Until it is done the loop
		// retries about every millisecond, unlocked while it sleeps so that the window can paint,
		// and gives up after kIdleTimeout.
		cairo_surface_t* painted = core.PaintPending() ? nullptr : core.PaintedImage();
		if (painted == nullptr) {
			window->Unlock();
			if (system_time() > deadline) {
				ADD_FAILURE() << "PaintedAsDrawnAnew: the window did not paint its changes";
				return false;
			}
			snooze(1000);
			continue;
		}
		// Drawn under the same lock as the painted image was taken, so the window's content cannot
		// change between the two.
		cairo_surface_t* drawn = core.RenderImage();
		// cairo requires a flush before the pixels of a surface are read directly.
		cairo_surface_flush(painted);
		cairo_surface_flush(drawn);
		int64 differing = 0;
		for (int y = 0; y < cairo_image_surface_get_height(drawn); y++) {
			// Rows are found by each surface's own stride, since the two may pad their rows
			// differently.
			const auto* a = reinterpret_cast<const uint32*>(cairo_image_surface_get_data(painted)
				+ y * cairo_image_surface_get_stride(painted));
			const auto* b = reinterpret_cast<const uint32*>(cairo_image_surface_get_data(drawn)
				+ y * cairo_image_surface_get_stride(drawn));
			for (int x = 0; x < cairo_image_surface_get_width(drawn); x++)
				differing += a[x] != b[x];
		}
		if (differing != 0) {
			// The painted surface stays the window's own, so it is copied while the lock is held
			// and the copy is written afterwards. The SOURCE operator copies alpha as it is
			// instead of blending.
			cairo_surface_t* kept = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
				cairo_image_surface_get_width(painted), cairo_image_surface_get_height(painted));
			cairo_t* cr = cairo_create(kept);
			cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
			cairo_set_source_surface(cr, painted, 0, 0);
			cairo_paint(cr);
			cairo_destroy(cr);
			window->Unlock();
			WritePng(kept, OutputPath(name + "-painted.png"));
			WritePng(drawn, OutputPath(name + "-drawn.png"));
			ADD_FAILURE() << differing
						  << " pixels of the painted window differ from the window "
							 "drawn anew; both images are in test-output/";
			return false;
		}
		window->Unlock();
		// WritePng releases `drawn` on the failing path; here nothing is written, so it is
		// released directly.
		cairo_surface_destroy(drawn);
		return true;
	}
}

bool RenderMenuToPng(BWindow* window, const std::string& path)
{
	if (!window->Lock())
		return false;
	MenuTracker* tracker = window->Internals().OpenMenuTracker();
	// Without an open menu the image is null, which WritePng turns into false.
	cairo_surface_t* image = tracker != nullptr ? tracker->RenderImage() : nullptr;
	window->Unlock();
	return WritePng(image, path);
}

std::string OutputPath(const std::string& name)
{
	const std::filesystem::path directory = std::filesystem::path(SW_BINARY_DIR) / "test-output";
	std::error_code error;
	// An error here is not reported; it shows when the caller fails to write its file.
	std::filesystem::create_directories(directory, error);
	return (directory / name).string();
}

int32 BeepCount()
{
	// The qualifier is needed: a plain BeepCount() would call this function again without end.
	return kit::BeepCount();
}

std::string ClipboardText()
{
	std::string text;
	// Reads the headless backend's own selection, not the desktop's clipboard.
	GetHeadlessSelection(Selection::Clipboard, &text);
	return text;
}

void SetClipboardText(const std::string& text)
{
	SetHeadlessSelection(Selection::Clipboard, text);
}

std::string PrimarySelectionText()
{
	std::string text;
	GetHeadlessSelection(Selection::Primary, &text);
	return text;
}

}  // namespace kit::testing
