// Chooses the process's display backend once.

#include "DisplayBackend.h"

#include <BuiltInChoice.h>
#include <KitIdentity.h>

#include <headless/HeadlessBackend.h>
#include <x11/X11Backend.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace kit {
namespace {

// The backends built into the kit, the preferred ones first: x11 when DISPLAY is set.
const BuiltInCandidate<DisplayBackend> kBackends[] = {
	{"x11", X11Backend::Create, x11_display_named},
	{"headless", CreateHeadlessBackend, never_preferred},
};

// Null when no backend fits, with the reason on standard error: windows are only opened where a
// person can see them, so there is no quiet fall back to headless.
std::unique_ptr<DisplayBackend> ChooseBackend()
{
	const char* wanted = std::getenv("SCANWRIGHT_DISPLAY");
	if (wanted != nullptr && wanted[0] != '\0') {
		const BuiltInCandidate<DisplayBackend>* named = find_candidate<DisplayBackend>(kBackends,
			wanted);
		if (named == nullptr) {
			kit::print_warning("unknown SCANWRIGHT_DISPLAY \"%s\" (known: %s)\n", wanted,
				candidate_names<DisplayBackend>(kBackends).c_str());
			return nullptr;
		}
		std::unique_ptr<DisplayBackend> backend = named->create();
		if (backend == nullptr)
			kit::print_warning("the %s display cannot start\n", wanted);
		return backend;
	}
	// A preferred backend that cannot start has said why.
	if (const BuiltInCandidate<DisplayBackend>* preferred =
			preferred_candidate<DisplayBackend>(kBackends))
		return preferred->create();
	kit::print_warning("no display to show a window on: DISPLAY is not set "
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
