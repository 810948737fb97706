#include "SwaySession.h"

#include "ChildProcess.h"
#include "ProgramProcess.h"
#include "XClient.h"

#include <OS.h>

#include <X11/Xlib.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace SwaySession {

namespace {

constexpr bigtime_t kStartTimeout = 30'000'000;
constexpr bigtime_t kPollInterval = 20'000;
constexpr bigtime_t kStopTimeout = 10'000'000;
constexpr uid_t kUnprivileged = 65534;

// One 1024x768 output at 60 Hz; Xwayland at once rather than at the first X client, so that
// its display is known before any test connects.
constexpr char kConfig[] = "xwayland force\n"
						   "output HEADLESS-1 mode 1024x768@60Hz\n";

pid_t gPid = -1;
std::string gDirectory;
std::string gDisplay;
std::string gRuntime;

std::string read_file(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

bool write_file(const std::string& path, const std::string& text, mode_t mode)
{
	std::ofstream(path) << text;
	return chmod(path.c_str(), mode) == 0;
}

bool process_group_gone(pid_t group)
{
	return kill(-group, 0) != 0 && errno == ESRCH;
}

// The compositor ends its Xwayland as it ends; whatever of the group is left after that is
// ended too, so that no server outlives the binary.
void stop()
{
	if (gPid > 0) {
		kill(gPid, SIGTERM);
		while (waitpid(gPid, nullptr, 0) < 0 && errno == EINTR) {
		}
		bigtime_t deadline = system_time() + kStopTimeout;
		while (!process_group_gone(gPid) && system_time() < deadline)
			snooze(kPollInterval);
		if (!process_group_gone(gPid))
			kill(-gPid, SIGKILL);
		gPid = -1;
	}
	if (!gDirectory.empty()) {
		std::error_code ignored;
		std::filesystem::remove_all(gDirectory, ignored);
		gDirectory.clear();
	}
}

bool fail(const std::string& why, const std::string& logPath)
{
	std::cerr << "sway with Xwayland did not start: " << why
			  << " (tools/install-deps installs "
				 "sway and xwayland). Its log:\n"
			  << read_file(logPath) << std::endl;
	stop();
	return false;
}

// The compositor's socket for its IPC, which it makes in its runtime directory before it starts
// Xwayland.
std::string ipc_socket()
{
	std::error_code error;
	for (const auto& entry : std::filesystem::directory_iterator(gRuntime, error)) {
		const std::string name = entry.path().filename().string();
		if (name.rfind("sway-ipc.", 0) == 0 && entry.is_socket())
			return entry.path().string();
	}
	return {};
}

// Where the compositor has put the inside of the X window `window`, once it shows it with the
// keyboard focus; nothing before that.
std::optional<BRect> focused_place(const nlohmann::json& node, Window window)
{
	const auto id = node.find("window");
	if (id != node.end() && id->is_number_unsigned() && id->get<unsigned long>() == window) {
		if (!node.value("focused", false))
			return std::nullopt;
		const nlohmann::json& outer = node.at("rect");
		const nlohmann::json& inner = node.at("window_rect");
		const int left = outer.at("x").get<int>() + inner.at("x").get<int>();
		const int top = outer.at("y").get<int>() + inner.at("y").get<int>();
		return BRect(left, top, left + inner.at("width").get<int>() - 1,
			top + inner.at("height").get<int>() - 1);
	}
	for (const char* children : {"nodes", "floating_nodes"}) {
		for (const nlohmann::json& child : node.value(children, nlohmann::json::array())) {
			if (std::optional<BRect> place = focused_place(child, window))
				return place;
		}
	}
	return std::nullopt;
}

std::optional<BRect> compositor_place(Window window)
{
	const std::string socket = ipc_socket();
	if (socket.empty())
		return std::nullopt;
	kit::testing::CommandResult tree = kit::testing::RunCommand("swaymsg",
		{"-s", socket, "-r", "-t", "get_tree"}, {});
	if (tree.status != 0)
		return std::nullopt;
	nlohmann::json root = nlohmann::json::parse(tree.output, nullptr, false);
	if (root.is_discarded())
		return std::nullopt;
	return focused_place(root, window);
}

}  // namespace

BRect WaitUntilPlaced(kit::testing::XClient& client, unsigned long window)
{
	const bigtime_t deadline = system_time() + kit::testing::kXWaitTimeoutMs * 1000LL;
	do {
		std::optional<BRect> place = compositor_place(window);
		if (place.has_value() && client.Frame(window) == *place && client.Focus() == window)
			return *place;
		snooze(kPollInterval);
	} while (system_time() < deadline);
	return BRect();
}

bool Start()
{
	char pattern[] = "/tmp/scanwright-sway-XXXXXX";
	if (mkdtemp(pattern) == nullptr) {
		perror("mkdtemp");
		return false;
	}
	gDirectory = pattern;
	atexit(stop);
	bool root = geteuid() == 0;
	std::string runtime = gDirectory + "/runtime";
	std::string config = gDirectory + "/config";
	std::string wrapper = gDirectory + "/xwayland";
	std::string displayFile = runtime + "/display";
	std::string logPath = gDirectory + "/sway.log";

	// wlroots hands Xwayland its display as the first argument: the wrapper passes it on to
	// the tests, in one step (a rename) so that they never read half of it.
	std::string script = "#!/bin/sh\n"
						 "printf '%s\\n' \"$1\" > '"
		+ displayFile + ".new' && mv '" + displayFile + ".new' '" + displayFile
		+ "'\n"
		  "exec Xwayland -ac \"$@\"\n";
	if (chmod(gDirectory.c_str(), 0755) != 0 || mkdir(runtime.c_str(), 0700) != 0
		|| (root && chown(runtime.c_str(), kUnprivileged, kUnprivileged) != 0)
		|| !write_file(config, kConfig, 0644) || !write_file(wrapper, script, 0755)) {
		perror("sway session directory");
		stop();
		return false;
	}

	std::vector<std::string> argv;
	if (root) {
		// setpriv sets the parent-death signal again after the change of user, which clears it.
		argv = {"setpriv", "--reuid=" + std::to_string(kUnprivileged),
			"--regid=" + std::to_string(kUnprivileged), "--clear-groups", "--pdeathsig=TERM"};
	}
	for (const std::string& argument :
		{std::string("env"), std::string("-i"), "HOME=" + gDirectory, "XDG_RUNTIME_DIR=" + runtime,
			std::string("PATH=/usr/bin:/bin"), std::string("WLR_BACKENDS=headless"),
			std::string("WLR_RENDERER=pixman"), std::string("WLR_LIBINPUT_NO_DEVICES=1"),
			"WLR_XWAYLAND=" + wrapper, std::string("sway"), std::string("--config"), config})
		argv.push_back(argument);
	gPid = spawn_child(argv, logPath);
	if (gPid <= 0)
		return fail("it could not be run", logPath);

	bigtime_t deadline = system_time() + kStartTimeout;
	std::string display;
	while (display.empty()) {
		if (waitpid(gPid, nullptr, WNOHANG) == gPid) {
			gPid = -1;
			return fail("it ended", logPath);
		}
		if (system_time() > deadline)
			return fail("no Xwayland within 30 seconds", logPath);
		std::string text = read_file(displayFile);
		if (!text.empty() && text.back() == '\n')
			display = text.substr(0, text.size() - 1);
		else
			snooze(kPollInterval);
	}
	// The display's sockets are open before Xwayland runs: the first connection waits for it.
	::Display* connection = XOpenDisplay(display.c_str());
	if (connection == nullptr)
		return fail("its Xwayland on " + display + " takes no connection", logPath);
	XCloseDisplay(connection);
	gDisplay = display;
	gRuntime = runtime;
	setenv("DISPLAY", gDisplay.c_str(), 1);
	unsetenv("WAYLAND_DISPLAY");
	return true;
}

const std::string& Display()
{
	return gDisplay;
}

}  // namespace SwaySession
