// A command run on a terminal of its own (a pseudo-terminal, as a person's shell gives it), for
// the tests of commands that ask a question there: what it writes is read back, what a person
// would type is written to it.
#pragma once

#include <OS.h>

#include <string>
#include <vector>

#include <sys/types.h>

class TerminalProcess {
public:
	// Starts `path` with `arguments`, the terminal its controlling terminal and its standard
	// input, output and error.
	TerminalProcess(const std::string& path, const std::vector<std::string>& arguments);
	// Kills a command still running.
	~TerminalProcess();

	TerminalProcess(const TerminalProcess&) = delete;
	TerminalProcess& operator=(const TerminalProcess&) = delete;

	bool Started() const { return fPid > 0; }
	pid_t Pid() const { return fPid; }
	// Reads until what the command wrote holds `text`, for at most `timeout` microseconds.
	bool WaitFor(const std::string& text, bigtime_t timeout);
	// Everything the command wrote so far.
	const std::string& Output() const { return fOutput; }
	void Type(const std::string& keys);
	// Closes the terminal, as closing a terminal window does.
	void Hangup();
	// Waits, at most `timeout` microseconds, for the command to end: its wait status, or -1.
	int Wait(bigtime_t timeout);

private:
	// Whether anything was read within `timeoutMs`.
	bool ReadAvailable(int timeoutMs);

	pid_t fPid = -1;
	int fMaster = -1;
	std::string fOutput;
};
