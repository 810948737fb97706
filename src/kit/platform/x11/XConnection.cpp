#include "XConnection.h"

#include "XErrorTrap.h"

#include <vector>

#include <poll.h>
#include <sys/socket.h>

namespace kit {

namespace {

// The server closed the connection (it ended, or dropped us): closing the display then would
// make Xlib report an I/O error, and its default handler ends the process.
bool server_gone(int fd)
{
	pollfd connection{fd, POLLIN, 0};
	if (poll(&connection, 1, 0) != 1)
		return false;
	if (connection.revents & (POLLHUP | POLLERR))
		return true;
	char byte = 0;
	return recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

}  // namespace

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
	// A connection that is gone is left to the end of the process.
	if (fDisplay != nullptr && !fLost && !server_gone(ConnectionNumber(fDisplay)))
		XCloseDisplay(fDisplay);
}

void XConnection::Intern(std::initializer_list<std::pair<const char*, Atom*>> atoms)
{
	std::vector<char*> names;
	std::vector<Atom> interned(atoms.size(), None);
	for (const auto& [name, atom] : atoms)
		names.push_back(const_cast<char*>(name));
	if (IsOpen())
		XInternAtoms(fDisplay, names.data(), static_cast<int>(names.size()), False,
			interned.data());
	size_t i = 0;
	for (const auto& [name, atom] : atoms)
		*atom = interned[i++];
}

// Called once the connection is gone and the process-wide I/O error handler has returned. Xlib
// then fails every further request on this display instead of ending the process.
void XConnection::Lost(Display*, void* connection)
{
	static_cast<XConnection*>(connection)->fLost = true;
}

}  // namespace kit
