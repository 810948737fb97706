/*
 * Polls a condition against a clock, and finds a process's direct children by scanning the stat
 * files under /proc.
 */
#include "ApplyOnXorg.h"

#include <fstream>
#include <sstream>

bool eventually(const std::function<bool()>& condition, bigtime_t timeout)
{
	bigtime_t deadline = system_time() + timeout;
	while (!condition()) {
		// Checked only after the condition has failed, so even a zero timeout gives it one try.
		if (system_time() > deadline)
			return false;
		snooze(20'000);
	}
	return true;
}

std::vector<std::string> children_of(pid_t pid)
{
	std::vector<std::string> names;
	std::error_code error;
	for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
		 entry.increment(error)) {
		// Entries without a readable stat line, such as a process that has just ended, are
		// skipped.
		std::ifstream stat(entry->path() / "stat");
		std::string line;
		if (!std::getline(stat, line))
			continue;
		// "PID (NAME) STATE PPID ...": the name may hold anything, so the last ')' ends it.
		size_t open = line.find('(');
		size_t close = line.rfind(')');
		if (open == std::string::npos || close == std::string::npos || close < open)
			continue;
		std::istringstream rest(line.substr(close + 1));
		char state = 0;
		pid_t parent = 0;
		// For "42 (a) b) S 7", parent is 7 and the name "a) b".
		if (rest >> state >> parent && parent == pid)
			names.push_back(line.substr(open + 1, close - open - 1));
	}
	return names;
}
