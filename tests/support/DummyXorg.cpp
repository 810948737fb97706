/*
 * Starts an Xorg server for the test process and points the process's environment at it. Start()
 * makes a temporary directory for the configuration and logs, launches the server through
 * start_x_server() and publishes its display number in DISPLAY. The server's pid, directory and
 * display name are kept in file-level variables shared with stop(), which runs at process exit and
 * also directly when the start fails. UseRandRScreen() only changes environment variables, so it
 * has to come before the code that reads them.
 */
#include "DummyXorg.h"

#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <sys/wait.h>

namespace DummyXorg {

namespace {

constexpr int kStartTimeoutMs = 30000;

pid_t gPid = -1;
std::string gDirectory;
std::string gDisplay;

std::string read_file(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

// Clearing gDirectory makes the removal happen once: after a failed start this runs directly, then
// again at exit.
void stop()
{
	stop_child(gPid, SIGTERM);
	gPid = -1;
	if (!gDirectory.empty()) {
		std::error_code ignored;
		std::filesystem::remove_all(gDirectory, ignored);
		gDirectory.clear();
	}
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
	// Registered before the server is launched; exit handlers run in reverse order, so those
	// registered later still find the server up.
	atexit(stop);
	std::string config = gDirectory + "/xorg.conf";
	std::string configDirectory = gDirectory + "/xorg.conf.d";
	std::string logPath = gDirectory + "/Xorg.log";
	std::string outputPath = gDirectory + "/Xorg.output";
	std::filesystem::create_directory(configDirectory);
	std::filesystem::copy_file(SW_SOURCE_DIR "/tests/support/xorg-dummy.conf", config);

	std::string number = start_x_server({"Xorg", "-noreset", "-nolisten", "tcp", "+extension",
											"RANDR", "-config", config, "-configdir",
											configDirectory, "-logfile", logPath},
		outputPath, kStartTimeoutMs, &gPid);
	if (number.empty()) {
		// A server that gave up has closed the pipe, but may not have been reaped yet; one that
		// did not report in time is stopped. Either way its exit status is there to read.
		int status = 0;
		if (gPid > 0) {
			if (waitpid(gPid, &status, WNOHANG) != gPid) {
				kill(gPid, SIGTERM);
				while (waitpid(gPid, &status, 0) < 0 && errno == EINTR) {
				}
			}
			gPid = -1;
		}
		// With no child to reap, status stays 0, which reads as a normal exit with code 0, so the
		// PATH hint is left out.
		bool missing = WIFEXITED(status) && WEXITSTATUS(status) == 127;
		std::cerr << "Xorg with the dummy video driver did not start"
				  << (missing ? " (no Xorg on PATH)" : "")
				  << "; it may need root, and tools/install-deps installs xserver-xorg-core and "
					 "xserver-xorg-video-dummy. Its log:\n"
				  << read_file(logPath) << read_file(outputPath) << std::endl;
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

void UseRandRScreen()
{
	setenv("SCANWRIGHT_SCREEN", "randr", 1);
	const char* binaries = getenv("SCANWRIGHT_BIN_DIR");
	// The build's binaries go in front, so they win over installed ones: "/b" and a PATH of
	// "/usr/bin" give "/b:/usr/bin".
	std::string path = std::string(binaries != nullptr ? binaries : SW_BINARY_DIR) + ":"
		+ (getenv("PATH") != nullptr ? getenv("PATH") : "/usr/bin:/bin");
	setenv("PATH", path.c_str(), 1);
}

}  // namespace DummyXorg
