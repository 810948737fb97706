// A child process of the test with its standard output (and standard error, when asked) on a
// pipe. Every wait is bounded: a child
// that hangs fails the test and is killed.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

class Process {
public:
	// With `withStderr` the process's standard error goes to the same pipe as its output.
	explicit Process(const std::vector<std::string>& arguments, bool withStderr = false);
	~Process();

	Process(const Process&) = delete;
	Process& operator=(const Process&) = delete;

	bool Started() const { return fPid > 0; }
	// The next line of output without its newline; empty at the end of the output or when
	// none came in time.
	std::string ReadLine();
	// All output up to its end.
	std::string ReadAll();
	// The exit status, or -1 when the process did not exit normally or in time.
	int Wait();
	void Kill();

private:
	bool Fill();

	pid_t fPid = -1;
	int fOutput = -1;
	std::string fBuffer;
	bool fEnded = false;
};

// The path of the running test binary.
std::string own_executable();
