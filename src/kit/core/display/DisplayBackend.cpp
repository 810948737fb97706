// Chooses the process's display backend once.
#include "DisplayBackend.h"

#include <headless/HeadlessBackend.h>
#include <x11/X11Backend.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

std::unique_ptr<DisplayBackend> ChooseBackend()
{
	const char* wanted = std::getenv("SCANWRIGHT_DISPLAY");
	if (wanted != nullptr && wanted[0] != '\0') {
		for (const BackendEntry& entry : kBackends) {
			if (std::strcmp(entry.name, wanted) != 0)
				continue;
			if (auto backend = entry.create())
				return backend;
			std::fprintf(stderr, "scanwright: the %s display cannot start; running headless\n",
				wanted);
			return CreateHeadlessBackend();
		}
		std::fprintf(stderr,
			"scanwright: unknown SCANWRIGHT_DISPLAY \"%s\" (known: %s); running headless\n",
			wanted, KnownNames().c_str());
		return CreateHeadlessBackend();
	}
	for (const BackendEntry& entry : kBackends) {
		if (!entry.preferred())
			continue;
		if (auto backend = entry.create())
			return backend;
		std::fprintf(stderr, "scanwright: the %s display cannot start; running headless\n",
			entry.name);
		break;
	}
	return CreateHeadlessBackend();
}

}  // namespace

DisplayBackend& display_backend()
{
	static const std::unique_ptr<DisplayBackend> backend = ChooseBackend();
	return *backend;
}

}  // namespace kit
