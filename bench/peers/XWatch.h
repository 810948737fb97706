// Our own X client for the peer benchmarks: it watches, from outside, the top-level windows the
// programs under measurement make, notes when each event arrived, and types and clicks through
// XTEST as a person would.
//
// While a program starts the watcher sends the X server nothing: everything it learns comes from
// events it asked for beforehand (the root window's substructure, and one DAMAGE object on the
// root window, which reports every drawn rectangle on the screen). A request would queue in front
// of the program's own and slow it down, and a reply waited for would delay the reading of the
// events behind it; a program with many windows would pay for each. Each event is stamped when it
// was read from the connection. A window's title is fetched only once its first frame is done.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class XWatch {
public:
	explicit XWatch(const std::string& displayName);
	~XWatch();

	XWatch(const XWatch&) = delete;
	XWatch& operator=(const XWatch&) = delete;

	bool Connected() const { return fDisplay != nullptr; }
	const std::string& Error() const { return fError; }

	struct Shown {
		Window window = None;
		int64_t mappedNs = 0;
		// The first drawing after the map, and the last one before `quietMs` without any: the
		// first frame complete.
		int64_t firstDamageNs = 0;
		int64_t drawnNs = 0;
	};
	// Waits for a top-level window titled `title`, made after `sinceNs`, to be mapped and drawn.
	std::optional<Shown> WaitShown(const std::string& title, int64_t sinceNs, int quietMs,
		int timeoutMs);
	// Waits until drawing to `top` that arrived after `sinceNs` has touched each of `areas`
	// (in the window's coordinates); the arrival of the drawing that touched the last of them.
	std::optional<int64_t> WaitDrawn(Window top, const std::vector<XRectangle>& areas,
		int64_t sinceNs, int timeoutMs);
	// Waits until `top` is unmapped or destroyed.
	bool WaitGone(Window top, int timeoutMs);
	// Handles events until none has come for `quietMs`.
	void Settle(int quietMs, int timeoutMs);

	// XTEST input. Each returns the moment just before the request left for the server.
	enum class Modifier { kNone, kShift };
	int64_t Click(Window top, int x, int y);
	int64_t Key(unsigned long keysym, Modifier modifier = Modifier::kNone);
	// Each character of `text` as a key press, for digits and the point.
	void Type(const std::string& text);

private:
	struct TopLevel {
		// The inside's place on the root window and its size, as the last event told.
		int x = 0;
		int y = 0;
		int width = 0;
		int height = 0;
		bool mapped = false;
		bool gone = false;
		int64_t createdNs = 0;
		int64_t mappedNs = 0;
		std::optional<std::string> title;
		// Arrival and rectangle (in the window's coordinates) of each drawing.
		std::vector<std::pair<int64_t, XRectangle>> drawn;
	};

	// The mapped top-level window on top at the rectangle, if any.
	TopLevel* TopAt(const XRectangle& area);
	void Restack(Window window, Window above);
	// Handles the events that arrive until `deadlineNs`, or until one read's worth has been
	// handled when `once` is set; false when the deadline passed first.
	bool Pump(int64_t deadlineNs, bool once);
	void Handle(const XEvent& event, int64_t arrivedNs);
	const std::string& Title(Window window);

	Display* fDisplay = nullptr;
	int fDamageEvent = 0;
	Damage fDamage = 0;
	std::string fError;
	std::map<Window, TopLevel> fTops;
	// The top-level windows from the bottom of the stack to the top.
	std::vector<Window> fStack;
};
