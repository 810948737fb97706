#include "X11Backend.h"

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
	std::unique_ptr<X11Connection> shared = X11Connection::Open(nullptr, &error);
	if (shared == nullptr) {
		std::fprintf(stderr, "scanwright: %s\n", error.c_str());
		return nullptr;
	}
	std::string name = DisplayString(shared->Get());
	return std::unique_ptr<DisplayBackend>(new X11Backend(std::move(name), std::move(shared)));
}

X11Backend::X11Backend(std::string displayName, std::unique_ptr<X11Connection> shared)
	: fDisplayName(std::move(displayName)), fShared(std::move(shared))
{
}

X11Backend::~X11Backend() = default;

std::unique_ptr<BackendWindow> X11Backend::CreateWindow(const WindowParams& params,
	BackendEventSink& sink)
{
	std::string error;
	std::unique_ptr<X11Connection> connection = X11Connection::Open(fDisplayName.c_str(), &error);
	if (connection == nullptr) {
		// The server answered at start and refuses now (it went away, or is out of clients):
		// without a connection the window cannot be shown, like a connection that is lost.
		std::fprintf(stderr, "Scanwright: %s\n", error.c_str());
		_exit(1);
	}
	return std::make_unique<X11Window>(fTopLevels, std::move(connection), params, sink);
}

BRect X11Backend::ScreenFrame()
{
	std::lock_guard lock(fMutex);
	return fShared->ScreenFrame();
}

void X11Backend::Beep()
{
	std::lock_guard lock(fMutex);
	XBell(fShared->Get(), 0);
	XFlush(fShared->Get());
}

}  // namespace kit
