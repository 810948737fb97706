#include "XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace kit::testing {
namespace {

// How long Xvfb may take to come up, or to go after SIGTERM, before the test gives up on it.
constexpr int kStartTimeoutMs = 20000;
constexpr int kStopTimeoutMs = 5000;

long long NowMs()
{
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Waits for `pid` to end within `timeoutMs`; true when it did.
bool WaitForExit(pid_t pid, int timeoutMs)
{
	long long deadline = NowMs() + timeoutMs;
	for (;;) {
		int status = 0;
		pid_t done = waitpid(pid, &status, WNOHANG);
		if (done == pid || (done < 0 && errno == ECHILD))
			return true;
		if (NowMs() >= deadline)
			return false;
		usleep(10000);
	}
}

// The last lines Xvfb wrote to its log.
std::string ReadLog(int log)
{
	if (log < 0)
		return "no log";
	constexpr off_t kTail = 2000;
	off_t size = lseek(log, 0, SEEK_END);
	off_t from = size > kTail ? size - kTail : 0;
	std::string text(static_cast<size_t>(size - from), '\0');
	ssize_t got = pread(log, text.data(), text.size(), from);
	text.resize(got > 0 ? static_cast<size_t>(got) : 0);
	return text;
}

}  // namespace

XvfbServer::XvfbServer(const Options& options)
{
	int fds[2];
	if (pipe2(fds, O_CLOEXEC) != 0) {
		fError = std::string("pipe: ") + std::strerror(errno);
		return;
	}
	// Only the pipe's write end goes to Xvfb, as its descriptor 3.
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
	posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
	// Xvfb's chatter (keymap warnings) is kept aside and shown only when it fails to start.
	int log = memfd_create("xvfb-log", MFD_CLOEXEC);
	if (log >= 0)
		posix_spawn_file_actions_adddup2(&actions, log, 2);

	std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) + "x"
		+ std::to_string(options.depth);
	std::vector<std::string> args = {
		"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0", screen};
	std::vector<char*> argv;
	for (std::string& arg : args)
		argv.push_back(arg.data());
	argv.push_back(nullptr);

	int spawned = posix_spawnp(&fPid, "Xvfb", &actions, nullptr, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	close(fds[1]);
	if (spawned != 0) {
		fPid = -1;
		close(fds[0]);
		if (log >= 0)
			close(log);
		fError = std::string("cannot start Xvfb: ") + std::strerror(spawned);
		return;
	}

	// Xvfb writes the display number and a newline once it accepts connections.
	std::string number;
	long long deadline = NowMs() + kStartTimeoutMs;
	while (number.find('\n') == std::string::npos) {
		int left = static_cast<int>(deadline - NowMs());
		pollfd pfd{fds[0], POLLIN, 0};
		if (left <= 0 || poll(&pfd, 1, left) <= 0) {
			fError = "Xvfb did not report its display in time";
			break;
		}
		char buffer[32];
		ssize_t got = read(fds[0], buffer, sizeof buffer);
		if (got <= 0) {
			fError = "Xvfb ended before it reported its display";
			break;
		}
		number.append(buffer, static_cast<size_t>(got));
	}
	close(fds[0]);
	if (!fError.empty()) {
		Stop();
		fError += ": " + ReadLog(log);
	}
	if (log >= 0)
		close(log);
	if (!fError.empty())
		return;
	number.resize(number.find('\n'));
	fDisplayName = ":" + number;
}

XvfbServer::~XvfbServer()
{
	Stop();
}

void XvfbServer::Stop()
{
	if (fPid <= 0)
		return;
	kill(fPid, SIGTERM);
	if (!WaitForExit(fPid, kStopTimeoutMs)) {
		kill(fPid, SIGKILL);
		WaitForExit(fPid, kStopTimeoutMs);
	}
	fPid = -1;
}

}  // namespace kit::testing
