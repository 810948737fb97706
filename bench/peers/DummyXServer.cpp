/*
 * Brings up an Xorg of its own and learns the display number from a pipe passed to it as
 * -displayfd. Start() has to succeed before DisplayName() is of use, and the server lives as long
 * as the object.
 */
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

}  // namespace

DummyXServer::DummyXServer() = default;

DummyXServer::~DummyXServer()
{
	// The server is stopped first, since its log lies in the directory removed below.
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
	std::filesystem::copy_file(SW_XORG_DUMMY_CONF, config);

	// The write end is inherited by the server, the read end is not.
	int displayPipe[2];
	if (pipe(displayPipe) != 0) {
		fError = std::string("pipe: ") + std::strerror(errno);
		return false;
	}
	fcntl(displayPipe[0], F_SETFD, FD_CLOEXEC);
	fServer = std::make_unique<BenchProcess>(std::vector<std::string>{"Xorg", "-noreset",
												 "-nolisten", "tcp", "+extension", "RANDR",
												 "-config", config, "-configdir",
												 fDirectory + "/xorg.conf.d", "-logfile",
												 fDirectory + "/Xorg.log", "-displayfd",
												 std::to_string(displayPipe[1])},
		std::map<std::string, std::string>{}, fDirectory + "/Xorg.output");
	// With this copy left open, the read below would not see end of file when the server exits
	// without reporting a display.
	close(displayPipe[1]);

	std::string number;
	pollfd readable{displayPipe[0], POLLIN, 0};
	// Reads byte by byte up to the newline: '1', '0', '\n' gives ":10". The timeout applies to
	// each byte.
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
				 "xserver-xorg-core and xserver-xorg-video-dummy); its log:\n"
			+ text.str();
		// Only after the log has been read into the error text.
		fServer.reset();
		return false;
	}
	fDisplayName = ":" + number;
	return true;
}
