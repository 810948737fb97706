#include "TrialGuard.h"

#include "KitCommand.h"
#include "ModeLine.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kit {

namespace {

// How long the guard may take to connect to the X server and report that it watches.
constexpr int kReadyTimeoutMs = 10000;

void wait_for_exit(pid_t pid)
{
	int status = 0;
	while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
	}
}

}  // namespace

TrialGuard::~TrialGuard()
{
	if (fLine >= 0)
		close(fLine);
}

status_t TrialGuard::Start(const std::string& display, const display_timing& previous,
	bigtime_t limit)
{
	if (IsActive())
		return Fail(B_BUSY, "a trial is already guarded");
	std::string command = find_kit_command(kCommand);
	if (command.empty()) {
		return Fail(B_ENTRY_NOT_FOUND, std::string(kCommand)
			+ " is neither beside the program nor on PATH; without it a mode cannot be tried "
			"safely");
	}

	// Everything the child needs is made before the fork: between fork and exec a child of a
	// threaded process may only make async-signal-safe calls.
	std::vector<std::string> arguments = {command, "--display", display, "--limit-ms",
		std::to_string(limit / 1000), "--mode", format_mode_line(previous)};
	std::vector<char*> argv;
	for (std::string& argument : arguments)
		argv.push_back(argument.data());
	argv.push_back(nullptr);
	sigset_t noSignals;
	sigemptyset(&noSignals);

	int line[2];
	if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, line) != 0)
		return Fail(status_from_errno(errno), std::string("socketpair: ") + strerror(errno));

	pid_t pid = fork();
	if (pid < 0) {
		int error = errno;
		close(line[0]);
		close(line[1]);
		return Fail(status_from_errno(error), std::string("fork: ") + strerror(error));
	}
	if (pid == 0) {
		// A session of its own: a hangup or an interrupt for the program's terminal must not end
		// the guard along with the program.
		setsid();
		if (line[1] == kLineFd)
			fcntl(kLineFd, F_SETFD, 0);
		else if (dup2(line[1], kLineFd) < 0)
			_exit(127);
		close_range(kLineFd + 1, ~0u, 0);
		sigprocmask(SIG_SETMASK, &noSignals, nullptr);
		execv(argv[0], argv.data());
		_exit(127);
	}
	close(line[1]);

	char answer = 0;
	pollfd ready{line[0], POLLIN, 0};
	int polled = 0;
	do {
		polled = poll(&ready, 1, kReadyTimeoutMs);
	} while (polled < 0 && errno == EINTR);
	if (polled != 1 || read(line[0], &answer, 1) != 1 || answer != kReadyByte) {
		kill(pid, SIGKILL);
		wait_for_exit(pid);
		close(line[0]);
		return Fail(B_ERROR, std::string(kCommand) + " did not start; the mode was not changed");
	}
	fPid = pid;
	fLine = line[0];
	fLastError.clear();
	return B_OK;
}

void TrialGuard::Release()
{
	if (!IsActive())
		return;
	// The guard may have ended already (it restored the mode after the limit): no SIGPIPE then.
	send(fLine, &kReleaseByte, 1, MSG_NOSIGNAL);
	close(fLine);
	fLine = -1;
	wait_for_exit(fPid);
	fPid = -1;
}

status_t TrialGuard::Fail(status_t status, const std::string& what)
{
	fLastError = what;
	return status;
}

}  // namespace kit
