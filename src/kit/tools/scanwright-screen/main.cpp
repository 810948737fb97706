// scanwright-screen: prints the screen the program would use (every output of the X screen, or
// the virtual screen's workspaces); tries a mode in a guarded trial with the question asked on
// the terminal; prints the CVT and GTF mode lines; adds a mode to the user's mode list; resets
// the virtual screen as a reboot would; forgets the modes kept for the next login; at login it
// sets the mode kept for the X screen.
//
// Commands are a table: each has its name, its arguments and help text, and what it runs. With
// none the screen is printed. --virtual or --randr first chooses the screen, as
// SCANWRIGHT_SCREEN does.
#include "Commands.h"
#include "ModeLine.h"

#include <Screen.h>
#include <ScreenDriver.h>
#include <x11/LoginMode.h>
#include <x11/ModeLine.h>
#include <x11/RandROutputs.h>
#include <x11/X11Connection.h>
#include <headless/VirtualScreenDriver.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Made at first use, so that an option that does not touch the virtual screen does not read its
// settings (and report a bad one).
kit::VirtualScreenDriver& virtual_screen()
{
	static kit::VirtualScreenDriver driver;
	return driver;
}

// Whether the screen the program would use is the real X screen (Xwayland's included).
bool real_screen()
{
	std::string_view driver = kit::screen_driver().Name();
	return driver == "randr" || driver == "xwayland";
}

// "DUMMY0 (primary) at 1024,0", then its mode and every mode it offers as mode lines.
int print_outputs()
{
	std::vector<kit::OutputReport> outputs;
	std::string error;
	std::unique_ptr<kit::X11Connection> connection = kit::X11Connection::Open(nullptr, &error);
	if (connection == nullptr || kit::read_output_reports(*connection, &outputs, &error) != B_OK) {
		fprintf(stderr, "scanwright-screen: %s\n", error.c_str());
		return kExitFailure;
	}
	for (const kit::OutputReport& output : outputs) {
		printf("%s%s", output.name.c_str(), output.primary ? " (primary)" : "");
		if (output.on) {
			printf(" at %d,%d\n", output.x, output.y);
			display_mode shown;
			shown.timing = output.current;
			printf("  current: %s %s\n", format_mode_line(shown).c_str(),
				format_timing_rates(output.current).c_str());
		} else {
			printf(" off\n");
		}
		printf("  offers:\n");
		for (const kit::OfferedMode& mode : output.modes) {
			printf("    \"%s\" %s %s%s%s\n", mode.name.c_str(),
				kit::format_mode_line(mode.timing).c_str(),
				format_timing_rates(mode.timing).c_str(), mode.current ? " current" : "",
				mode.preferred ? " preferred" : "");
		}
	}
	return 0;
}

int print_virtual_screen()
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

int print_screen()
{
	if (real_screen())
		return print_outputs();
	// Asked for the real screen, the virtual one is no answer.
	const char* chosen = getenv("SCANWRIGHT_SCREEN");
	if (chosen != nullptr && strcmp(chosen, "randr") == 0) {
		fprintf(stderr, "scanwright-screen: the real X screen cannot be read\n");
		return kExitFailure;
	}
	return print_virtual_screen();
}

int reset_screen()
{
	if (virtual_screen().Reset() != B_OK) {
		fprintf(stderr, "scanwright-screen: cannot reset the virtual screen\n");
		return kExitFailure;
	}
	return print_virtual_screen();
}

