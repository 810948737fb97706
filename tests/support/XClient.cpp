/*
 * Looks through an X connection at windows that other programs own. Such a window can vanish
 * between two requests, so many queries run under an X11ErrorTrap and turn an error into an empty
 * answer: None, false, an empty list or an invalid rect. The simple waits repeat a query every 10
 * ms until it succeeds or time runs out. Ping and SyncWithWindowManager instead select property
 * events, send a message and sleep in poll on the connection's descriptor until an answer arrives.
 */
#include "XClient.h"

#include <x11/X11Connection.h>
#include <x11/X11ErrorTrap.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace kit::testing {
namespace {

constexpr useconds_t kPollIntervalUs = 10000;

// Monotonic, so setting the system clock doesn't move a deadline.
long long NowMs()
{
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Reads a whole property of format 32 as longs (Xlib's layout for 32-bit items).
std::vector<long> ReadProperty32(Display* display, Window window, Atom property, Atom type)
{
	std::vector<long> items;
	Atom actualType = None;
	int format = 0;
	unsigned long count = 0;
	unsigned long remaining = 0;
	unsigned char* data = nullptr;
	X11ErrorTrap trap(display);
	// A missing property still returns Success, but with format 0, so the format test below leaves
	// the list empty.
	if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format,
			&count, &remaining, &data)
			== Success
		&& trap.Sync() == B_OK && format == 32) {
		const long* values = reinterpret_cast<const long*>(data);
		items.assign(values, values + count);
	}
	if (data != nullptr)
		XFree(data);
	return items;
}

// The client windows below the root: its children, and for a window manager's frames the
// children that carry WM_STATE.
std::vector<Window> ClientWindows(Display* display, Window root)
{
	std::vector<Window> clients;
	Atom wmState = XInternAtom(display, "WM_STATE", False);
	auto children = [display](Window parent) {
		std::vector<Window> list;
		Window rootReturn = None;
		Window parentReturn = None;
		Window* kids = nullptr;
		unsigned int count = 0;
		X11ErrorTrap trap(display);
		if (XQueryTree(display, parent, &rootReturn, &parentReturn, &kids, &count) != 0
			&& trap.Sync() == B_OK)
			list.assign(kids, kids + count);
		if (kids != nullptr)
			XFree(kids);
		return list;
	};
	for (Window top : children(root)) {
		clients.push_back(top);
		// A top window with WM_STATE is a client itself. One without may be a frame, so its
		// children are searched too: frame F around client C yields F, then C.
		if (!ReadProperty32(display, top, wmState, AnyPropertyType).empty())
			continue;
		for (Window inner : children(top)) {
			if (!ReadProperty32(display, inner, wmState, AnyPropertyType).empty())
				clients.push_back(inner);
		}
	}
	return clients;
}

}  // namespace

XClient::XClient(const std::string& displayName)
{
	fConnection = X11Connection::Open(displayName.c_str(), &fError);
}

XClient::~XClient() = default;

Display* XClient::Get() const
{
	return fConnection->Get();
}

Window XClient::Root() const
{
	return fConnection->Root();
}

Window XClient::FindWindow(const std::string& title, pid_t pid) const
{
	Display* display = Get();
	for (Window window : ClientWindows(display, Root())) {
		if (!IsMapped(window) || Title(window) != title)
			continue;
		// A pid of 0 accepts a window of any process; otherwise the property must hold exactly
		// that one number.
		if (pid != 0 && Property32(window, "_NET_WM_PID") != std::vector<long>{pid})
			continue;
		return window;
	}
	return None;
}

Window XClient::WaitForWindow(const std::string& title, pid_t pid, int timeoutMs) const
{
	long long deadline = NowMs() + timeoutMs;
	for (;;) {
		Window window = FindWindow(title, pid);
		// Tested after a search, so a timeout of 0 still searches once; None then means that time
		// ran out.
		if (window != None || NowMs() >= deadline)
			return window;
		usleep(kPollIntervalUs);
	}
}

std::vector<Window> XClient::PopUps(pid_t pid) const
{
	std::vector<Window> popUps;
	Display* display = Get();
	for (Window window : ClientWindows(display, Root())) {
		XWindowAttributes attributes{};
		X11ErrorTrap trap(display);
		if (XGetWindowAttributes(display, window, &attributes) == 0 || trap.Sync() != B_OK)
			continue;
		// Override-redirect windows are the ones a window manager leaves alone, as menus and
		// tooltips are.
		if (attributes.map_state != IsViewable || !attributes.override_redirect)
			continue;
		// Unlike in FindWindow, a pid of 0 is no wildcard here.
		if (Property32(window, "_NET_WM_PID") == std::vector<long>{pid})
			popUps.push_back(window);
	}
	return popUps;
}

Window XClient::WaitForPopUp(pid_t pid, int timeoutMs) const
{
	long long deadline = NowMs() + timeoutMs;
	for (;;) {
		std::vector<Window> popUps = PopUps(pid);
		// XQueryTree lists children from bottom to top, so the last one is the topmost.
		if (!popUps.empty())
			return popUps.back();
		if (NowMs() >= deadline)
			return None;
		usleep(kPollIntervalUs);
	}
}

