// Kit-internal: the display backend for a real X server. Each window's thread has its own
// connection (X11Window): the first window takes over the one the backend opened at its start,
// every later one opens its own. The backend opens one more, shared under a lock, only once a
// thread asks what needs it (the screen's size for a menu, the beep). It also keeps the list of
// titled windows that a modal dialog is made transient for.
#pragma once

#include "X11WindowList.h"

#include <DisplayBackend.h>

#include <X11/Xlib.h>

#include <memory>
#include <mutex>
#include <string>

namespace kit {

class X11Connection;

class X11Backend : public DisplayBackend {
public:
	// Null, with one line on standard error, when the display cannot be opened.
	static std::unique_ptr<DisplayBackend> Create();
	~X11Backend() override;

	const char* Name() const override { return "x11"; }
	std::unique_ptr<BackendWindow> CreateWindow(const WindowParams& params,
		BackendEventSink& sink) override;
	BRect ScreenFrame() override;
	void Beep() override;

private:
	X11Backend(std::string displayName, std::unique_ptr<X11Connection> first);

	// A new connection to the display; ends the process when the server refuses it.
	std::unique_ptr<X11Connection> Connect();
	X11Connection& Shared();

	// The display every window connects to: the one the backend found at its start.
	std::string fDisplayName;
	std::mutex fMutex;
	// The connection opened at start, until the first window takes it.
	std::unique_ptr<X11Connection> fFirst;
	std::unique_ptr<X11Connection> fShared;
	std::shared_ptr<X11WindowList> fTopLevels = std::make_shared<X11WindowList>();
};

// Whether an X display is named for this process (DISPLAY is set and not empty).
bool x11_display_named();

}  // namespace kit
