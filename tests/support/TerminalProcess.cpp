/*
 * Runs a command on a pseudo-terminal and collects what it writes. ReadAvailable moves output from
 * the master side into fOutput, and both WaitFor and Wait call it in a loop until their deadline,
 * so output is gathered only during those calls. fPid and fMaster turn to -1 once the child is
 * reaped or the terminal closed.
 */
#include "TerminalProcess.h"

#include <cerrno>
#include <csignal>
#include <chrono>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point deadline_after(bigtime_t timeout)
{
	return Clock::now() + std::chrono::microseconds(timeout);
}

int milliseconds_until(Clock::time_point deadline)
{
	// Rounded up, so that 0.4 ms left becomes a wait of 1 ms rather than a busy loop of zero
	// waits.
	auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
	return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

TerminalProcess::TerminalProcess(const std::string& path, const std::vector<std::string>& arguments)
{
	std::vector<std::string> words = {path};
	words.insert(words.end(), arguments.begin(), arguments.end());
	// These pointers lead into `words`, which must stay unchanged until execv.
	std::vector<char*> argv;
	for (std::string& word : words)
		argv.push_back(word.data());
	argv.push_back(nullptr);

	fPid = forkpty(&fMaster, nullptr, nullptr, nullptr);
	if (fPid == 0) {
		execv(path.c_str(), argv.data());
		// Reached only when execv fails; _exit skips the exit handlers and stream buffers copied
		// from the parent.
		_exit(127);
	}
	if (fPid < 0)
		fMaster = -1;
}

TerminalProcess::~TerminalProcess()
{
	if (fPid > 0) {
		kill(fPid, SIGKILL);
		waitpid(fPid, nullptr, 0);
	}
	if (fMaster >= 0)
		close(fMaster);
}

bool TerminalProcess::ReadAvailable(int timeoutMs)
{
	if (fMaster < 0)
		return false;
	pollfd watched = {fMaster, POLLIN, 0};
	if (poll(&watched, 1, timeoutMs) <= 0)
		return false;
	char buffer[4096];
	ssize_t got = read(fMaster, buffer, sizeof buffer);
	if (got > 0) {
		fOutput.append(buffer, static_cast<size_t>(got));
		return true;
	}
	// Once the command has ended the master reads EIO at once: the wait is kept all the same.
	poll(nullptr, 0, timeoutMs);
	return false;
}

bool TerminalProcess::WaitFor(const std::string& text, bigtime_t timeout)
{
	const Clock::time_point deadline = deadline_after(timeout);
	while (fOutput.find(text) == std::string::npos) {
		if (Clock::now() >= deadline)
			return false;
		ReadAvailable(milliseconds_until(deadline));
	}
	return true;
}

void TerminalProcess::Type(const std::string& keys)
{
	if (fMaster >= 0) [[maybe_unused]]
		ssize_t written = write(fMaster, keys.data(), keys.size());
}

void TerminalProcess::Hangup()
{
	if (fMaster >= 0)
		close(fMaster);
	fMaster = -1;
}

int TerminalProcess::Wait(bigtime_t timeout)
{
	const Clock::time_point deadline = deadline_after(timeout);
	for (;;) {
		int status = 0;
		pid_t ended = waitpid(fPid, &status, WNOHANG);
		if (ended == fPid) {
			// The pid is reaped and may be reused, so the destructor must not signal it.
			fPid = -1;
			// Collects what the command wrote just before it ended.
			while (ReadAvailable(0)) {
			}
			return status;
		}
		if (ended < 0 || Clock::now() >= deadline)
			return -1;
		// The command's last words are read meanwhile, so that it never waits on a full
		// terminal.
		ReadAvailable(std::min(20, milliseconds_until(deadline)));
	}
}