bool XClient::WaitUntilMapped(Window window, int timeoutMs) const
{
	long long deadline = NowMs() + timeoutMs;
	while (!IsMapped(window)) {
		if (NowMs() >= deadline)
			return false;
		usleep(kPollIntervalUs);
	}
	return true;
}

bool XClient::WaitUntilGone(Window window, int timeoutMs) const
{
	long long deadline = NowMs() + timeoutMs;
	// IsMapped is false for a destroyed window as well as an unmapped one, so either ends the
	// wait.
	while (IsMapped(window)) {
		if (NowMs() >= deadline)
			return false;
		usleep(kPollIntervalUs);
	}
	return true;
}

bool XClient::Ping(Window window, int timeoutMs)
{
	Display* display = Get();
	const X11Atoms& atoms = fConnection->Atoms();
	{
		X11ErrorTrap trap(display);
		// Selected before the ping goes out, or a quick answer could pass unreported.
		// StructureNotifyMask brings DestroyNotify, which ends the wait early.
		XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
		trap.Sync();
		// Events queued before now are stale: they may even be of an earlier window that had
		// the same id (the server hands a new client the ids of one that went).
		XEvent stale{};
		while (XCheckWindowEvent(display, window, PropertyChangeMask | StructureNotifyMask,
			&stale)) {
		}
	}
	if (!SendPing(window))
		return false;
	// SendPing has already advanced the counter: if it sent 5, fNextPing is now 6 and the answer
	// must be 5.
	const unsigned long sequence = fNextPing - 1;
	const long long deadline = NowMs() + timeoutMs;
	for (;;) {
		XEvent event{};
		while (XCheckWindowEvent(display, window, PropertyChangeMask | StructureNotifyMask,
			&event)) {
			if (event.type == DestroyNotify)
				return false;
			if (event.type != PropertyNotify || event.xproperty.atom != atoms.pingAnswer
				|| event.xproperty.state != PropertyNewValue)
				continue;
			// The event carries no value, so the property is read now; a late answer to an earlier
			// ping has another number and is passed over.
			std::vector<long> answer = ReadProperty32(display, window, atoms.pingAnswer,
				XA_CARDINAL);
			if (answer.size() == 1 && static_cast<unsigned long>(answer[0]) == sequence)
				return true;
		}
		const long long now = NowMs();
		if (now >= deadline)
			return false;
		pollfd pfd{fConnection->Fd(), POLLIN, 0};
		// The queue is empty here and the time left is above zero, so poll sleeps until the server
		// sends something. Its result doesn't matter, as the loop checks the queue and the clock
		// again.
		poll(&pfd, 1, static_cast<int>(deadline - now));
	}
}

