#include "TrialGuard.h"

#include <KitIdentity.h>

#include "KitCommand.h"
#include "ModeLine.h"
#include "RandRScreen.h"
#include "X11Connection.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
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
	StopWatching();
	if (fLine >= 0)
		close(fLine);
}

status_t TrialGuard::Start(const std::string& display, const std::string& output,
	const display_timing& previous, bigtime_t limit)
{
	if (IsActive())
		return Fail(B_BUSY, "a trial is already guarded");
	std::string command = find_kit_command(kGuardCommand);
	if (command.empty()) {
		return Fail(B_ENTRY_NOT_FOUND,
			std::string(kGuardCommand)
				+ " is neither beside the program nor on PATH; without it a mode cannot be tried "
				  "safely");
	}

	std::vector<std::string> arguments = {command, "--display", display, "--output", output,
		"--limit-ms", std::to_string(limit / 1000), "--mode", format_mode_line(previous)};
	std::vector<char*> argv;
	for (std::string& argument : arguments)
		argv.push_back(argument.data());
	argv.push_back(nullptr);

	int line[2];
	if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, line) != 0)
		return Fail(status_from_errno(errno), std::string("socketpair: ") + strerror(errno));
	// The guard's end goes to kLineFd in the child; one that is already there is moved away
	// first, since a dup2 onto itself would leave it to be closed on exec.
	if (line[1] == kLineFd) {
		int moved = fcntl(line[1], F_DUPFD_CLOEXEC, kLineFd + 1);
		close(line[1]);
		line[1] = moved;
		if (moved < 0) {
			close(line[0]);
			return Fail(status_from_errno(errno), std::string("fcntl: ") + strerror(errno));
		}
	}

	// posix_spawn rather than fork: the program is large and threaded, and copying its page
	// tables for a child that only calls exec was most of what starting the guard cost. The
	// guard gets a session of its own (a hangup or an interrupt for the program's terminal must
	// not end it along with the program), no blocked signals, and no descriptor but the line.
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, line[1], kLineFd);
	posix_spawn_file_actions_addclosefrom_np(&actions, kLineFd + 1);
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	sigset_t noSignals;
	sigemptyset(&noSignals);
	posix_spawnattr_setsigmask(&attributes, &noSignals);
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
	pid_t pid = -1;
	const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
	posix_spawnattr_destroy(&attributes);
	posix_spawn_file_actions_destroy(&actions);
	if (spawned != 0) {
		close(line[0]);
		close(line[1]);
		return Fail(status_from_errno(spawned), std::string("posix_spawn: ") + strerror(spawned));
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
		return Fail(B_ERROR,
			std::string(kGuardCommand) + " did not start; the mode was not changed");
	}
	fPid = pid;
	fLine = line[0];
	fLastError.clear();
	fDisplay = display;
	fPrevious = previous;
	fEnded = false;

	int stop[2];
	if (pipe2(stop, O_CLOEXEC) == 0) {
		fStopWatching = stop[1];
		fWatcher = std::thread([this, wake = stop[0]] {
			Watch(wake);
			close(wake);
		});
	}
	return B_OK;
}

void TrialGuard::Watch(int stop)
{
	pollfd watched[2] = {{fLine, POLLIN, 0}, {stop, POLLIN, 0}};
	int polled = 0;
	do {
		polled = poll(watched, 2, -1);
	} while (polled < 0 && errno == EINTR);
	// The guard never speaks after it is ready: anything on the line is its end.
	if (polled <= 0 || (watched[1].revents & POLLIN) != 0 || watched[0].revents == 0)
		return;
	fEnded.store(true, std::memory_order_release);

	// A connection of this thread's own: the driver's may be in use by the thread that runs
	// the trial, and restoring must not wait for it.
	std::string error;
	std::unique_ptr<X11Connection> connection = X11Connection::Open(fDisplay.c_str(), &error);
	status_t status = B_ERROR;
	if (connection != nullptr) {
		RandRScreen screen(*connection);
		status = screen.SetMode(fPrevious);
		error = screen.LastError();
	}
	if (status != B_OK) {
		kit::print_warning("the screen guard ended during the trial of a new mode, and "
						   "the previous mode could not be put back: %s\n",
			error.c_str());
		return;
	}
	kit::print_warning("the screen guard ended during the trial of a new mode; the "
					   "previous mode is back (%ux%u)\n",
		fPrevious.h_display, fPrevious.v_display);
}

void TrialGuard::StopWatching()
{
	if (!fWatcher.joinable())
		return;
	const char stop = 's';
	while (write(fStopWatching, &stop, 1) < 0 && errno == EINTR) {
	}
	fWatcher.join();
	close(fStopWatching);
	fStopWatching = -1;
}

void TrialGuard::Release()
{
	if (!IsActive())
		return;
	StopWatching();
	// The guard may have ended already (it restored the mode after the limit): no SIGPIPE then.
	send(fLine, &kReleaseByte, 1, MSG_NOSIGNAL);
	close(fLine);
	fLine = -1;
	wait_for_exit(fPid);
	fPid = -1;
	fEnded = false;
}

status_t TrialGuard::Fail(status_t status, const std::string& what)
{
	fLastError = what;
	return status;
}

}  // namespace kit
