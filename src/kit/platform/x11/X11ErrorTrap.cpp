#include "X11ErrorTrap.h"

namespace kit {
namespace {

thread_local X11ErrorTrap* tInnermostTrap = nullptr;

// Waits until the server has handled every request sent on `display`, unless it has answered the
// last one already: errors come back in the order of their requests, before the reply of any
// later one, so every error of the requests sent so far has then been handled, and a round
// trip would wait for nothing.
void SyncUnlessAnswered(Display* display)
{
	XLockDisplay(display);
	const bool answered = LastKnownRequestProcessed(display) == NextRequest(display) - 1;
	XUnlockDisplay(display);
	if (!answered)
		XSync(display, False);
}

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : fDisplay(display), fOuter(tInnermostTrap)
{
	SyncUnlessAnswered(fDisplay);
	tInnermostTrap = this;
}

X11ErrorTrap::~X11ErrorTrap()
{
	SyncUnlessAnswered(fDisplay);
	tInnermostTrap = fOuter;
}

int X11ErrorTrap::Sync()
{
	SyncUnlessAnswered(fDisplay);
	return fErrorCode;
}

bool X11ErrorTrap::Catch(Display* display, const XErrorEvent& error)
{
	for (X11ErrorTrap* trap = tInnermostTrap; trap != nullptr; trap = trap->fOuter) {
		if (trap->fDisplay != display)
			continue;
		if (trap->fErrorCode == Success) {
			trap->fErrorCode = error.error_code;
			trap->fRequestCode = error.request_code;
		}
		return true;
	}
	return false;
}

}  // namespace kit
