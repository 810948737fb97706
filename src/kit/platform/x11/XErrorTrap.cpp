#include "XErrorTrap.h"

#include <X11/Xlibint.h>

#include <cstdio>

namespace kit {

namespace {

thread_local XErrorTrap* tInnermostTrap = nullptr;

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

// True when the server has answered the last request sent on `display`. Errors come back in the
// order of their requests, before the reply of any later one, so every error of the requests
// sent so far has then been read and handed to the hooks already: a sync would wait for
// nothing. The requests with replies (most of what the screen driver sends) leave it so.
bool all_requests_answered(Display* display)
{
	XLockDisplay(display);
	const bool answered = LastKnownRequestProcessed(display) == NextRequest(display) - 1;
	XUnlockDisplay(display);
	return answered;
}

}  // namespace

// Xlib hands every error of a connection to the error hooks of its extensions before its global
// handler; a hook that returns nonzero ends the error there. Hooking the connection itself keeps
// our errors away from the global handler, which other parts of the process may own.
struct XErrorTrapHook {
	static int Handle(Display* display, xError* error, XExtCodes*, int* result)
	{
		*result = 0;
		for (XErrorTrap* trap = tInnermostTrap; trap != nullptr; trap = trap->fOuter) {
			if (trap->fDisplay == display) {
				trap->Record(error->errorCode, error->majorCode, error->minorCode);
				return 1;
			}
		}
		fprintf(stderr, "scanwright: unexpected X error %u in request %u.%u; ignored\n",
			error->errorCode, error->majorCode, error->minorCode);
		return 1;
	}
};

void XErrorTrap::Install(Display* display)
{
	XExtCodes* codes = XAddExtension(display);
	if (codes != nullptr)
		XESetError(display, codes->extension, &XErrorTrapHook::Handle);
}

XErrorTrap::XErrorTrap(Display* display)
	:
	fDisplay(display),
	fOuter(tInnermostTrap)
{
	tInnermostTrap = this;
}

XErrorTrap::~XErrorTrap()
{
	Sync();
	tInnermostTrap = fOuter;
}

status_t XErrorTrap::Sync()
{
	if (!all_requests_answered(fDisplay))
		XSync(fDisplay, False);
	return fFailed ? status_of_error(fErrorCode) : B_OK;
}

void XErrorTrap::Record(unsigned char errorCode, unsigned char major, unsigned char minor)
{
	if (fFailed)
		return;
	fFailed = true;
	fErrorCode = errorCode;
	fMajor = major;
	fMinor = minor;
}

std::string XErrorTrap::Name() const
{
	if (!fFailed)
		return {};
	char text[128] = "";
	XGetErrorText(fDisplay, fErrorCode, text, sizeof text);
	// Xlib's text is the name, then a blank and the meaning in brackets.
	std::string name = text;
	return name.substr(0, name.find(' '));
}

std::string XErrorTrap::Describe() const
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
