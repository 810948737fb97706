/*
 * Starts a child with posix_spawnp, reads its figures from /proc and sees to its end. Running()
 * reaps a child that has ended and keeps its status; after that fReaped keeps further waits and
 * signals away from a pid the kernel may give to another process. Wait() and Stop() both rely on
 * it. The /proc figures have to be read while the child still runs, so before Stop().
 */
#include "BenchProcess.h"

#include "Clock.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Lays `changes` over this process's own environment, one entry per name. An empty value removes
// the variable instead of setting it to nothing.
std::vector<std::string> merged_environment(const std::map<std::string, std::string>& changes)
{
	std::map<std::string, std::string> merged;
	for (char** entry = environ; *entry != nullptr; entry++) {
		const char* equals = std::strchr(*entry, '=');
		if (equals != nullptr)
			merged[std::string(*entry, static_cast<size_t>(equals - *entry))] = equals + 1;
	}
	for (const auto& [name, value] : changes) {
		if (value.empty())
			merged.erase(name);
		else
			merged[name] = value;
	}
	std::vector<std::string> result;
	for (const auto& [name, value] : merged)
		result.push_back(name + "=" + value);
	return result;
}

// The threads of `pid`, as /proc lists them.
std::vector<std::string> task_directories(pid_t pid)
{
	std::vector<std::string> tasks;
	const std::string base = "/proc/" + std::to_string(pid) + "/task";
	DIR* directory = opendir(base.c_str());
	if (directory == nullptr)
		return tasks;
	while (dirent* entry = readdir(directory)) {
		if (entry->d_name[0] != '.')
			tasks.push_back(base + "/" + entry->d_name);
	}
	closedir(directory);
	return tasks;
}

// Returns the number after "field:" at the start of a line. The colon must follow at once, so that
// "Pss" does not match "Pss_Anon:"; strtol stops before a unit such as "kB".
std::optional<long> status_field(const std::string& path, const std::string& field)
{
	std::ifstream status(path);
	std::string line;
	while (std::getline(status, line)) {
		if (line.compare(0, field.size(), field) == 0 && line.size() > field.size()
			&& line[field.size()] == ':')
			return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
	}
	return std::nullopt;
}

}  // namespace

BenchProcess::BenchProcess(const std::vector<std::string>& argv,
	const std::map<std::string, std::string>& environment, const std::string& logPath)
{
	std::vector<std::string> env = merged_environment(environment);
	// These pointers lead into `env`, and those in `args` into `argv`, so neither may change
	// before the spawn returns.
	std::vector<char*> envp;
	for (std::string& entry : env)
		envp.push_back(entry.data());
	envp.push_back(nullptr);
	std::vector<char*> args;
	for (const std::string& argument : argv)
		args.push_back(const_cast<char*>(argument.c_str()));
	args.push_back(nullptr);

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(),
		O_WRONLY | O_CREAT | O_APPEND, 0600);
	// Has to follow the open of the log, since it duplicates that descriptor; both streams then
	// share one file offset.
	posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

	fStartNs = now_ns();
	// A failed spawn leaves -1, which Started(), Running() and Wait() all take as no child.
	if (posix_spawnp(&fPid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
		fPid = -1;
	posix_spawn_file_actions_destroy(&actions);
}

BenchProcess::~BenchProcess()
{
	Stop();
}

bool BenchProcess::Running()
{
	if (fPid <= 0 || fReaped)
		return false;
	if (waitpid(fPid, &fStatus, WNOHANG) == fPid) {
		fReaped = true;
		return false;
	}
	return true;
}

std::optional<int> BenchProcess::Wait(int timeoutMs)
{
	if (fPid <= 0)
		return std::nullopt;
	// A pidfd becomes readable the moment the process ends, so the time the commands take is
	// not rounded up to a polling interval.
	if (Running()) {
		const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, fPid, 0));
		pollfd ended{pidfd, POLLIN, 0};
		const bool done = pidfd >= 0 && poll(&ended, 1, timeoutMs) == 1;
		if (pidfd >= 0)
			close(pidfd);
		// This call to Running() also reaps the child and fills fStatus, which the return below
		// decodes.
		if (!done || Running())
			return std::nullopt;
	}
	// Exit status 3 gives 3, and an end by SIGKILL gives -9.
	return WIFEXITED(fStatus) ? WEXITSTATUS(fStatus) : -WTERMSIG(fStatus);
}

std::optional<long> BenchProcess::PeakResidentKiB() const
{
	return status_field("/proc/" + std::to_string(fPid) + "/status", "VmHWM");
}

std::optional<long> BenchProcess::ProportionalSetKiB() const
{
	return status_field("/proc/" + std::to_string(fPid) + "/smaps_rollup", "Pss");
}

// A thread that ends between the listing and the read counts as 0, and threads that ended earlier
// are not in the sum.
int64_t BenchProcess::VoluntarySwitches() const
{
	int64_t total = 0;
	for (const std::string& task : task_directories(fPid))
		total += status_field(task + "/status", "voluntary_ctxt_switches").value_or(0);
	return total;
}

int64_t BenchProcess::CpuNs() const
{
	int64_t total = 0;
	for (const std::string& task : task_directories(fPid)) {
		// The first field of schedstat is the time the thread has run, in ns.
		std::ifstream schedstat(task + "/schedstat");
		int64_t ran = 0;
		if (schedstat >> ran)
			total += ran;
	}
	return total;
}

void BenchProcess::Stop(int graceMs)
{
	if (!Running())
		return;
	kill(fPid, SIGTERM);
	const int64_t deadline = now_ns() + int64_t{graceMs} * kNsPerMs;
	// Running() reaps the child as soon as it ends, so a quick exit does not use up the grace
	// time.
	while (Running() && now_ns() < deadline)
		usleep(2000);
	if (Running()) {
		kill(fPid, SIGKILL);
		// SIGKILL cannot be ignored, so this waits without a limit and repeats only when a signal
		// interrupts it.
		while (waitpid(fPid, &fStatus, 0) < 0 && errno == EINTR) {
		}
		fReaped = true;
	}
}