// Removes the mode kept for login on the X screen and its autostart entry, and on the virtual
// screen its boot-time modes, saying what went.
int forget_login_mode()
{
	kit::LoginMode login;
	bool removedAny = false;
	for (const std::string& path : {login.ModePath(), login.AutostartPath()}) {
		std::error_code error;
		if (path.empty() || !std::filesystem::remove(path, error)) {
			if (error) {
				fprintf(stderr, "scanwright-screen: cannot remove %s: %s\n", path.c_str(),
					error.message().c_str());
				return kExitFailure;
			}
			continue;
		}
		printf("removed %s\n", path.c_str());
		removedAny = true;
	}
	if (!real_screen()) {
		kit::VirtualScreenDriver::Snapshot screen;
		if (virtual_screen().Read(&screen) != B_OK) {
			fprintf(stderr, "scanwright-screen: cannot read the virtual screen\n");
			return kExitFailure;
		}
		int32 kept = 0;
		for (kit::VirtualScreenDriver::Workspace& workspace : screen.workspaces) {
			kept += workspace.bootSet ? 1 : 0;
			workspace.bootSet = false;
		}
		if (kept > 0) {
			if (virtual_screen().Replace(screen) != B_OK) {
				fprintf(stderr, "scanwright-screen: cannot change the virtual screen\n");
				return kExitFailure;
			}
			printf("removed the boot-time modes of %d workspace%s of the virtual screen\n", kept,
				kept == 1 ? "" : "s");
			removedAny = true;
		}
	}
	if (!removedAny)
		printf("no mode was kept for login\n");
	return 0;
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
		fprintf(stderr,
			"scanwright-screen: the X server on $DISPLAY cannot set modes; the kept "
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

struct Command {
	const char* name;
	// The words after the name, for the help.
	const char* synopsis;
	const char* help;
	int (*run)(const Arguments& arguments);
};

// A command that takes no words after its name.
template <int (*run)()>
int without_arguments(const Arguments& arguments)
{
	if (!arguments.empty())
		return usage_error("one command or option at most, not also \"" + arguments[0] + "\"");
	return run();
}

constexpr Command kCommands[] = {
	{"try", "MODELINE... [--output NAME] [--seconds N] [--keep-for-login] [--yes]",
		"put the mode on the screen in the same guarded trial as Apply and ask\n"
		"\"Keep this mode? [y/N] (reverting in 6 s)\" on the terminal; only \"y\"\n"
		"keeps it, anything else, no answer, a closed terminal or a kill puts the\n"
		"previous mode back. MODELINE is any form \"Paste Mode Line\" takes (xrandr\n"
		"--newmode's words, an xorg.conf Modeline, cvt's or gtf's output).\n"
		"--output NAME tries it on that output of the real X screen (else the\n"
		"primary); --seconds N asks for N seconds (1 to 20); --keep-for-login\n"
		"also keeps it for the next login when kept; --yes keeps it without\n"
		"asking, the only way without a terminal",
		try_mode},
	{"cvt", "W H [RATE] [--reduced]",
		"print the VESA CVT mode line for W x H at RATE Hz (60 when not given),\n"
		"with reduced blanking for --reduced, as the cvt command prints it",
		print_cvt},
	{"gtf", "W H RATE", "print the VESA GTF mode line, as the gtf command prints it", print_gtf},
	{"add", "MODELINE...",
		"append the mode to the mode list file as the window's Save does, so that\n"
		"its Video Mode menu offers it",
		add_mode},
	{"forget-login-mode", "",
		"remove the mode kept for login and its autostart entry (and\n"
		"the virtual screen's boot-time modes), saying what went",
		without_arguments<forget_login_mode>},
	{"--reset", "",
		"put every workspace of the virtual screen back to its boot-time mode and\n"
		"make workspace 0 active, as a reboot does; then print the screen",
		without_arguments<reset_screen>},
	{"--apply-boot", "",
		"set the X screen to the mode kept with \"Keep across reboots\"\n"
		"(the autostart entry runs this at login)",
		without_arguments<apply_boot_mode>},
	{"--help", "", "print this help", without_arguments<print_help>},
};

int print_help()
{
	printf("Usage: scanwright-screen [--virtual | --randr] [COMMAND [ARGUMENT...]]\n"
		   "With no command, prints the screen Scanwright would use. On the real X screen: every\n"
		   "connected output, its place, whether it is primary, its current mode as an X11 mode\n"
		   "line with the line and frame rates, and the modes it offers, marked \"current\" and\n"
		   "\"preferred\". On the virtual screen: for each workspace its current and its\n"
		   "boot-time mode, with the rates and the colour space; the active workspace is marked\n"
		   "\"(active)\", a boot-time mode never made with \"Keep across reboots\" "
		   "\"built-in\".\n\n"
		   "  --virtual, --randr\n"
		   "      choose the screen, as SCANWRIGHT_SCREEN does\n");
	// Each command with its arguments on a line of its own, its help text indented below.
	for (const Command& command : kCommands) {
		std::string help = command.help;
		for (size_t newline = help.find('\n'); newline != std::string::npos;
			 newline = help.find('\n', newline + 1))
			help.insert(newline + 1, "      ");
		printf("  %s%s%s\n      %s\n", command.name, *command.synopsis != '\0' ? " " : "",
			command.synopsis, help.c_str());
	}
	printf("\nExit status: 0 on success; 1 when the screen refused the mode or could not be\n"
		   "read, a tried mode was not kept, or the mode list file refused the mode; 2 for a\n"
		   "usage error. The reason is on standard error.\n");
	return 0;
}

}  // namespace

int usage_error(const std::string& message)
{
	fprintf(stderr, "scanwright-screen: %s\nTry \"scanwright-screen --help\".\n", message.c_str());
	return kExitUsage;
}

int failure(const std::string& message)
{
	fprintf(stderr, "scanwright-screen: %s\n", message.c_str());
	return kExitFailure;
}

int main(int argc, char** argv)
{
	Arguments arguments(argv + 1, argv + argc);
	if (!arguments.empty() && (arguments[0] == "--virtual" || arguments[0] == "--randr")) {
		// Before the first use of the screen, which chooses the driver once.
		setenv("SCANWRIGHT_SCREEN", arguments[0].c_str() + 2, 1);
		arguments.erase(arguments.begin());
	}
	if (arguments.empty())
		return print_screen();
	for (const Command& command : kCommands) {
		if (arguments[0] == command.name)
			return command.run(Arguments(arguments.begin() + 1, arguments.end()));
	}
	return usage_error("unknown command or option \"" + arguments[0] + "\"");
}
