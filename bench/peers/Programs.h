// The programs the peer benchmarks start, and the environment they all run in: one X display and
// a scratch home, settings and runtime directory, so that nothing of the person's own settings
// is read or changed.
#pragma once

#include <map>
#include <string>
#include <vector>

struct ProgramUnderTest {
	std::string name;
	std::vector<std::string> argv;
	// The title of its main window.
	std::string title;
};

struct BenchEnvironment {
	std::map<std::string, std::string> variables;
	// Where the programs' standard output and error go.
	std::string logPath;
};
