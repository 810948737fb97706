#include "X11ErrorTrap.h"

#include <cstdio>

namespace kit {
namespace {

thread_local X11ErrorTrap* tInnermostTrap = nullptr;

status_t status_of_error(unsigned char code)
{
	switch (code) {
		case BadAlloc:
			return B_NO_MEMORY;
		case BadAccess:
			return B_PERMISSION_DENIED;
		case BadMatch:
			return B_MISMATCHED_VALUES;
		case BadName:
			return B_NAME_IN_USE;
		case BadImplementation:
			return B_NOT_SUPPORTED;
		case BadValue:
		case BadWindow:
		case BadAtom:
		case BadLength:
			return B_BAD_VALUE;
		default:
			// Extension errors (RandR's bad output, CRTC or mode among them) name a bad argument.
			return code >= 128 ? B_BAD_VALUE : B_ERROR;
	}
}

// Waits until the server has handled every request sent on `display`, unless it has answered the
// last one already: errors come back in the order of their requests, before the reply of any
// later one, so every error of the requests sent so far has then been handled, and a round
// trip would wait for nothing. The requests with replies leave it so.
void sync_unless_answered(Display* display)
{
	XLockDisplay(display);
	const bool answered = LastKnownRequestProcessed(display) == NextRequest(display) - 1;
	XUnlockDisplay(display);
	if (!answered)
		XSync(display, False);
}

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display)
	: fDisplay(display),
	  fOuter(tInnermostTrap)
{
	XLockDisplay(display);
	fFirstRequest = NextRequest(display);
	XUnlockDisplay(display);
	tInnermostTrap = this;
}

X11ErrorTrap::~X11ErrorTrap()
{
	sync_unless_answered(fDisplay);
	tInnermostTrap = fOuter;
}

status_t X11ErrorTrap::Sync()
{
	sync_unless_answered(fDisplay);
	return fFailed ? status_of_error(fErrorCode) : B_OK;
}

bool X11ErrorTrap::Catch(Display* display, const XErrorEvent& error)
{
	for (X11ErrorTrap* trap = tInnermostTrap; trap != nullptr; trap = trap->fOuter) {
		if (trap->fDisplay != display || error.serial < trap->fFirstRequest)
			continue;
		trap->Record(error);
		return true;
	}
	return false;
}

void X11ErrorTrap::Record(const XErrorEvent& error)
{
	if (fFailed)
		return;
	fFailed = true;
	fErrorCode = error.error_code;
	fMajor = error.request_code;
	fMinor = error.minor_code;
}

std::string X11ErrorTrap::Name() const
{
	if (!fFailed)
		return {};
	char text[128] = "";
	XGetErrorText(fDisplay, fErrorCode, text, sizeof text);
	// Xlib's text is the name, then a blank and the meaning in brackets.
	std::string name = text;
	return name.substr(0, name.find(' '));
}

std::string X11ErrorTrap::Describe() const
{
	if (!fFailed)
		return {};
	char text[128] = "";
	XGetErrorText(fDisplay, fErrorCode, text, sizeof text);
	char description[192];
	snprintf(description, sizeof description, "%s in request %u.%u", text, fMajor, fMinor);
	return description;
}

}  // namespace kit
