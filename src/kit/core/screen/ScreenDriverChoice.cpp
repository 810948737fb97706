// Which screen driver this process uses: chosen once, at the first call, and kept to the end.
#include "ScreenDriver.h"
#include "ScreenDrivers.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kit {

namespace {

std::unique_ptr<ScreenDriver> choose_driver()
{
	const char* setting = getenv("SCANWRIGHT_SCREEN");
	std::string_view choice = setting != nullptr ? setting : "";

	if (choice == "virtual")
		return make_virtual_driver();
	if (choice == "randr") {
		if (std::unique_ptr<ScreenDriver> randr = make_randr_driver())
			return randr;
		fprintf(stderr, "scanwright: SCANWRIGHT_SCREEN=randr, but the X server on $DISPLAY "
			"cannot set modes through RandR 1.2; using the virtual screen\n");
		return make_virtual_driver();
	}
	if (!choice.empty()) {
		fprintf(stderr, "scanwright: SCANWRIGHT_SCREEN must be \"virtual\" or \"randr\", not "
			"\"%s\"; choosing the screen driver automatically\n", setting);
	}
	const char* display = getenv("DISPLAY");
	if (display != nullptr && display[0] != '\0') {
		if (std::unique_ptr<ScreenDriver> randr = make_randr_driver())
			return randr;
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
