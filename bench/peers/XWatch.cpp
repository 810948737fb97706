/*
 * Keeps a model of the root window's children, fed by X events, and answers timing questions from
 * it. Pump reads the connection, stamps each event and hands it to Handle, which updates fTops and
 * fStack and files each drawing under the window on top there. The Wait methods look at that model
 * first and pump only while the answer is missing, so something that has already happened is still
 * found. Click, Key and Type send input and read no events; their stamps serve as the start for a
 * later wait.
 */
#include "XWatch.h"

#include "Clock.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <poll.h>

namespace {

// The windows watched belong to other processes and may go at any moment: a title asked of a
// window that has gone fails, which is expected and changes nothing here.
int ignore_x_error(Display*, XErrorEvent*)
{
	// Xlib's default handler would end the process. The value returned is ignored.
	return 0;
}

// Edges are half open: x 10 with width 5 covers 10 to 14, so a rectangle starting at 15 does not
// meet it. The sums are made as int and cannot wrap.
bool intersects(const XRectangle& a, const XRectangle& b)
{
	return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height
		&& b.y < a.y + a.height;
}

}  // namespace

// On failure fDisplay stays null and fError holds the reason, so callers ask Connected() before
// anything else.
XWatch::XWatch(const std::string& displayName)
{
	fDisplay = XOpenDisplay(displayName.c_str());
	if (fDisplay == nullptr) {
		fError = "cannot open display " + displayName;
		return;
	}
	XSetErrorHandler(ignore_x_error);
	int damageError = 0;
	int major = 0, minor = 0, event = 0, error = 0;
	if (!XDamageQueryExtension(fDisplay, &fDamageEvent, &damageError)
		|| !XTestQueryExtension(fDisplay, &event, &error, &major, &minor)) {
		fError = "the X server lacks DAMAGE or XTEST";
		XCloseDisplay(fDisplay);
		fDisplay = nullptr;
		return;
	}
	const Window root = DefaultRootWindow(fDisplay);
	XSelectInput(fDisplay, root, SubstructureNotifyMask);
	// Raw rectangles are reported for every drawing. The other report levels fall silent until the
	// damage is subtracted, which would take a request each time.
	fDamage = XDamageCreate(fDisplay, root, XDamageReportRawRectangles);
	// The keyboard mapping is fetched now, not at the first key typed.
	XKeysymToKeycode(fDisplay, XK_Shift_L);
	// Waits until the server has acted on the requests above, so a program started next cannot
	// make a window unseen.
	XSync(fDisplay, False);
}

XWatch::~XWatch()
{
	// Closing the connection also frees the damage object on the server.
	if (fDisplay != nullptr)
		XCloseDisplay(fDisplay);
}

// The whole rectangle goes to the highest mapped window that it overlaps, even by one pixel.
XWatch::TopLevel* XWatch::TopAt(const XRectangle& area)
{
	for (auto window = fStack.rbegin(); window != fStack.rend(); ++window) {
		// Every id in fStack has an entry in fTops, so this lookup adds none.
		TopLevel& top = fTops[*window];
		const XRectangle inside{static_cast<short>(top.x), static_cast<short>(top.y),
			static_cast<unsigned short>(top.width), static_cast<unsigned short>(top.height)};
		if (top.mapped && intersects(area, inside))
			return &top;
	}
	return nullptr;
}

// `above` is the sibling directly beneath `window`, and None means the bottom. With A B C,
// Restack(A, B) gives B A C. An unknown sibling puts the window on top.
void XWatch::Restack(Window window, Window above)
{
	fStack.erase(std::remove(fStack.begin(), fStack.end(), window), fStack.end());
	if (above == None) {
		fStack.insert(fStack.begin(), window);
		return;
	}
	auto sibling = std::find(fStack.begin(), fStack.end(), above);
	fStack.insert(sibling == fStack.end() ? fStack.end() : sibling + 1, window);
}

