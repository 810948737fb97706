/*
 * Starts a command in a process group of its own with its output in a file, and later signals and
 * reaps that process.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

pid_t spawn_child(const std::vector<std::string>& argv, const std::string& outputPath,
	int keepFd)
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
		// If the parent died before prctl took effect, no death signal will come; the changed
		// parent pid reveals it.
		if (getppid() != parent)
			_exit(127);
		setpgid(0, 0);
		dup2(input, STDIN_FILENO);
		dup2(output, STDOUT_FILENO);
		dup2(output, STDERR_FILENO);
		// Clears close-on-exec in the child alone, so the parent's other children do not inherit
		// the descriptor.
		if (keepFd >= 0)
			fcntl(keepFd, F_SETFD, 0);
		execvp(arguments[0], arguments.data());
		_exit(127);
	}
	close(output);
	close(input);
	return pid;
}

void stop_child(pid_t pid, int signal)
{
	if (pid <= 0)
		return;
	kill(pid, signal);
	while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
	}
}
