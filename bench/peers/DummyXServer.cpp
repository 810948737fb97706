#include "DummyXServer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace {

constexpr int kStartTimeoutMs = 30000;

// One 1024x768 output, wide sync ranges so that any mode a benchmark sets is accepted.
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

}  // namespace

DummyXServer::DummyXServer() = default;

DummyXServer::~DummyXServer()
{
	fServer.reset();
	if (!fDirectory.empty()) {
		std::error_code ignored;
		std::filesystem::remove_all(fDirectory, ignored);
	}
}

bool DummyXServer::Start()
{
	char pattern[] = "/tmp/scanwright-bench-xorg-XXXXXX";
	if (mkdtemp(pattern) == nullptr) {
		fError = std::string("mkdtemp: ") + std::strerror(errno);
		return false;
	}
	fDirectory = pattern;
	const std::string config = fDirectory + "/xorg.conf";
	std::filesystem::create_directory(fDirectory + "/xorg.conf.d");
	std::ofstream(config) << kConfig;

	// The write end is inherited by the server, the read end is not.
	int displayPipe[2];
	if (pipe(displayPipe) != 0) {
		fError = std::string("pipe: ") + std::strerror(errno);
		return false;
	}
	fcntl(displayPipe[0], F_SETFD, FD_CLOEXEC);
	fServer = std::make_unique<BenchProcess>(std::vector<std::string>{"Xorg", "-noreset",
		"-nolisten", "tcp", "+extension", "RANDR", "-config", config, "-configdir",
		fDirectory + "/xorg.conf.d", "-logfile", fDirectory + "/Xorg.log", "-displayfd",
		std::to_string(displayPipe[1])}, std::map<std::string, std::string>{},
		fDirectory + "/Xorg.output");
	close(displayPipe[1]);

	std::string number;
	pollfd readable{displayPipe[0], POLLIN, 0};
	while (fServer->Started() && poll(&readable, 1, kStartTimeoutMs) == 1) {
		char c = 0;
		if (read(displayPipe[0], &c, 1) != 1 || c == '\n')
			break;
		number += c;
	}
	close(displayPipe[0]);
	if (number.empty()) {
		std::ifstream log(fDirectory + "/Xorg.log");
		std::stringstream text;
		text << log.rdbuf();
		fError = "Xorg with the dummy video driver did not start (tools/install-deps installs "
			"xserver-xorg-core and xserver-xorg-video-dummy); its log:\n" + text.str();
		fServer.reset();
		return false;
	}
	fDisplayName = ":" + number;
	return true;
}
