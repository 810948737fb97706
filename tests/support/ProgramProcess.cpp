/*
 * Spawns a program with its output captured in memory files, then polls for its end against a
 * deadline. The constructor prepares the descriptors, arguments and environment; Wait() is the one
 * place that reaps the child and records its status, and Running() and Stop() both go through it.
 * RunCommand() wraps the whole sequence for a program expected to end by itself.
 */
#include "ProgramProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace kit::testing {
namespace {

constexpr int kStopTimeoutMs = 10000;

long long NowMs()
{
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Reads with explicit offsets because the child's descriptor shares its file position with this
// one; moving it with read() or lseek() would shift where the child writes next.
std::string ReadAll(int fd)
{
	if (fd < 0)
		return {};
	std::string text;
	char buffer[4096];
	for (off_t offset = 0;;) {
		ssize_t got = pread(fd, buffer, sizeof buffer, offset);
		if (got <= 0)
			return text;
		text.append(buffer, static_cast<size_t>(got));
		offset += got;
	}
}

// Works on a map, so a change replaces the inherited entry instead of adding a second one: with
// A=1 and B=2 inherited, the changes {A: "", B: "3"} leave only B=3.
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& changes)
{
	std::map<std::string, std::string> merged;
	for (char** entry = environ; *entry != nullptr; entry++) {
		std::string text = *entry;
		size_t equals = text.find('=');
		if (equals != std::string::npos)
			merged[text.substr(0, equals)] = text.substr(equals + 1);
	}
	for (const auto& [name, value] : changes) {
		if (value.empty())
			merged.erase(name);
		else
			merged[name] = value;
	}
	std::vector<std::string> list;
	for (const auto& [name, value] : merged)
		list.push_back(name + "=" + value);
	return list;
}

}  // namespace

ProgramProcess::ProgramProcess(const std::string& path, const std::vector<std::string>& arguments,
	const std::map<std::string, std::string>& environment)
{
	// Memory files rather than pipes: the child cannot block on a full pipe while the test is not
	// reading. Close-on-exec drops these descriptors in the child, while the copies made onto 1
	// and 2 stay open.
	fErrorLog = memfd_create("program-stderr", MFD_CLOEXEC);
	fOutputLog = memfd_create("program-stdout", MFD_CLOEXEC);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_adddup2(&actions, fOutputLog, 1);
	posix_spawn_file_actions_adddup2(&actions, fErrorLog, 2);

	std::vector<std::string> args = {path};
	args.insert(args.end(), arguments.begin(), arguments.end());
	std::vector<char*> argv;
	// The pointers refer to the strings in args, which must stay unchanged until the spawn call
	// returns.
	for (std::string& arg : args)
		argv.push_back(arg.data());
	argv.push_back(nullptr);
	std::vector<std::string> env = MergedEnvironment(environment);
	std::vector<char*> envp;
	for (std::string& entry : env)
		envp.push_back(entry.data());
	envp.push_back(nullptr);

	int spawned = posix_spawnp(&fPid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	// posix_spawnp() returns the error number itself, so the message is built from that and not
	// from errno.
	if (spawned != 0) {
		fPid = -1;
		fError = "cannot start " + path + ": " + std::strerror(spawned);
	}
}

ProgramProcess::~ProgramProcess()
{
	if (fPid > 0 && !fStatus)
		Stop();
	if (fErrorLog >= 0)
		close(fErrorLog);
	if (fOutputLog >= 0)
		close(fOutputLog);
}

std::optional<int> ProgramProcess::Wait(int timeoutMs)
{
	// A child can be reaped only once, so a recorded status is returned without calling waitpid()
	// again.
	if (fStatus || fPid <= 0)
		return fStatus;
	long long deadline = NowMs() + timeoutMs;
	for (;;) {
		int status = 0;
		pid_t done = waitpid(fPid, &status, WNOHANG);
		if (done == fPid) {
			// An exit with code 3 gives 3; death by SIGKILL gives -9.
			fStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
			return fStatus;
		}
		// Checked after waitpid(), so a timeout of 0 still polls once, which Running() relies on.
		if (NowMs() >= deadline)
			return std::nullopt;
		usleep(5000);
	}
}

bool ProgramProcess::Running()
{
	return fPid > 0 && !Wait(0);
}

int ProgramProcess::Stop()
{
	if (!Running())
		return fStatus.value_or(-1);
	kill(fPid, SIGTERM);
	if (!Wait(kStopTimeoutMs)) {
		kill(fPid, SIGKILL);
		Wait(kStopTimeoutMs);
	}
	return fStatus.value_or(-1);
}

std::string ProgramProcess::StandardError() const
{
	return ReadAll(fErrorLog);
}

std::string ProgramProcess::StandardOutput() const
{
	return ReadAll(fOutputLog);
}

CommandResult RunCommand(const std::string& path, const std::vector<std::string>& arguments,
	const std::map<std::string, std::string>& environment, int timeoutMs)
{
	ProgramProcess process(path, arguments, environment);
	CommandResult result;
	if (!process.Started()) {
		result.error = process.Error();
		return result;
	}
	std::optional<int> status = process.Wait(timeoutMs);
	// On a timeout the status is what Stop() yields, for instance -15 for a program ended by
	// SIGTERM. Output is read after that.
	result.status = status ? *status : process.Stop();
	result.output = process.StandardOutput();
	result.error = process.StandardError();
	return result;
}

}  // namespace kit::testing
