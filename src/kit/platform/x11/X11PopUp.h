// An open menu as an X window: undecorated and outside the window manager's care
// (override-redirect), above every window, on its owner's connection. While it is shown it holds
// the pointer and the keyboard, so that a click anywhere, even outside the menu, comes to it.
#pragma once

#include "X11Canvas.h"

#include <DisplayBackend.h>

#include <X11/Xlib.h>

#include <memory>

namespace kit {

class X11Window;

class X11PopUp : public BackendSurface {
public:
	// `frame` lies on whole pixels.
	X11PopUp(X11Window& owner, BRect frame);
	~X11PopUp() override;

	void Show() override;
	void Hide() override;
	void MoveTo(BPoint leftTop) override;
	BRect Frame() const override { return fFrame; }
	void PutPixels(cairo_surface_t* pixels, BPoint origin, BRect rect) override;
	void ShowPixels(std::span<const BRect> shown) override;

	Window Handle() const { return fWindow; }
	bool IsShown() const { return fShown; }

private:
	X11Window& fOwner;
	BRect fFrame;
	Window fWindow = None;
	std::unique_ptr<X11Canvas> fCanvas;
	bool fShown = false;
};

}  // namespace kit
