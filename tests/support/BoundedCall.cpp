/*
 * Forks to run the work and uses one pipe both to collect the child's standard error and to notice
 * its end: end of file means that the child's write ends are closed, and running out of time first
 * means SIGKILL. The child is reaped either way.
 */
#include "BoundedCall.h"

#include <chrono>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

BoundedCallResult call_in_child(const std::function<int()>& work, int timeoutMs)
{
	BoundedCallResult result;
	int fds[2];
	if (pipe2(fds, O_CLOEXEC) != 0)
		return result;
	// Output still buffered at the fork would be copied into the child and written twice.
	fflush(nullptr);
	const pid_t child = fork();
	if (child == 0) {
		dup2(fds[1], STDERR_FILENO);
		const int status = work();
		fflush(nullptr);
		_exit(status);
	}
	// While the parent held this end, the read below could never see end of file.
	close(fds[1]);
	if (child < 0) {
		close(fds[0]);
		return result;
	}

	const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	bool ended = false;
	while (!ended) {
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline
			- std::chrono::steady_clock::now())
							  .count();
		if (left <= 0)
			break;
		pollfd readable{fds[0], POLLIN, 0};
		if (poll(&readable, 1, static_cast<int>(left)) <= 0)
			continue;
		char buffer[512];
		const ssize_t got = read(fds[0], buffer, sizeof buffer);
		if (got > 0)
			result.error.append(buffer, static_cast<size_t>(got));
		else
			ended = true;
	}
	close(fds[0]);
	if (!ended)
		kill(child, SIGKILL);
	int status = 0;
	waitpid(child, &status, 0);
	if (ended && WIFEXITED(status))
		result.status = WEXITSTATUS(status);
	return result;
}
