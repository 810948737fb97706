/*
 * Gives the application its handle on a window and leaves the work to WindowCore. Calls that read
 * or change the views, frame, title or focus take the window's lock and pass straight on to the
 * core. The looper's hooks for dispatching, waiting and timers go to the core as well, which is
 * how display events and painting become part of the message loop. The first Show starts that
 * loop.
 */
#include <Window.h>

#include "WindowCore.h"

#include <Button.h>
#include <View.h>
#include <WindowList.h>

namespace {

window_look LookOf(window_type type)
{
	switch (type) {
		case B_MODAL_WINDOW:
			return B_MODAL_WINDOW_LOOK;
		case B_DOCUMENT_WINDOW:
			return B_DOCUMENT_WINDOW_LOOK;
		case B_BORDERED_WINDOW:
			return B_BORDERED_WINDOW_LOOK;
		case B_FLOATING_WINDOW:
			return B_FLOATING_WINDOW_LOOK;
		default:
			return B_TITLED_WINDOW_LOOK;
	}
}

window_feel FeelOf(window_type type)
{
	switch (type) {
		case B_MODAL_WINDOW:
			return B_MODAL_APP_WINDOW_FEEL;
		case B_FLOATING_WINDOW:
			return B_FLOATING_APP_WINDOW_FEEL;
		// Document and bordered windows differ from a titled one in look alone, so they share the
		// normal feel.
		default:
			return B_NORMAL_WINDOW_FEEL;
	}
}

kit::WindowKind KindOf(window_look look, window_feel feel)
{
	// Either the look or the feel is enough: a titled window with the modal subset feel counts as
	// Modal too.
	const bool modalFeel = feel == B_MODAL_SUBSET_WINDOW_FEEL || feel == B_MODAL_APP_WINDOW_FEEL
		|| feel == B_MODAL_ALL_WINDOW_FEEL;
	return look == B_MODAL_WINDOW_LOOK || modalFeel ? kit::WindowKind::Modal
													: kit::WindowKind::Normal;
}

// Holds the window's lock for a scope.
class WindowLock {
public:
	// The cast lets const getters take the lock, which changes the looper but nothing the caller
	// sees of the window.
	explicit WindowLock(const BWindow* window)
		: fWindow(const_cast<BWindow*>(window)),
		  fLocked(fWindow->Lock())
	{
	}
	~WindowLock()
	{
		// A Lock that failed is remembered, so that no lock is given back that was not taken.
		if (fLocked)
			fWindow->Unlock();
	}
	WindowLock(const WindowLock&) = delete;
	WindowLock& operator=(const WindowLock&) = delete;

private:
	BWindow* fWindow;
	bool fLocked;
};

}  // namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
	: BWindow(frame, title, LookOf(type), FeelOf(type), flags, workspace)
{
}

BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
	uint32)
	: BLooper(title),
	  fWindowCore(std::make_unique<kit::WindowCore>(*this, frame, title, KindOf(look, feel),
		  flags)),
	  fLook(look),
	  fFeel(feel),
	  fFlags(flags)
{
	kit::AddWindowLooper(this);
}

BWindow::~BWindow()
{
	// The views go while the core can still be reached, since their destructors call back into it
	// to be forgotten.
	fWindowCore->DestroyViews();
	// The window stays on the list, where the application's end waits for it, until its display
	// connection is closed: a process that exits meanwhile would pull Xlib from under it.
	fWindowCore.reset();
	kit::RemoveWindowLooper(this);
}

void BWindow::AddChild(BView* view, BView* sibling)
{
	WindowLock lock(this);
	fWindowCore->Root()->AddChild(view, sibling);
}

bool BWindow::RemoveChild(BView* view)
{
	WindowLock lock(this);
	return fWindowCore->Root()->RemoveChild(view);
}

int32 BWindow::CountChildren() const
{
	WindowLock lock(this);
	return fWindowCore->Root()->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
	WindowLock lock(this);
	return fWindowCore->Root()->ChildAt(index);
}

void BWindow::Show()
{
	bool first = false;
	{
		WindowLock lock(this);
		first = fWindowCore->Show();
	}
	// The core answers true once, at the first Show, so hiding and showing again does not start
	// the loop a second time. The lock's scope has ended by then.
	if (first)
		Run();
}

void BWindow::Hide()
{
	WindowLock lock(this);
	fWindowCore->Hide();
}

bool BWindow::IsHidden() const
{
	WindowLock lock(this);
	return fWindowCore->IsHidden();
}

void BWindow::Quit()
{
	BLooper::Quit();
}

bool BWindow::QuitRequested()
{
	return true;
}

BRect BWindow::Frame() const
{
	WindowLock lock(this);
	return fWindowCore->Frame();
}

BRect BWindow::Bounds() const
{
	// Frame takes the lock itself and returns a copy, so none is needed here.
	const BRect frame = Frame();
	return BRect(0, 0, frame.Width(), frame.Height());
}

void BWindow::MoveBy(float dx, float dy)
{
	WindowLock lock(this);
	// Reading the old place and setting the new one share one lock; two threads moving the window
	// by 10 each therefore move it by 20.
	fWindowCore->MoveTo(fWindowCore->Frame().LeftTop() + BPoint(dx, dy));
}

void BWindow::MoveTo(BPoint where)
{
	WindowLock lock(this);
	fWindowCore->MoveTo(where);
}

void BWindow::SetTitle(const char* title)
{
	WindowLock lock(this);
	fWindowCore->SetTitle(title);
}

const char* BWindow::Title() const
{
	WindowLock lock(this);
	return fWindowCore->Title().c_str();
}

void BWindow::Activate(bool active)
{
	if (!active)
		return;
	WindowLock lock(this);
	fWindowCore->Activate();
}

bool BWindow::IsActive() const
{
	WindowLock lock(this);
	return fWindowCore->IsActive();
}

void BWindow::SetPulseRate(bigtime_t rate)
{
	WindowLock lock(this);
	fWindowCore->SetPulseRate(rate);
}

bigtime_t BWindow::PulseRate() const
{
	WindowLock lock(this);
	return fWindowCore->PulseRate();
}

void BWindow::SetDefaultButton(BButton* button)
{
	WindowLock lock(this);
	// A button must already be in this window. Null is let through and clears the default.
	if (button != nullptr && button->Window() != this)
		return;
	fWindowCore->SetDefaultButton(button);
}

BButton* BWindow::DefaultButton() const
{
	WindowLock lock(this);
	return fWindowCore->DefaultButton();
}

BView* BWindow::CurrentFocus() const
{
	WindowLock lock(this);
	return fWindowCore->Focus();
}

window_look BWindow::Look() const
{
	return fLook;
}

window_feel BWindow::Feel() const
{
	return fFeel;
}

uint32 BWindow::Flags() const
{
	return fFlags;
}

void BWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	// The core comes first. True means the message is finished with, either handled or held back
	// by a modal window, and the looper's handlers do not see it.
	if (fWindowCore->DispatchKitMessage(message))
		return;
	BLooper::DispatchMessage(message, target);
}

void BWindow::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

void BWindow::WaitForMessages(bigtime_t timeout)
{
	// The queue's descriptor goes along so that one wait ends both for a posted message and for a
	// display event.
	fWindowCore->WaitForMessages(timeout, QueueFd());
}

bigtime_t BWindow::NextWakeup()
{
	return fWindowCore->NextWakeup();
}

void BWindow::TimerFired()
{
	fWindowCore->TimerFired();
}
