// A program started by a test as a separate process, with a chosen environment, its standard
// error kept for the test to read, and a watchdog on every wait.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kit::testing {

class ProgramProcess {
public:
	// Starts `path` (looked up in PATH when it has no slash) with `arguments`; `environment` entries replace or add to the test's own
	// (an empty value removes the variable).
	ProgramProcess(const std::string& path, const std::vector<std::string>& arguments,
		const std::map<std::string, std::string>& environment);
	~ProgramProcess();

	ProgramProcess(const ProgramProcess&) = delete;
	ProgramProcess& operator=(const ProgramProcess&) = delete;

	bool Started() const { return fPid > 0; }
	const std::string& Error() const { return fError; }
	pid_t Pid() const { return fPid; }

	// The exit status once the process has ended (-signal for a signal), or nothing when it is
	// still running after `timeoutMs`.
	std::optional<int> Wait(int timeoutMs);
	bool Running();
	// SIGTERM, then SIGKILL if it does not end in time; returns the exit status.
	int Stop();

	// Everything the process wrote to standard error and standard output so far.
	std::string StandardError() const;
	std::string StandardOutput() const;

private:
	pid_t fPid = -1;
	std::optional<int> fStatus;
	int fErrorLog = -1;
	int fOutputLog = -1;
	std::string fError;
};

// Runs a command to its end (with a watchdog) and returns its exit status and standard output.
struct CommandResult {
	int status = -1;
	std::string output;
	std::string error;
};
CommandResult RunCommand(const std::string& path, const std::vector<std::string>& arguments,
	const std::map<std::string, std::string>& environment, int timeoutMs = 20000);

}  // namespace kit::testing
