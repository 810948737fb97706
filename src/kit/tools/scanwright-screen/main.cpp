// scanwright-screen: prints the screen the program would use (every output of the X screen, or
// the virtual screen's workspaces), resets the virtual screen as a reboot would, forgets the
// modes kept for the next login; at login it sets the mode kept for the X screen.
//
// Commands and options are a table: each has its name, its help text and what it runs. With
// none the screen is printed. --virtual or --randr first chooses the screen, as
// SCANWRIGHT_SCREEN does.
#include "ModeLine.h"
#include "StandardModeLines.h"
#include "TryMode.h"

#include <Screen.h>
#include <ScreenDriver.h>
#include <x11/LoginMode.h>
#include <x11/ModeLine.h>
#include <x11/RandROutputs.h>
#include <x11/X11Connection.h>
#include <headless/VirtualScreenDriver.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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
	if (connection == nullptr
		|| kit::read_output_reports(*connection, &outputs, &error) != B_OK) {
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
			printf("removed the boot-time modes of %d workspace%s of the virtual screen\n",
				kept, kept == 1 ? "" : "s");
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

int usage_error(const std::string& message);

// A whole number above 0 that a display_mode can hold, from an argument.
bool parse_size(const std::string& text, int32* value)
{
	char* end = nullptr;
	errno = 0;
	long parsed = strtol(text.c_str(), &end, 10);
	if (errno != 0 || end == text.c_str() || *end != '\0' || parsed < 1 || parsed > 65535)
		return false;
	*value = static_cast<int32>(parsed);
	return true;
}

bool parse_rate(const std::string& text, double* value)
{
	char* end = nullptr;
	errno = 0;
	double parsed = strtod(text.c_str(), &end);
	if (errno != 0 || end == text.c_str() || *end != '\0' || !(parsed > 0) || parsed > 1e6)
		return false;
	*value = parsed;
	return true;
}

int print_standard_mode(const standard_mode_text& mode)
{
	if (mode.status != B_OK) {
		fprintf(stderr, "scanwright-screen: %s\n", mode.refusal.c_str());
		return kExitFailure;
	}
	fputs(mode.text.c_str(), stdout);
	return 0;
}

// cvt W H [RATE] [--reduced]: the rate is 60 Hz when not given, as for `cvt`.
int print_cvt(const std::vector<std::string>& arguments)
{
	std::vector<std::string> numbers;
	bool reduced = false;
	for (const std::string& argument : arguments) {
		if (argument == "--reduced")
			reduced = true;
		else
			numbers.push_back(argument);
	}
	int32 width = 0;
	int32 height = 0;
	double refresh = 60;
	if (numbers.size() < 2 || numbers.size() > 3 || !parse_size(numbers[0], &width)
		|| !parse_size(numbers[1], &height)
		|| (numbers.size() == 3 && !parse_rate(numbers[2], &refresh)))
		return usage_error("cvt takes a width, a height, a refresh rate if not 60 Hz, and "
			"--reduced for reduced blanking");
	return print_standard_mode(cvt_text(width, height, refresh, reduced));
}

int print_help();

struct Option {
	const char* name;
	const char* help;
	int (*run)();
};

// Commands that take arguments of their own.
struct Command {
	const char* name;
	const char* synopsis;
	const char* help;
	int (*run)(const std::vector<std::string>& arguments);
};

constexpr Command kCommands[] = {
	{"try", "try MODELINE... [--output NAME] [--seconds N] [--keep-for-login] [--yes]",
		"set the mode as Apply does and ask on the terminal whether\n"
		"to keep it, reverting after N seconds (6) unless the answer is y;\n"
		"--yes keeps it without asking (needed without a terminal),\n"
		"--keep-for-login also keeps it for the next login, --output\n"
		"tries it on that output of the X screen", try_mode},
	{"cvt", "cvt W H [RATE] [--reduced]", "print the CVT mode line for a size and rate\n"
		"(60 Hz unless given), as Debian's cvt prints it", print_cvt},
};

constexpr Option kOptions[] = {
	{"--reset", "put every workspace back to its boot-time mode and make workspace 0\n"
		"active, as a reboot does; then print the screen", reset_screen},
	{"--apply-boot", "set the X screen to the mode kept with \"Keep across reboots\"\n"
		"(the autostart entry runs this at login)", apply_boot_mode},
	{"forget-login-mode", "remove the mode kept for login and its autostart entry (and\n"
		"the virtual screen's boot-time modes), saying what went", forget_login_mode},
	{"--help", "print this help", print_help},
};

int print_help()
{
	printf("Usage: scanwright-screen [--virtual | --randr] [COMMAND | OPTION]\n"
		"Prints the screen Scanwright would use. On the real X screen: every connected output,\n"
		"its place, whether it is primary, its current mode as an X11 mode line with the line\n"
		"and frame rates, and the modes it offers, marked \"current\" and \"preferred\". On the\n"
		"virtual screen: for each workspace its current and its boot-time mode, with the rates\n"
		"and the colour space; the active workspace is marked \"(active)\", a boot-time mode\n"
		"never made with \"Keep across reboots\" \"built-in\".\n\n"
		"  --virtual, --randr  choose the screen, as SCANWRIGHT_SCREEN does\n");
	// Each name in a column of its own, its help text lined up beside it.
	const std::string indent(22, ' ');
	auto print_entry = [&indent](const char* name, const char* text) {
		std::string help = text;
		for (size_t newline = help.find('\n'); newline != std::string::npos;
				newline = help.find('\n', newline + 1))
			help.insert(newline + 1, indent);
		if (strlen(name) > 19)
			printf("  %s\n%s%s\n", name, indent.c_str(), help.c_str());
		else
			printf("  %-19s %s\n", name, help.c_str());
	};
	for (const Option& option : kOptions)
		print_entry(option.name, option.help);
	for (const Command& command : kCommands)
		print_entry(command.synopsis, command.help);
	printf("\nExit status: 0 on success, 1 when the screen refused or could not be read, 2 for\n"
		"a usage error.\n");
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
	std::vector<std::string> arguments(argv + 1, argv + argc);
	if (!arguments.empty() && (arguments[0] == "--virtual" || arguments[0] == "--randr")) {
		// Before the first use of the screen, which chooses the driver once.
		setenv("SCANWRIGHT_SCREEN", arguments[0].c_str() + 2, 1);
		arguments.erase(arguments.begin());
	}
	if (arguments.empty())
		return print_screen();
	for (const Command& command : kCommands) {
		if (arguments[0] == command.name)
			return command.run({arguments.begin() + 1, arguments.end()});
	}
	if (arguments.size() > 1)
		return usage_error("one command or option at most, not also \"" + arguments[1] + "\"");
	for (const Option& option : kOptions) {
		if (arguments[0] == option.name)
			return option.run();
	}
	return usage_error("unknown option \"" + arguments[0] + "\"");
}
