/*
 * Gives a test binary its own home, configuration and runtime directories and a virtual screen it
 * can set up and inspect. The constructor creates the directories and exports them through
 * environment variables, so it must run before any code that reads those variables; child
 * processes inherit them. SetVirtualScreen() and VirtualScreen() then exchange whole snapshots
 * with the process's screen driver. The directories go away at TearDown() or, failing that, in the
 * destructor.
 */
#include "ScratchEnvironment.h"

#include <ScreenDriver.h>
#include <headless/ModeRecord.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reports errno, so it must be called directly after the failing call.
[[noreturn]] void give_up(const char* what, const std::string& path)
{
	fprintf(stderr, "ScratchEnvironment: %s %s: %s\n", what, path.c_str(), strerror(errno));
	abort();
}

void make_private_directory(const std::string& path)
{
	if (mkdir(path.c_str(), 0700) != 0)
		give_up("cannot create", path);
}

void set_variable(const char* name, const std::string& value)
{
	if (setenv(name, value.c_str(), 1) != 0)
		give_up("cannot set", name);
}

}  // namespace

display_mode applied_mode(const display_timing& timing)
{
	display_mode mode;
	mode.timing = timing;
	mode.space = B_RGBA32;
	// The virtual size equals the visible size, so the mode has no area beyond the screen.
	mode.virtual_width = timing.h_display;
	mode.virtual_height = timing.v_display;
	mode.flags = B_SCROLL | B_8_BIT_DAC | B_HARDWARE_CURSOR | B_PARALLEL_ACCESS;
	return mode;
}

display_mode scratch_mode_800x600()
{
	// 49500 kHz over 1056 pixels a line is 46.875 kHz, and over 625 lines that is 75 Hz.
	// Horizontal sync runs from 816 to 896, 80 pixels wide.
	return applied_mode({49500, 800, 816, 896, 1056, 600, 601, 604, 625,
		B_POSITIVE_HSYNC | B_POSITIVE_VSYNC});
}

void PrintTo(const display_mode& mode, std::ostream* out)
{
	*out << "{" << kit::format_mode_record(mode) << "}";
}

ScratchEnvironment* ScratchEnvironment::Install()
{
	// GoogleTest takes ownership of a registered environment and deletes it, so the returned
	// pointer must not be deleted by the caller.
	auto* environment = new ScratchEnvironment;
	::testing::AddGlobalTestEnvironment(environment);
	return environment;
}

ScratchEnvironment::ScratchEnvironment()
	: fOwner(getpid())
{
	const char* tmp = getenv("TMPDIR");
	std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp")
		+ "/scanwright-test-XXXXXX";
	// mkdtemp() replaces the X's in place, so afterwards pattern holds the real directory name.
	if (mkdtemp(pattern.data()) == nullptr)
		give_up("cannot create", pattern);
	fDirectory = pattern;
	fRuntimeDirectory = fDirectory + "/runtime";
	fHomeDirectory = fDirectory + "/home";
	fConfigDirectory = fHomeDirectory + "/.config";
	// mkdir() creates one level at a time, so home has to exist before .config inside it.
	make_private_directory(fRuntimeDirectory);
	make_private_directory(fHomeDirectory);
	make_private_directory(fConfigDirectory);

	set_variable("XDG_RUNTIME_DIR", fRuntimeDirectory);
	set_variable("HOME", fHomeDirectory);
	set_variable("XDG_CONFIG_HOME", fConfigDirectory);
	set_variable("SCANWRIGHT_SCREEN", "virtual");
	unsetenv("SCANWRIGHT_WORKSPACES");
}

ScratchEnvironment::~ScratchEnvironment()
{
	Remove();
}

void ScratchEnvironment::TearDown()
{
	Remove();
}

void ScratchEnvironment::Remove()
{
	// A forked child that exits normally must not take its parent's directories with it.
	if (fDirectory.empty() || getpid() != fOwner)
		return;
	std::error_code ignored;
	std::filesystem::remove_all(fDirectory, ignored);
	// An empty name marks the work as done, so the destructor's call after TearDown() returns at
	// once.
	fDirectory.clear();
}

kit::VirtualScreenDriver& ScratchEnvironment::VirtualScreenDriver()
{
	auto* driver = dynamic_cast<kit::VirtualScreenDriver*>(&kit::screen_driver());
	if (driver == nullptr) {
		fprintf(stderr,
			"ScratchEnvironment: the screen driver is \"%s\", not the virtual screen: "
			"was the kit used before ScratchEnvironment::Install()?\n",
			kit::screen_driver().Name());
		abort();
	}
	return *driver;
}

void ScratchEnvironment::SetVirtualScreen(const VirtualScreenSetup& setup)
{
	kit::VirtualScreenDriver::Snapshot screen;
	// Every workspace gets the same record. Without a boot mode, the current mode fills that place
	// and the last member is false.
	for (int32 i = 0; i < setup.workspaces; i++)
		screen.workspaces.push_back({setup.mode, setup.bootMode.value_or(setup.mode),
			setup.bootMode.has_value()});
	screen.active = setup.active;
	// Replaces the whole screen state, so nothing set by an earlier test is merged in. A refusal
	// fails the current test but does not end it.
	status_t status = VirtualScreenDriver().Replace(screen);
	if (status != B_OK)
		ADD_FAILURE() << "the virtual screen refused the setup (status " << status << ")";
}

kit::VirtualScreenDriver::Snapshot ScratchEnvironment::VirtualScreen()
{
	kit::VirtualScreenDriver::Snapshot screen;
	status_t status = VirtualScreenDriver().Read(&screen);
	if (status != B_OK)
		ADD_FAILURE() << "the virtual screen cannot be read (status " << status << ")";
	return screen;
}