void XWatch::Handle(const XEvent& event, int64_t arrivedNs)
{
	const Window root = DefaultRootWindow(fDisplay);
	// The server assigns extension event numbers at run time, so this one cannot be a case label
	// below.
	if (event.type == fDamageEvent + XDamageNotify) {
		const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
		TopLevel* top = TopAt(damage.area);
		if (top == nullptr)
			return;
		XRectangle area = damage.area;
		// Root coordinates become the window's own: damage at x 130 on a window at 100 is kept as
		// 30. It is negative when the drawing starts left of the window.
		area.x = static_cast<short>(area.x - top->x);
		area.y = static_cast<short>(area.y - top->y);
		top->drawn.emplace_back(arrivedNs, area);
		return;
	}
	switch (event.type) {
		case CreateNotify: {
			const XCreateWindowEvent& created = event.xcreatewindow;
			if (created.parent != root)
				break;
			// The X server reuses the ids of a client that has gone.
			TopLevel& top = fTops[created.window] = TopLevel();
			// X reports the outer corner, while drawings and clicks count from inside the border:
			// x 10 with border 2 gives 12.
			top.x = created.x + created.border_width;
			top.y = created.y + created.border_width;
			top.width = created.width;
			top.height = created.height;
			top.createdNs = arrivedNs;
			fStack.erase(std::remove(fStack.begin(), fStack.end(), created.window), fStack.end());
			// X places a new window above its siblings.
			fStack.push_back(created.window);
			break;
		}
		case ConfigureNotify: {
			const XConfigureEvent& configured = event.xconfigure;
			auto top = fTops.find(configured.window);
			if (configured.event != root || top == fTops.end() || top->second.gone)
				break;
			top->second.x = configured.x + configured.border_width;
			top->second.y = configured.y + configured.border_width;
			top->second.width = configured.width;
			top->second.height = configured.height;
			Restack(configured.window, configured.above);
			break;
		}
		case CirculateNotify: {
			const XCirculateEvent& circulated = event.xcirculate;
			if (circulated.event != root || fTops.count(circulated.window) == 0)
				break;
			fStack.erase(std::remove(fStack.begin(), fStack.end(), circulated.window),
				fStack.end());
			fStack.insert(circulated.place == PlaceOnTop ? fStack.end() : fStack.begin(),
				circulated.window);
			break;
		}
		case MapNotify:
			if (event.xmap.event == root && fTops.count(event.xmap.window) != 0) {
				TopLevel& top = fTops[event.xmap.window];
				top.mapped = true;
				top.mappedNs = arrivedNs;
			}
			break;
		case UnmapNotify:
			if (event.xunmap.event == root && fTops.count(event.xunmap.window) != 0) {
				// Unmapping counts as gone, which is what WaitGone waits for. Only a new
				// CreateNotify for the id clears the flag.
				fTops[event.xunmap.window].mapped = false;
				fTops[event.xunmap.window].gone = true;
			}
			break;
		case ReparentNotify:
			// Taken away from the root window (by a window manager): no longer a top-level
			// window of its own.
			if (event.xreparent.event == root && event.xreparent.parent != root
				&& fTops.count(event.xreparent.window) != 0) {
				fTops[event.xreparent.window].mapped = false;
				fStack.erase(std::remove(fStack.begin(), fStack.end(), event.xreparent.window),
					fStack.end());
			}
			break;
		case DestroyNotify:
			if (event.xdestroywindow.event == root && fTops.count(event.xdestroywindow.window)) {
				TopLevel& top = fTops[event.xdestroywindow.window];
				top.mapped = false;
				top.gone = true;
				fStack.erase(std::remove(fStack.begin(), fStack.end(), event.xdestroywindow.window),
					fStack.end());
			}
			break;
		default:
			break;
	}
}

