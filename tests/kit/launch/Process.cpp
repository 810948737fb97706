/*
 * Starts a child with posix_spawn and collects its output through a pipe. ReadLine and ReadAll
 * take text from one buffer, which Fill tops up chunk by chunk until the pipe ends or the watchdog
 * expires. A positive fPid means a child still to be reaped: Wait clears it, and the destructor
 * kills and reaps what is left.
 */
#include "Process.h"

#include <OS.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// In microseconds, so 20 seconds; Fill divides by 1000 to give poll its 20000 milliseconds.
constexpr bigtime_t kWatchdog = 20000000;

}  // namespace

Process::Process(const std::vector<std::string>& arguments, bool withStderr)
{
	int pipeFds[2];
	if (pipe2(pipeFds, O_CLOEXEC) != 0) {
		ADD_FAILURE() << "pipe: " << strerror(errno);
		return;
	}
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	// The copy made by dup2 lacks close-on-exec, so it survives in the child while both original
	// pipe ends close.
	posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
	if (withStderr)
		posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
	std::vector<char*> argv;
	for (const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(nullptr);
	int error = posix_spawn(&fPid, argv[0], &actions, nullptr, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	// With this write end open the pipe would never report its end, and ReadAll would run into the
	// watchdog.
	close(pipeFds[1]);
	fOutput = pipeFds[0];
	if (error != 0) {
		fPid = -1;
		ADD_FAILURE() << "cannot start " << arguments[0] << ": " << strerror(error);
	}
}

Process::~Process()
{
	if (fPid > 0) {
		Kill();
		Wait();
	}
	if (fOutput >= 0)
		close(fOutput);
}

bool Process::Fill()
{
	if (fEnded || fOutput < 0)
		return false;
	pollfd readable{fOutput, POLLIN, 0};
	if (poll(&readable, 1, static_cast<int>(kWatchdog / 1000)) <= 0) {
		ADD_FAILURE() << "no output from process " << fPid << " in time";
		fEnded = true;
		return false;
	}
	char chunk[256];
	ssize_t got = read(fOutput, chunk, sizeof chunk);
	if (got <= 0) {
		fEnded = true;
		return false;
	}
	fBuffer.append(chunk, static_cast<size_t>(got));
	return true;
}

std::string Process::ReadLine()
{
	size_t end;
	while ((end = fBuffer.find('\n')) == std::string::npos) {
		if (!Fill()) {
			// Text after the last newline is handed out once as a line of its own.
			std::string rest;
			rest.swap(fBuffer);
			return rest;
		}
	}
	std::string line = fBuffer.substr(0, end);
	fBuffer.erase(0, end + 1);
	return line;
}

std::string Process::ReadAll()
{
	while (Fill()) {
	}
	std::string all;
	all.swap(fBuffer);
	return all;
}

int Process::Wait()
{
	if (fPid <= 0)
		return -1;
	const bigtime_t deadline = system_time() + kWatchdog;
	int status = 0;
	for (;;) {
		pid_t done = waitpid(fPid, &status, WNOHANG);
		if (done == fPid)
			break;
		if (done < 0 && errno != EINTR) {
			fPid = -1;
			return -1;
		}
		if (system_time() > deadline) {
			ADD_FAILURE() << "process " << fPid << " did not end in time";
			kill(fPid, SIGKILL);
			waitpid(fPid, &status, 0);
			fPid = -1;
			return -1;
		}
		snooze(1000);
	}
	// Forgetting the reaped pid keeps Kill from signalling a process that reuses the number.
	fPid = -1;
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Process::Kill()
{
	if (fPid > 0)
		kill(fPid, SIGKILL);
}

std::string own_executable()
{
	char path[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
	if (length < 0)
		return {};
	path[length] = '\0';
	return path;
}
