// Our own X client for the peer benchmarks: it watches, from outside, every window the programs
// under measurement make (the top-level windows and all their subwindows, each with a DAMAGE
// object reporting every drawn rectangle), notes when each event arrived, and types and clicks
// through XTEST as a person would.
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
		// The first drawing after the map, and the last of the burst that follows it.
		int64_t firstDamageNs = 0;
		int64_t drawnNs = 0;
	};
	// Waits for a top-level window titled `title` to be mapped and drawn; the burst of drawing
	// ends when `quietMs` pass without any. Only windows made after `sinceNs` count.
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

	XRectangle Geometry(Window top);

private:
	struct Tracked {
		Window top = None;
		int x = 0;  // offset of the window's inside in the top-level window
		int y = 0;
		Damage damage = 0;
	};
	struct TopLevel {
		std::string title;
		int64_t createdNs = 0;
		int64_t mappedNs = 0;
		bool gone = false;
		// Arrival and rectangle (in the top-level window's coordinates) of each drawing.
		std::vector<std::pair<int64_t, XRectangle>> drawn;
	};

	void Track(Window window, Window top);
	void UpdateOffset(Window window);
	// Handles the events that arrive until `deadlineNs`, or until one has been handled when
	// `once` is set; false when the deadline passed first.
	bool Pump(int64_t deadlineNs, bool once);
	void Handle(const XEvent& event, int64_t arrivedNs);

	Display* fDisplay = nullptr;
	int fDamageEvent = 0;
	std::string fError;
	std::map<Window, Tracked> fTracked;
	std::map<Window, TopLevel> fTops;
};
