/*
 * Creates, maps, moves and destroys the menu's X window on the owner's connection, telling the
 * owner at each of these steps except a move. Drawing is passed to a canvas made for that window,
 * so the canvas is created after the window and released before it. Show and Hide do nothing when
 * the state already matches, so the owner hears of each change once.
 */
#include "X11PopUp.h"

#include "X11Window.h"

#include <X11/Xutil.h>

#include <cmath>

namespace kit {

X11PopUp::X11PopUp(X11Window& owner, BRect frame)
	: fOwner(owner),
	  fFrame(frame)
{
	X11Connection& connection = fOwner.Connection();
	Display* display = connection.Get();
	// The frame's edges are inclusive: left 0 and right 99 give a Width() of 99 but 100 pixels.
	int width = static_cast<int>(fFrame.Width() + 1);
	int height = static_cast<int>(fFrame.Height() + 1);
	XSetWindowAttributes attributes{};
	attributes.override_redirect = True;
	attributes.save_under = True;
	// Without a background the server does not paint the window before the canvas does.
	attributes.background_pixmap = None;
	attributes.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask
		| EnterWindowMask | LeaveWindowMask | KeyPressMask | StructureNotifyMask;
	fWindow = XCreateWindow(display, connection.Root(), static_cast<int>(fFrame.left),
		static_cast<int>(fFrame.top), static_cast<unsigned int>(width),
		static_cast<unsigned int>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
		CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWEventMask, &attributes);
	fOwner.SetIdentity(fWindow, connection.Atoms().netWmWindowTypePopupMenu);
	XSetTransientForHint(display, fWindow, fOwner.Handle());
	fCanvas = std::make_unique<X11Canvas>(display, fWindow, width, height);
	fOwner.PopUpCreated(this);
}

X11PopUp::~X11PopUp()
{
	// Hiding comes first, while the window still exists and the owner still knows this menu.
	Hide();
	fOwner.PopUpDestroyed(this);
	fCanvas.reset();
	XDestroyWindow(fOwner.Connection().Get(), fWindow);
	XFlush(fOwner.Connection().Get());
}

void X11PopUp::Show()
{
	if (fShown)
		return;
	fShown = true;
	XMapRaised(fOwner.Connection().Get(), fWindow);
	fOwner.PopUpShown(this);
	XFlush(fOwner.Connection().Get());
}

void X11PopUp::Hide()
{
	if (!fShown)
		return;
	fShown = false;
	XUnmapWindow(fOwner.Connection().Get(), fWindow);
	fOwner.PopUpHidden(this);
}

void X11PopUp::MoveTo(BPoint leftTop)
{
	// Rounding keeps the frame on whole pixels, so the casts below lose nothing: from left 4, a
	// request for 10.6 shifts by 7 to 11.
	fFrame.OffsetBy(std::round(leftTop.x) - fFrame.left, std::round(leftTop.y) - fFrame.top);
	XMoveWindow(fOwner.Connection().Get(), fWindow, static_cast<int>(fFrame.left),
		static_cast<int>(fFrame.top));
	XFlush(fOwner.Connection().Get());
}

void X11PopUp::PutPixels(cairo_surface_t* pixels, BPoint origin, BRect rect)
{
	fCanvas->Put(pixels, origin, rect);
}

void X11PopUp::ShowPixels(std::span<const BRect> shown)
{
	fCanvas->Show(shown);
}

}  // namespace kit
