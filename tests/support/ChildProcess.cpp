/*
 * Starts, watches and stops helper processes. An X server is started through the general spawn
 * with one more descriptor, the write end of a pipe on which it reports its display number; the
 * caller later ends it by pid.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

pid_t spawn_child(const std::vector<std::string>& argv, const std::string& outputPath, int keepFd)
{
	std::vector<char*> arguments;
	for (const std::string& argument : argv)
		arguments.push_back(const_cast<char*>(argument.c_str()));
	arguments.push_back(nullptr);
	int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
	int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
	if (output < 0 || input < 0)
		return -1;
	pid_t parent = getpid();

	pid_t pid = fork();
	if (pid == 0) {
		prctl(PR_SET_PDEATHSIG, SIGTERM);
		// A parent that died before the prctl sends no signal any more; the changed parent pid
		// gives that away.
		if (getppid() != parent)
			_exit(127);
		setpgid(0, 0);
		dup2(input, STDIN_FILENO);
		dup2(output, STDOUT_FILENO);
		dup2(output, STDERR_FILENO);
		// The pipe is made close-on-exec, so the flag must be cleared for the descriptor to
		// survive execvp.
		if (keepFd >= 0)
			fcntl(keepFd, F_SETFD, 0);
		execvp(arguments[0], arguments.data());
		_exit(127);
	}
	close(output);
	close(input);
	return pid;
}

std::string start_x_server(std::vector<std::string> argv, const std::string& outputPath,
	int timeoutMs, pid_t* pid)
{
	int displayPipe[2];
	*pid = -1;
	if (pipe2(displayPipe, O_CLOEXEC) != 0)
		return {};
	argv.push_back("-displayfd");
	argv.push_back(std::to_string(displayPipe[1]));
	*pid = spawn_child(argv, outputPath, displayPipe[1]);
	// With only the child holding the write end, a server that exits early ends the read loop at
	// once.
	close(displayPipe[1]);

	std::string number;
	pollfd readable{displayPipe[0], POLLIN, 0};
	while (*pid > 0 && poll(&readable, 1, timeoutMs) == 1) {
		char c = 0;
		if (read(displayPipe[0], &c, 1) != 1 || c == '\n')
			break;
		number += c;
	}
	close(displayPipe[0]);
	return number;
}

void stop_child(pid_t pid, int signal)
{
	// kill takes 0 as the caller's own process group and -1 as every process it may signal.
	if (pid <= 0)
		return;
	kill(pid, signal);
	while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
	}
}
