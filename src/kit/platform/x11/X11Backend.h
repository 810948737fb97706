// Kit-internal: the display backend for a real X server. Each window's thread opens its own
// connection (X11Window); the backend itself keeps one more, shared under a lock, for what any
// thread may ask (the screen's size, the beep), and the list of titled windows that a modal
// dialog is made transient for.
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
	X11Backend(std::string displayName, std::unique_ptr<X11Connection> shared);

	// The display every window connects to: the one the backend found at its start.
	std::string fDisplayName;
	std::mutex fMutex;
	std::unique_ptr<X11Connection> fShared;
	std::shared_ptr<X11WindowList> fTopLevels = std::make_shared<X11WindowList>();
};

// Whether an X display is named for this process (DISPLAY is set and not empty).
bool x11_display_named();

}  // namespace kit
