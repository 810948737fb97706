// Which screen driver this process uses: chosen once, at the first call, and kept to the end.

#include "ScreenDriver.h"
#include "ScreenDrivers.h"

#include <BuiltInChoice.h>
#include <KitIdentity.h>

#include <x11/X11Backend.h>

#include <cstdlib>

namespace kit {

namespace {

// The drivers built into the kit, the preferred ones first: randr when DISPLAY is set, and the
// virtual screen, which can always start, last.
const BuiltInCandidate<ScreenDriver> kDrivers[] = {
	{"randr", make_randr_driver, x11_display_named},
	{"virtual", make_virtual_driver, always_preferred},
};

// A driver is always found: where the one asked for or preferred cannot start, the virtual
// screen stands in.
std::unique_ptr<ScreenDriver> choose_driver()
{
	const char* setting = getenv("SCANWRIGHT_SCREEN");
	if (setting != nullptr && setting[0] != '\0') {
		if (const BuiltInCandidate<ScreenDriver>* named = find_candidate<ScreenDriver>(kDrivers,
				setting)) {
			if (std::unique_ptr<ScreenDriver> driver = named->create())
				return driver;
			// Only randr can fail to start.
			kit::print_warning("SCANWRIGHT_SCREEN=%s, but the X server on $DISPLAY "
							   "cannot set modes through RandR 1.2; using the virtual screen\n",
				named->name);
			return make_virtual_driver();
		}
		kit::print_warning("SCANWRIGHT_SCREEN must be \"virtual\" or \"randr\", not "
						   "\"%s\"; choosing the screen driver automatically\n",
			setting);
	}
	for (const BuiltInCandidate<ScreenDriver>& candidate : kDrivers) {
		if (!candidate.preferred())
			continue;
		if (std::unique_ptr<ScreenDriver> driver = candidate.create())
			return driver;
	}
	return make_virtual_driver();
}

}  // namespace

ScreenDriver& screen_driver()
{
	static const std::unique_ptr<ScreenDriver> driver = choose_driver();
	return *driver;
}

}  // namespace kit
