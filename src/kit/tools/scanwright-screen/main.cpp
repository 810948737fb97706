// scanwright-screen: prints the virtual screen, or resets it as a reboot would; at login it sets
// the mode kept for the X screen.
//
// Options are a table: each has its name, its help text and what it runs. With no option the
// screen is printed.
#include "ModeLine.h"

#include <Screen.h>
#include <ScreenDriver.h>
#include <x11/LoginMode.h>
#include <headless/VirtualScreenDriver.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Made at first use, so that an option that does not touch the virtual screen does not read its
// settings (and report a bad one).
kit::VirtualScreenDriver& virtual_screen()
{
	static kit::VirtualScreenDriver driver;
	return driver;
}

int print_screen()
{
	kit::VirtualScreenDriver::Snapshot screen;
	if (virtual_screen().Read(&screen) != B_OK) {
		fprintf(stderr, "scanwright-screen: cannot read the virtual screen\n");
		return kExitFailure;
	}
	for (size_t i = 0; i < screen.workspaces.size(); i++) {
		const kit::VirtualScreenDriver::Workspace& workspace = screen.workspaces[i];
		printf("workspace %zu%s\n", i, static_cast<int32>(i) == screen.active ? " (active)" : "");
		printf("  current: %s %s\n", format_mode_line(workspace.current).c_str(),
			format_mode_rates(workspace.current).c_str());
		printf("  boot:    %s %s%s\n", format_mode_line(workspace.boot).c_str(),
			format_mode_rates(workspace.boot).c_str(), workspace.bootSet ? "" : " built-in");
	}
	return 0;
}

int reset_screen()
{
	if (virtual_screen().Reset() != B_OK) {
		fprintf(stderr, "scanwright-screen: cannot reset the virtual screen\n");
		return kExitFailure;
	}
	return print_screen();
}

// Sets the mode that "Keep across reboots" kept for the X screen, through the randr driver.
int apply_boot_mode()
{
	kit::LoginMode login;
	display_timing kept;
	if (login.Load(&kept) != B_OK) {
		fprintf(stderr, "scanwright-screen: %s\n", login.LastError().c_str());
		return kExitFailure;
	}
	if (strcmp(kit::screen_driver().Name(), "randr") != 0) {
		fprintf(stderr, "scanwright-screen: the X server on $DISPLAY cannot set modes; the kept "
			"mode was not set\n");
		return kExitFailure;
	}
	BScreen screen(B_MAIN_SCREEN_ID);
	display_mode mode;
	if (screen.GetMode(&mode) != B_OK) {
		fprintf(stderr, "scanwright-screen: cannot read the screen\n");
		return kExitFailure;
	}
	mode.timing = kept;
	mode.virtual_width = kept.h_display;
	mode.virtual_height = kept.v_display;
	if (screen.SetMode(&mode, false) != B_OK) {
		fprintf(stderr, "scanwright-screen: the kept mode %s was not set: %s\n",
			format_mode_line(mode).c_str(), screen.RefusalReason());
		return kExitFailure;
	}
	return 0;
}

int print_help();

struct Option {
	const char* name;
	const char* help;
	int (*run)();
};

constexpr Option kOptions[] = {
	{"--reset", "put every workspace back to its boot-time mode and make workspace 0\n"
		"active, as a reboot does; then print the screen", reset_screen},
	{"--apply-boot", "set the X screen to the mode kept with \"Keep across reboots\"\n"
		"(the autostart entry runs this at login)", apply_boot_mode},
	{"--help", "print this help", print_help},
};

int print_help()
{
	printf("Usage: scanwright-screen [OPTION]\n"
		"Prints the virtual screen: for each workspace its current and its boot-time mode as an\n"
		"X11 mode line, with the refresh rates and the colour space. The active workspace is\n"
		"marked \"(active)\"; a boot-time mode never made with \"Keep across reboots\" is marked\n"
		"\"built-in\".\n\n");
	// Each option's name in a column of its own, its help text lined up beside it.
	const std::string indent(15, ' ');
	for (const Option& option : kOptions) {
		std::string help = option.help;
		for (size_t newline = help.find('\n'); newline != std::string::npos;
				newline = help.find('\n', newline + 1))
			help.insert(newline + 1, indent);
		printf("  %-12s %s\n", option.name, help.c_str());
	}
	return 0;
}

int usage_error(const std::string& message)
{
	fprintf(stderr, "scanwright-screen: %s\nTry \"scanwright-screen --help\".\n", message.c_str());
	return kExitUsage;
}

}  // namespace

int main(int argc, char** argv)
{
	if (argc == 1)
		return print_screen();
	if (argc > 2)
		return usage_error("one option at most, not also \"" + std::string(argv[2]) + "\"");
	for (const Option& option : kOptions) {
		if (strcmp(argv[1], option.name) == 0)
			return option.run();
	}
	return usage_error("unknown option \"" + std::string(argv[1]) + "\"");
}
