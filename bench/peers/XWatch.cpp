#include "XWatch.h"

#include "Clock.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <poll.h>

namespace {

// The windows watched belong to other processes and may go at any moment: requests about a
// window that has gone fail, which is expected and changes nothing here.
int ignore_x_error(Display*, XErrorEvent*)
{
	return 0;
}

bool intersects(const XRectangle& a, const XRectangle& b)
{
	return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height
		&& b.y < a.y + a.height;
}

}  // namespace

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
	XSelectInput(fDisplay, DefaultRootWindow(fDisplay), SubstructureNotifyMask);
	XSync(fDisplay, False);
}

XWatch::~XWatch()
{
	if (fDisplay != nullptr)
		XCloseDisplay(fDisplay);
}

void XWatch::Track(Window window, Window top)
{
	if (fTracked.count(window) != 0)
		return;
	Tracked& tracked = fTracked[window];
	tracked.top = top;
	XSelectInput(fDisplay, window, SubstructureNotifyMask | StructureNotifyMask);
	tracked.damage = XDamageCreate(fDisplay, window, XDamageReportRawRectangles);
	UpdateOffset(window);

	// Subwindows made before the selection took effect send no CreateNotify.
	Window root = None, parent = None;
	Window* children = nullptr;
	unsigned int count = 0;
	if (XQueryTree(fDisplay, window, &root, &parent, &children, &count) != 0) {
		for (unsigned int i = 0; i < count; i++)
			Track(children[i], top);
		if (children != nullptr)
			XFree(children);
	}
}

void XWatch::UpdateOffset(Window window)
{
	Tracked& tracked = fTracked[window];
	if (window == tracked.top) {
		tracked.x = tracked.y = 0;
		return;
	}
	Window child = None;
	XTranslateCoordinates(fDisplay, window, tracked.top, 0, 0, &tracked.x, &tracked.y, &child);
}

void XWatch::Handle(const XEvent& event, int64_t arrivedNs)
{
	const Window root = DefaultRootWindow(fDisplay);
	if (event.type == fDamageEvent + XDamageNotify) {
		const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
		auto tracked = fTracked.find(damage.drawable);
		if (tracked == fTracked.end())
			return;
		XRectangle area = damage.area;
		area.x = static_cast<short>(area.x + tracked->second.x);
		area.y = static_cast<short>(area.y + tracked->second.y);
		fTops[tracked->second.top].drawn.emplace_back(arrivedNs, area);
		return;
	}
	switch (event.type) {
		case CreateNotify: {
			const XCreateWindowEvent& created = event.xcreatewindow;
			if (created.parent == root) {
				// The X server reuses the ids of a client that has gone.
				fTops[created.window] = TopLevel();
				fTops[created.window].createdNs = arrivedNs;
				Track(created.window, created.window);
			} else if (auto parent = fTracked.find(created.parent); parent != fTracked.end()) {
				Track(created.window, parent->second.top);
			}
			break;
		}
		case MapNotify:
			if (event.xmap.event == root && fTops.count(event.xmap.window) != 0) {
				TopLevel& top = fTops[event.xmap.window];
				top.mappedNs = arrivedNs;
				char* name = nullptr;
				if (XFetchName(fDisplay, event.xmap.window, &name) != 0 && name != nullptr) {
					top.title = name;
					XFree(name);
				}
			}
			break;
		case UnmapNotify:
			if (event.xunmap.event == root && fTops.count(event.xunmap.window) != 0)
				fTops[event.xunmap.window].gone = true;
			break;
		case DestroyNotify:
			if (fTops.count(event.xdestroywindow.window) != 0)
				fTops[event.xdestroywindow.window].gone = true;
			fTracked.erase(event.xdestroywindow.window);
			break;
		case ConfigureNotify:
			if (fTracked.count(event.xconfigure.window) != 0)
				UpdateOffset(event.xconfigure.window);
			break;
		default:
			break;
	}
}

bool XWatch::Pump(int64_t deadlineNs, bool once)
{
	while (true) {
		while (XPending(fDisplay) > 0) {
			XEvent event;
			XNextEvent(fDisplay, &event);
			Handle(event, now_ns());
			if (once)
				return true;
		}
		const int64_t left = deadlineNs - now_ns();
		if (left <= 0)
			return false;
		pollfd readable{ConnectionNumber(fDisplay), POLLIN, 0};
		// poll's whole milliseconds would add up to 1 ms to a figure; ppoll waits to the ns.
		const timespec wait{static_cast<time_t>(left / 1000000000),
			static_cast<long>(left % 1000000000)};
		ppoll(&readable, 1, &wait, nullptr);
	}
}

std::optional<XWatch::Shown> XWatch::WaitShown(const std::string& title, int64_t sinceNs,
	int quietMs, int timeoutMs)
{
	const int64_t deadline = now_ns() + int64_t{timeoutMs} * kNsPerMs;
	Shown shown;
	while (shown.window == None) {
		for (const auto& [window, top] : fTops) {
			if (top.createdNs < sinceNs || top.mappedNs == 0 || top.title != title)
				continue;
			for (const auto& [arrived, area] : top.drawn) {
				if (arrived >= top.mappedNs) {
					shown = {window, top.mappedNs, arrived, arrived};
					break;
				}
			}
		}
		if (shown.window == None && !Pump(deadline, true))
			return std::nullopt;
	}
	// The rest of the first frame: drawing that follows with gaps shorter than `quietMs`.
	while (true) {
		const TopLevel& top = fTops[shown.window];
		shown.drawnNs = std::max(shown.drawnNs, top.drawn.back().first);
		const int64_t quietEnd = shown.drawnNs + int64_t{quietMs} * kNsPerMs;
		if (now_ns() >= deadline)
			return std::nullopt;
		if (!Pump(std::min(quietEnd, deadline), true) && now_ns() >= quietEnd)
			return shown;
	}
}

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

void XWatch::Settle(int quietMs, int timeoutMs)
{
	const int64_t deadline = now_ns() + int64_t{timeoutMs} * kNsPerMs;
	while (now_ns() < deadline) {
		if (!Pump(std::min(deadline, now_ns() + int64_t{quietMs} * kNsPerMs), true))
			return;
	}
}

XRectangle XWatch::Geometry(Window top)
{
	XWindowAttributes attributes;
	XRectangle geometry{};
	if (XGetWindowAttributes(fDisplay, top, &attributes) != 0) {
		Window child = None;
		int x = 0, y = 0;
		XTranslateCoordinates(fDisplay, top, attributes.root, 0, 0, &x, &y, &child);
		geometry = {static_cast<short>(x), static_cast<short>(y),
			static_cast<unsigned short>(attributes.width),
			static_cast<unsigned short>(attributes.height)};
	}
	return geometry;
}

int64_t XWatch::Click(Window top, int x, int y)
{
	const XRectangle where = Geometry(top);
	XTestFakeMotionEvent(fDisplay, DefaultScreen(fDisplay), where.x + x, where.y + y, 0);
	XSync(fDisplay, False);
	XTestFakeButtonEvent(fDisplay, 1, True, 0);
	XTestFakeButtonEvent(fDisplay, 1, False, 0);
	const int64_t sent = now_ns();
	XFlush(fDisplay);
	return sent;
}

int64_t XWatch::Key(unsigned long keysym, Modifier modifier)
{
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
	for (char c : text)
		Key(c == '.' ? XK_period : static_cast<unsigned long>(c));
}
