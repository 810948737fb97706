/*
 * Collects X errors in nested traps, kept per thread as a list from the innermost outwards; an
 * error goes to the nearest trap of its display.
 */
#include "X11ErrorTrap.h"

namespace kit {
namespace {

thread_local X11ErrorTrap* tInnermostTrap = nullptr;

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : fDisplay(display), fOuter(tInnermostTrap)
{
	// Errors of earlier requests must arrive before this trap is installed, or it would be charged
	// with them.
	XSync(fDisplay, False);
	tInnermostTrap = this;
}

X11ErrorTrap::~X11ErrorTrap()
{
	XSync(fDisplay, False);
	tInnermostTrap = fOuter;
}

int X11ErrorTrap::Sync()
{
	XSync(fDisplay, False);
	return fErrorCode;
}

bool X11ErrorTrap::Catch(Display* display, const XErrorEvent& error)
{
	for (X11ErrorTrap* trap = tInnermostTrap; trap != nullptr; trap = trap->fOuter) {
		if (trap->fDisplay != display)
			continue;
		// Only the first error is kept; later ones are still swallowed.
		if (trap->fErrorCode == Success) {
			trap->fErrorCode = error.error_code;
			trap->fRequestCode = error.request_code;
		}
		return true;
	}
	return false;
}

}  // namespace kit