bool XClient::SyncWithWindowManager(int timeoutMs)
{
	Display* display = Get();
	const X11Atoms& atoms = fConnection->Atoms();
	// A window manager that offers it answers a request for the frame extents of a window it
	// does not manage by setting them on it, in the order of the events it reads. (Xwayland's
	// does not offer it, nor hold clicks: the compositor has the input.)
	const std::vector<long> supported = Property32(Root(), "_NET_SUPPORTED");
	// With no window manager, or one that doesn't list the request, there is nothing to wait for
	// and the call succeeds at once.
	if (!fConnection->HasWindowManager()
		|| std::find(supported.begin(), supported.end(),
			   static_cast<long>(atoms.netRequestFrameExtents))
			== supported.end())
		return true;
	// Never mapped, so the window manager has no cause to manage it.
	Window asker = XCreateSimpleWindow(display, Root(), 0, 0, 1, 1, 0, 0, 0);
	XSelectInput(display, asker, PropertyChangeMask);
	XEvent request{};
	request.xclient.type = ClientMessage;
	request.xclient.window = asker;
	request.xclient.message_type = atoms.netRequestFrameExtents;
	request.xclient.format = 32;
	// Sent to the root with the redirect mask, which the window manager selects there, so the
	// message reaches it.
	XSendEvent(display, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
	XFlush(display);
	const long long deadline = NowMs() + timeoutMs;
	bool answered = false;
	for (;;) {
		XEvent event{};
		// Other property changes on the window are taken off the queue and ignored.
		while (!answered && XCheckWindowEvent(display, asker, PropertyChangeMask, &event))
			answered = event.xproperty.atom == atoms.netFrameExtents;
		const long long now = NowMs();
		if (answered || now >= deadline)
			break;
		pollfd pfd{fConnection->Fd(), POLLIN, 0};
		poll(&pfd, 1, static_cast<int>(deadline - now));
	}
	XDestroyWindow(display, asker);
	XFlush(display);
	return answered;
}

// Uses up a number even when sending fails. The sync makes the server report a vanished window
// before the result is returned.
bool XClient::SendPing(Window window)
{
	Display* display = Get();
	X11ErrorTrap trap(display);
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = fConnection->Atoms().ping;
	event.xclient.format = 32;
	event.xclient.data.l[0] = static_cast<long>(fNextPing++);
	// With an empty event mask the server delivers the event to the client that created the
	// window.
	XSendEvent(display, window, False, NoEventMask, &event);
	return trap.Sync() == B_OK;
}

bool XClient::IsMapped(Window window) const
{
	XWindowAttributes attributes{};
	X11ErrorTrap trap(Get());
	// IsViewable also requires mapped ancestors, so a window inside an unmapped frame counts as
	// not mapped.
	return XGetWindowAttributes(Get(), window, &attributes) != 0 && trap.Sync() == B_OK
		&& attributes.map_state == IsViewable;
}

BRect XClient::Frame(Window window) const
{
	Display* display = Get();
	XWindowAttributes attributes{};
	int x = 0;
	int y = 0;
	Window child = None;
	X11ErrorTrap trap(display);
	// The window's own origin is translated to root coordinates, since the attributes give x and y
	// relative to the parent, which may be a frame.
	if (XGetWindowAttributes(display, window, &attributes) == 0
		|| !XTranslateCoordinates(display, window, Root(), 0, 0, &x, &y, &child)
		|| trap.Sync() != B_OK)
		return BRect();
	// BRect edges are inclusive: a window 100 wide at x 10 spans 10 to 109.
	return BRect(x, y, x + attributes.width - 1, y + attributes.height - 1);
}

std::string XClient::Title(Window window) const
{
	char* name = nullptr;
	X11ErrorTrap trap(Get());
	std::string title;
	if (XFetchName(Get(), window, &name) != 0 && trap.Sync() == B_OK && name != nullptr)
		title = name;
	// Freed outside the test, so a name fetched before a trapped error isn't leaked.
	if (name != nullptr)
		XFree(name);
	return title;
}

std::pair<std::string, std::string> XClient::Class(Window window) const
{
	XClassHint hint{};
	X11ErrorTrap trap(Get());
	std::pair<std::string, std::string> names;
	if (XGetClassHint(Get(), window, &hint) != 0 && trap.Sync() == B_OK) {
		// The instance name comes first, then the class name; a missing one becomes an empty
		// string.
		names = {hint.res_name != nullptr ? hint.res_name : "",
			hint.res_class != nullptr ? hint.res_class : ""};
	}
	if (hint.res_name != nullptr)
		XFree(hint.res_name);
	if (hint.res_class != nullptr)
		XFree(hint.res_class);
	return names;
}

Window XClient::TransientFor(Window window) const
{
	Window owner = None;
	X11ErrorTrap trap(Get());
	if (XGetTransientForHint(Get(), window, &owner) == 0 || trap.Sync() != B_OK)
		return None;
	return owner;
}

std::vector<long> XClient::Property32(Window window, const char* name) const
{
	return ReadProperty32(Get(), window, XInternAtom(Get(), name, False), AnyPropertyType);
}

std::vector<std::string> XClient::AtomProperty(Window window, const char* name) const
{
	std::vector<std::string> names;
	// Asking for type ATOM gives an empty list for a property of another type.
	for (long atom : ReadProperty32(Get(), window, XInternAtom(Get(), name, False), XA_ATOM)) {
		char* text = XGetAtomName(Get(), static_cast<Atom>(atom));
		names.emplace_back(text != nullptr ? text : "");
		if (text != nullptr)
			XFree(text);
	}
	return names;
}

Time XClient::ServerTime()
{
	Display* display = Get();
	Window clock = XCreateSimpleWindow(display, Root(), 0, 0, 1, 1, 0, 0, 0);
	// Must come before the property change, because XWindowEvent below blocks with no timeout
	// until that change is reported.
	XSelectInput(display, clock, PropertyChangeMask);
	Atom atom = XInternAtom(display, "SCANWRIGHT_TEST_TIME", False);
	// Appending nothing changes nothing but makes the server report the time.
	XChangeProperty(display, clock, atom, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
	XEvent event{};
	XWindowEvent(display, clock, PropertyChangeMask, &event);
	XDestroyWindow(display, clock);
	XFlush(display);
	return event.xproperty.time;
}

Window XClient::Focus() const
{
	Window focus = None;
	int revert = 0;
	XGetInputFocus(Get(), &focus, &revert);
	return focus;
}

// The viewable children of the root from bottom to top. Under a reparenting window manager these
// are its frames, not the client windows inside them.
std::vector<Window> XClient::Stacking() const
{
	std::vector<Window> order;
	Window rootReturn = None;
	Window parent = None;
	Window* children = nullptr;
	unsigned int count = 0;
	if (XQueryTree(Get(), Root(), &rootReturn, &parent, &children, &count) != 0) {
		for (unsigned int i = 0; i < count; i++) {
			if (IsMapped(children[i]))
				order.push_back(children[i]);
		}
	}
	if (children != nullptr)
		XFree(children);
	return order;
}

}  // namespace kit::testing
