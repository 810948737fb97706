// Chooses the process's display backend once.
#include "DisplayBackend.h"

#include <headless/HeadlessBackend.h>
#include <x11/X11Backend.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace kit {
namespace {

struct BackendEntry {
	const char* name;
	// Null when the backend cannot start here (an X11 backend without an X server).
	std::unique_ptr<DisplayBackend> (*create)();
	// Whether this backend is the default when SCANWRIGHT_DISPLAY is not set.
	bool (*preferred)();
};

bool Never()
{
	return false;
}

// The backends built into the kit, the preferred ones first: x11 when DISPLAY is set.
const BackendEntry kBackends[] = {
	{"x11", X11Backend::Create, x11_display_named},
	{"headless", CreateHeadlessBackend, Never},
};

std::string KnownNames()
{
	std::string names;
	for (const BackendEntry& entry : kBackends) {
		if (!names.empty())
			names += ", ";
		names += entry.name;
	}
	return names;
}

// Null when no backend fits, with the reason on standard error: windows are only opened where a
// person can see them, so there is no quiet fall back to headless.
std::unique_ptr<DisplayBackend> ChooseBackend()
{
	const char* wanted = std::getenv("SCANWRIGHT_DISPLAY");
	if (wanted != nullptr && wanted[0] != '\0') {
		for (const BackendEntry& entry : kBackends) {
			if (std::strcmp(entry.name, wanted) != 0)
				continue;
			std::unique_ptr<DisplayBackend> backend = entry.create();
			if (backend == nullptr)
				std::fprintf(stderr, "scanwright: the %s display cannot start\n", wanted);
			return backend;
		}
		std::fprintf(stderr, "scanwright: unknown SCANWRIGHT_DISPLAY \"%s\" (known: %s)\n",
			wanted, KnownNames().c_str());
		return nullptr;
	}
	for (const BackendEntry& entry : kBackends) {
		// A preferred backend that cannot start has said why.
		if (entry.preferred())
			return entry.create();
	}
	std::fprintf(stderr, "scanwright: no display to show a window on: DISPLAY is not set "
		"(SCANWRIGHT_DISPLAY=headless runs without one)\n");
	return nullptr;
}

DisplayBackend* chosen_backend()
{
	static const std::unique_ptr<DisplayBackend> backend = ChooseBackend();
	return backend.get();
}

}  // namespace

bool display_backend_available()
{
	return chosen_backend() != nullptr;
}

DisplayBackend& display_backend()
{
	DisplayBackend* backend = chosen_backend();
	if (backend == nullptr) {
		std::fflush(nullptr);
		_exit(1);
	}
	return *backend;
}

}  // namespace kit
