#include "XConnection.h"

#include "XErrorTrap.h"

namespace kit {

XConnection::XConnection(const char* displayName)
{
	// Other threads of the process use Xlib on connections of their own.
	XInitThreads();
	fDisplay = XOpenDisplay(displayName);
	if (fDisplay == nullptr)
		return;
	fRoot = DefaultRootWindow(fDisplay);
	fName = DisplayString(fDisplay);
	XErrorTrap::Install(fDisplay);
	XSetIOErrorExitHandler(fDisplay, &XConnection::Lost, this);
}

XConnection::~XConnection()
{
	if (fDisplay != nullptr)
		XCloseDisplay(fDisplay);
}

Atom XConnection::Intern(const char* name)
{
	if (!IsOpen())
		return None;
	return XInternAtom(fDisplay, name, False);
}

// Called once the connection is gone and the process-wide I/O error handler has returned. Xlib
// then fails every further request on this display instead of ending the process.
void XConnection::Lost(Display*, void* connection)
{
	static_cast<XConnection*>(connection)->fLost = true;
}

}  // namespace kit
