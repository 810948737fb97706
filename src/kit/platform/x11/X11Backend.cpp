#include "X11Backend.h"

#include <KitIdentity.h>

#include "X11Connection.h"
#include "X11Window.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace kit {

bool x11_display_named()
{
	const char* display = std::getenv("DISPLAY");
	return display != nullptr && display[0] != '\0';
}

std::unique_ptr<DisplayBackend> X11Backend::Create()
{
	std::string error;
	std::unique_ptr<X11Connection> first = X11Connection::Open(nullptr, &error);
	if (first == nullptr) {
		kit::print_warning("%s\n", error.c_str());
		return nullptr;
	}
	std::string name = DisplayString(first->Get());
	return std::unique_ptr<DisplayBackend>(new X11Backend(std::move(name), std::move(first)));
}

X11Backend::X11Backend(std::string displayName, std::unique_ptr<X11Connection> first)
	: fDisplayName(std::move(displayName)),
	  fFirst(std::move(first))
{
}

X11Backend::~X11Backend() = default;

std::unique_ptr<X11Connection> X11Backend::Connect()
{
	std::string error;
	std::unique_ptr<X11Connection> connection = X11Connection::Open(fDisplayName.c_str(), &error);
	if (connection == nullptr) {
		// The server answered at start and refuses now (it went away, or is out of clients):
		// without a connection nothing can be shown, like a connection that is lost.
		std::fprintf(stderr, "Scanwright: %s\n", error.c_str());
		_exit(1);
	}
	return connection;
}

// Nothing was asked of the start connection but its atoms: no events are selected on it and no
// replies are owed, so the first window's thread can take it over as if it had opened it.
std::unique_ptr<BackendWindow> X11Backend::CreateWindow(const WindowParams& params,
	BackendEventSink& sink)
{
	std::unique_ptr<X11Connection> connection;
	{
		std::lock_guard lock(fMutex);
		connection = std::move(fFirst);
	}
	if (connection == nullptr)
		connection = Connect();
	return std::make_unique<X11Window>(fTopLevels, std::move(connection), params, sink);
}

X11Connection& X11Backend::Shared()
{
	if (fShared == nullptr)
		fShared = Connect();
	return *fShared;
}

BRect X11Backend::ScreenFrame()
{
	std::lock_guard lock(fMutex);
	return Shared().ScreenFrame();
}

void X11Backend::Beep()
{
	std::lock_guard lock(fMutex);
	XBell(Shared().Get(), 0);
	XFlush(Shared().Get());
}

}  // namespace kit
