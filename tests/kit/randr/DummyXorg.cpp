/*
 * Runs a private Xorg for the test binary and records which display it got. Start makes a
 * temporary directory, writes the configuration into it, spawns the server and blocks until a
 * display number arrives through a pipe; it then sets DISPLAY, which child processes inherit. The
 * process id, the directory and the display name are kept in variables shared by these functions,
 * so Display returns an empty string until Start has succeeded. The stop function ends the server
 * and deletes the directory, both at exit and right after a failed start.
 */
#include "DummyXorg.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace DummyXorg {

namespace {

constexpr int kStartTimeoutMs = 30000;

// -1 means there is no server to stop. The test for a positive value in stop matters, because kill
// with -1 would signal every process the user may signal.
pid_t gPid = -1;
std::string gDirectory;
std::string gDisplay;

constexpr char kConfig[] = R"(Section "ServerFlags"
	Option "AutoAddDevices" "false"
	Option "AutoEnableDevices" "false"
	Option "DontVTSwitch" "true"
EndSection

Section "Device"
	Identifier "dummy"
	Driver "dummy"
	VideoRam 256000
EndSection

Section "Monitor"
	Identifier "monitor"
	HorizSync 5.0 - 1000.0
	VertRefresh 5.0 - 1000.0
EndSection

Section "Screen"
	Identifier "screen"
	Device "dummy"
	Monitor "monitor"
	DefaultDepth 24
	SubSection "Display"
		Depth 24
		Modes "1024x768"
		Virtual 4096 4096
	EndSubSection
EndSection
)";

std::string read_file(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

// Can run twice, after a failed start and again at exit: resetting the process id and the
// directory makes the second run do nothing.
void stop()
{
	if (gPid > 0) {
		kill(gPid, SIGTERM);
		waitpid(gPid, nullptr, 0);
		gPid = -1;
	}
	if (!gDirectory.empty()) {
		std::error_code ignored;
		std::filesystem::remove_all(gDirectory, ignored);
		gDirectory.clear();
	}
}

std::string spawn_and_wait(const std::string& config, const std::string& configDirectory,
	const std::string& logPath, const std::string& outputPath)
{
	int displayPipe[2];
	if (pipe2(displayPipe, O_CLOEXEC) != 0)
		return {};
	std::string displayFd = std::to_string(displayPipe[1]);
	const char* argv[] = {"Xorg", "-noreset", "-nolisten", "tcp", "+extension", "RANDR",
		"-config", config.c_str(), "-configdir", configDirectory.c_str(), "-logfile",
		logPath.c_str(), "-displayfd", displayFd.c_str(), nullptr};

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	// dup2 onto itself clears the close-on-exec flag of the write end the server reports on.
	posix_spawn_file_actions_adddup2(&actions, displayPipe[1], displayPipe[1]);
	posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
		O_WRONLY | O_CREAT | O_TRUNC, 0600);
	// File actions run in the order they were added, so standard output is already the file when
	// standard error is made a copy of it.
	posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	// A process group of its own: an interrupt for the tests' terminal is for the tests alone.
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
	posix_spawnattr_setpgroup(&attributes, 0);
	int spawned = posix_spawnp(&gPid, "Xorg", &actions, &attributes,
		const_cast<char* const*>(argv), environ);
	posix_spawn_file_actions_destroy(&actions);
	posix_spawnattr_destroy(&attributes);
	// While this process held the write end open, a server that died early would not give end of
	// file below, and the loop would wait out its timeout.
	close(displayPipe[1]);
	if (spawned != 0) {
		gPid = -1;
		close(displayPipe[0]);
		std::cerr << "cannot run Xorg: " << strerror(spawned) << "\n";
		return {};
	}

	std::string number;
	pollfd readable{displayPipe[0], POLLIN, 0};
	// The timeout applies to each byte, not to the whole start. A server that reports "1" and a
	// newline gives "1"; one that exits first gives an empty string, which Start takes as failure.
	while (poll(&readable, 1, kStartTimeoutMs) == 1) {
		char c = 0;
		if (read(displayPipe[0], &c, 1) != 1 || c == '\n')
			break;
		number += c;
	}
	close(displayPipe[0]);
	return number;
}

}  // namespace

bool Start()
{
	char pattern[] = "/tmp/scanwright-xorg-XXXXXX";
	if (mkdtemp(pattern) == nullptr) {
		perror("mkdtemp");
		return false;
	}
	gDirectory = pattern;
	atexit(stop);
	std::string config = gDirectory + "/xorg.conf";
	std::string configDirectory = gDirectory + "/xorg.conf.d";
	std::string logPath = gDirectory + "/Xorg.log";
	std::string outputPath = gDirectory + "/Xorg.output";
	std::filesystem::create_directory(configDirectory);
	// The temporary stream is closed at the end of this statement, so the file is complete before
	// the server reads it.
	std::ofstream(config) << kConfig;

	std::string number = spawn_and_wait(config, configDirectory, logPath, outputPath);
	if (number.empty()) {
		std::cerr << "Xorg with the dummy video driver did not start (tools/install-deps installs "
			"xserver-xorg-core and xserver-xorg-video-dummy). Its log:\n"
			<< read_file(logPath) << read_file(outputPath);
		stop();
		return false;
	}
	gDisplay = ":" + number;
	setenv("DISPLAY", gDisplay.c_str(), 1);
	return true;
}

const std::string& Display()
{
	return gDisplay;
}

}  // namespace DummyXorg