// Without `once` it runs to the deadline and returns false. Events taken in by one read share one
// stamp.
bool XWatch::Pump(int64_t deadlineNs, bool once)
{
	bool handled = false;
	int64_t readNs = now_ns();
	while (true) {
		// Events already queued were read by the last request that waited for a reply (after
		// the program's start): they count as read now.
		while (XEventsQueued(fDisplay, QueuedAlready) > 0) {
			XEvent event;
			XNextEvent(fDisplay, &event);
			Handle(event, readNs);
			handled = true;
		}
		if (handled && once)
			return true;
		// Checked after the queue is emptied, so events already read are handled even when the
		// deadline has passed.
		const int64_t left = deadlineNs - now_ns();
		if (left <= 0)
			return false;
		pollfd readable{ConnectionNumber(fDisplay), POLLIN, 0};
		// poll's whole milliseconds would add up to 1 ms to a figure; ppoll waits to the ns.
		const timespec wait{
			static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
		// A timeout or a signal gives 0 or less; the loop then checks the queue and the clock
		// again.
		if (ppoll(&readable, 1, &wait, nullptr) > 0) {
			readNs = now_ns();
			XEventsQueued(fDisplay, QueuedAfterReading);
		}
	}
}

// Asks the server once per window and keeps the answer, empty if there was no name. Events that
// arrive during the round trip stay queued for the next Pump.
const std::string& XWatch::Title(Window window)
{
	TopLevel& top = fTops[window];
	if (!top.title) {
		char* name = nullptr;
		top.title = "";
		if (XFetchName(fDisplay, window, &name) != 0 && name != nullptr) {
			top.title = name;
			XFree(name);
		}
	}
	return *top.title;
}

std::optional<XWatch::Shown> XWatch::WaitShown(const std::string& title, int64_t sinceNs,
	int quietMs, int timeoutMs)
{
	const int64_t deadline = now_ns() + int64_t{timeoutMs} * kNsPerMs;
	const int64_t quiet = int64_t{quietMs} * kNsPerMs;
	while (true) {
		// The earliest moment at which a window drawing now may have finished its first frame.
		int64_t wakeNs = deadline;
		for (auto& [window, top] : fTops) {
			// A title not fetched yet does not rule a window out; a fetched one that differs does,
			// so other windows are asked only once.
			if (top.createdNs < sinceNs || top.mappedNs == 0 || top.gone
				|| (top.title && *top.title != title))
				continue;
			const auto first = std::find_if(top.drawn.begin(), top.drawn.end(),
				[&](const auto& drawing) { return drawing.first >= top.mappedNs; });
			if (first == top.drawn.end())
				continue;
			const int64_t last = top.drawn.back().first;
			// With the last drawing at 50 ms and 100 ms of quiet asked, the frame counts as
			// complete at 150 ms, and Pump sleeps no longer than that.
			if (now_ns() < last + quiet) {
				wakeNs = std::min(wakeNs, last + quiet);
				continue;
			}
			if (Title(window) == title)
				return Shown{window, top.mappedNs, first->first, last};
		}
		if (now_ns() >= deadline)
			return std::nullopt;
		// The result is not needed: a new event and a passed wake time both call for another look.
		Pump(wakeNs, true);
	}
}

// Returns the latest of the areas' first touches: areas first touched at 5 and 9 give 9, even if
// the first is drawn again at 12. With no areas it returns 0 at once.
std::optional<int64_t> XWatch::WaitDrawn(Window top, const std::vector<XRectangle>& areas,
	int64_t sinceNs, int timeoutMs)
{
	const int64_t deadline = now_ns() + int64_t{timeoutMs} * kNsPerMs;
	while (true) {
		std::vector<bool> touched(areas.size(), false);
		int64_t last = 0;
		// The drawings are in order of arrival: skip those before `sinceNs` without looking.
		const auto& drawn = fTops[top].drawn;
		const auto first = std::lower_bound(drawn.begin(), drawn.end(), sinceNs,
			[](const auto& drawing, int64_t when) { return drawing.first < when; });
		for (auto drawing = first; drawing != drawn.end(); ++drawing) {
			const auto& [arrived, area] = *drawing;
			for (size_t i = 0; i < areas.size(); i++) {
				if (!touched[i] && intersects(area, areas[i])) {
					touched[i] = true;
					last = std::max(last, arrived);
				}
			}
		}
		if (std::all_of(touched.begin(), touched.end(), [](bool t) { return t; }))
			return last;
		if (!Pump(deadline, true))
			return std::nullopt;
	}
}

bool XWatch::WaitGone(Window top, int timeoutMs)
{
	const int64_t deadline = now_ns() + int64_t{timeoutMs} * kNsPerMs;
	while (!fTops[top].gone) {
		if (!Pump(deadline, true))
			return false;
	}
	return true;
}

// Any event, from any window, starts the quiet time anew. The caller is not told whether quiet or
// the timeout ended it.
void XWatch::Settle(int quietMs, int timeoutMs)
{
	const int64_t deadline = now_ns() + int64_t{timeoutMs} * kNsPerMs;
	while (now_ns() < deadline) {
		if (!Pump(std::min(deadline, now_ns() + int64_t{quietMs} * kNsPerMs), true))
			return;
	}
}

// XTEST wants root coordinates, so the window's last known place is added: 72 in a window at 100
// is 172. A move not yet pumped is not taken into account.
int64_t XWatch::Click(Window top, int x, int y)
{
	const TopLevel& where = fTops[top];
	XTestFakeMotionEvent(fDisplay, DefaultScreen(fDisplay), where.x + x, where.y + y, 0);
	XTestFakeButtonEvent(fDisplay, 1, True, 0);
	XTestFakeButtonEvent(fDisplay, 1, False, 0);
	const int64_t sent = now_ns();
	XFlush(fDisplay);
	return sent;
}

// Sends the key that carries `keysym` but does not work out whether it needs Shift; the caller
// says so. Shift goes down before the key and up after it.
int64_t XWatch::Key(unsigned long keysym, Modifier modifier)
{
	// The constructor has already fetched the mapping, so these lookups are local and add no round
	// trip to the timing.
	const KeyCode shift = XKeysymToKeycode(fDisplay, XK_Shift_L);
	const KeyCode code = XKeysymToKeycode(fDisplay, keysym);
	if (modifier == Modifier::kShift)
		XTestFakeKeyEvent(fDisplay, shift, True, 0);
	XTestFakeKeyEvent(fDisplay, code, True, 0);
	XTestFakeKeyEvent(fDisplay, code, False, 0);
	if (modifier == Modifier::kShift)
		XTestFakeKeyEvent(fDisplay, shift, False, 0);
	const int64_t sent = now_ns();
	XFlush(fDisplay);
	return sent;
}

void XWatch::Type(const std::string& text)
{
	// Latin-1 keysyms equal their character codes, so a digit can be passed on as it is.
	for (char c : text)
		Key(c == '.' ? XK_period : static_cast<unsigned long>(c));
}
