// The built program as a process: its resources, its start-up on the settings file, single
// launch, and its line on standard error when there is no settings directory.
#include <AppResources.h>
#include <Node.h>
#include <ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
extern ScratchEnvironment* const scratch;

namespace {

using namespace std::chrono_literals;

constexpr auto kWatchdog = 10s;

std::string program_path()
{
	const char* dir = std::getenv("SCANWRIGHT_BIN_DIR");
	return std::string(dir != nullptr ? dir : SW_BINARY_DIR) + "/scanwright";
}

// The program started with the test's environment, headless, with `overrides` ("NAME=value")
// added; its standard error is read through a pipe.
class Process {
public:
	explicit Process(const std::vector<std::string>& overrides = {})
	{
		std::vector<std::string> env(overrides);
		std::vector<std::string> inherited{"SCANWRIGHT_DISPLAY=headless"};
		for (char** entry = environ; *entry != nullptr; entry++)
			inherited.push_back(*entry);
		for (const std::string& text : inherited) {
			const std::string name = text.substr(0, text.find('=') + 1);
			bool overridden = false;
			for (const std::string& o : env)
				overridden = overridden || o.rfind(name, 0) == 0;
			if (!overridden)
				env.push_back(text);
		}
		std::vector<char*> envp;
		for (std::string& e : env)
			envp.push_back(e.data());
		envp.push_back(nullptr);

		int pipeFds[2];
		EXPECT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
		std::string path = program_path();
		char* argv[] = {path.data(), nullptr};
		EXPECT_EQ(posix_spawn(&fPid, path.c_str(), &actions, nullptr, argv, envp.data()), 0)
			<< path;
		posix_spawn_file_actions_destroy(&actions);
		close(pipeFds[1]);
		fStderr = pipeFds[0];
	}

	~Process()
	{
		if (fPid > 0 && !fEnded) {
			kill(fPid, SIGKILL);
			waitpid(fPid, nullptr, 0);
		}
		close(fStderr);
	}

	// The exit status once the process has ended by itself, or -1 after the watchdog.
	int WaitForExit()
	{
		const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
		while (std::chrono::steady_clock::now() < deadline) {
			int status = 0;
			if (waitpid(fPid, &status, WNOHANG) == fPid) {
				fEnded = true;
				return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
			}
			std::this_thread::sleep_for(10ms);
		}
		return -1;
	}

	// What the process has written to standard error, once it holds `expected` or the
	// watchdog ends the wait.
	std::string StderrHolding(const std::string& expected)
	{
		ReadStderrUntil([&] { return fErr.find(expected) != std::string::npos; });
		return fErr;
	}

	// All the process wrote to standard error up to its end, or until the watchdog.
	std::string StderrAtEnd()
	{
		ReadStderrUntil([] { return false; });
		return fErr;
	}

	void Terminate()
	{
		// A process that never started has no pid: kill(-1) would end every process of the user.
		if (fPid <= 0 || fEnded)
			return;
		kill(fPid, SIGTERM);
		waitpid(fPid, nullptr, 0);
		fEnded = true;
	}

private:
	// Reads standard error into fErr until `done` holds, the process closes it, or the watchdog.
	template <typename Done>
	void ReadStderrUntil(Done done)
	{
		const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
		while (!done() && std::chrono::steady_clock::now() < deadline) {
			pollfd fd{fStderr, POLLIN, 0};
			if (poll(&fd, 1, 100) <= 0)
				continue;
			char buffer[256];
			const ssize_t got = read(fStderr, buffer, sizeof buffer);
			if (got <= 0)
				break;
			fErr.append(buffer, size_t(got));
		}
	}

	pid_t fPid = -1;
	int fStderr = -1;
	bool fEnded = false;
	std::string fErr;
};

TEST(Program, CarriesItsResources)
{
	app_resources resources;
	ASSERT_EQ(kit::read_app_resources(program_path().c_str(), &resources), B_OK);
	EXPECT_STREQ(resources.signature, "application/x-vnd.brelt-scanwright");
	EXPECT_STREQ(resources.file_type, "application/x-vnd.Be-elfexecutable");
	EXPECT_EQ(resources.version.major, 2u);
	EXPECT_EQ(resources.version.middle, 2u);
	EXPECT_EQ(resources.version.minor, 0u);
	EXPECT_EQ(resources.version.variety, uint32(B_APPV_GOLDEN_MASTER));
	EXPECT_EQ(resources.version.internal, 0u);
	EXPECT_STREQ(resources.version.short_info, "v2.2");
	EXPECT_EQ(resources.launch_flags, uint32(B_SINGLE_LAUNCH));
}

// The start writes two zero floats onto a settings file without a position; a second start
// hands over to the running program and ends at once.
TEST(Program, StartsOnTheSettingsFileAndLaunchesOnce)
{
	const std::string file = scratch->ConfigDirectory() + "/Scanwright_settings";
	unlink(file.c_str());
	std::ofstream(file, std::ios::binary).close();

	Process first;
	std::string position;
	const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
	while (position.empty() && std::chrono::steady_clock::now() < deadline) {
		BNode node(file.c_str());
		char bytes[16];
		const ssize_t got = node.ReadAttr("position", B_RAW_TYPE, 0, bytes, sizeof bytes);
		if (got > 0)
			position.assign(bytes, size_t(got));
		else
			std::this_thread::sleep_for(10ms);
	}
	EXPECT_EQ(position, std::string(8, '\0'));

	Process second;
	EXPECT_EQ(second.WaitForExit(), 0);
	first.Terminate();
	unlink(file.c_str());
}

// Windows only where a person can see them: without a display the program says so and fails.
TEST(Program, WithoutADisplayItSaysSoAndEndsWithOne)
{
	const std::vector<std::pair<std::string, std::string>> cases = {
		{"DISPLAY=",
			"scanwright: no display to show a window on: DISPLAY is not set "
			"(SCANWRIGHT_DISPLAY=headless runs without one)\n"},
		{"DISPLAY=unix:32767", "scanwright: cannot open the X display \"unix:32767\"\n"},
	};
	for (const auto& [display, said] : cases) {
		Process program({"SCANWRIGHT_DISPLAY=", display});
		EXPECT_EQ(program.WaitForExit(), 1) << display;
		EXPECT_EQ(program.StderrAtEnd(), said) << display;
	}
}

// A fresh account has no ~/.config: the start makes it, and its missing parents, private.
TEST(Program, MakesAMissingSettingsDirectory)
{
	const std::string fresh = scratch->Directory() + "/fresh";
	const std::string config = fresh + "/home/.config";
	Process program({"XDG_CONFIG_HOME=" + config});
	struct stat info {};
	const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
	while (stat(config.c_str(), &info) != 0 && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(10ms);
	ASSERT_TRUE(S_ISDIR(info.st_mode)) << config << " was not made";
	for (const std::string& made : {fresh, fresh + "/home", config}) {
		ASSERT_EQ(stat(made.c_str(), &info), 0) << made;
		EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
	}
	program.Terminate();
	EXPECT_EQ(program.StderrAtEnd(), "");
	std::filesystem::remove_all(fresh);
}

// Only a directory that cannot be made (here a regular file stands in its way) is missing.
TEST(Program, SaysWhenThereIsNoSettingsDirectory)
{
	const std::string file = scratch->Directory() + "/not-a-directory";
	std::ofstream(file).close();
	Process program({"XDG_CONFIG_HOME=" + file + "/.config"});
	EXPECT_EQ(program.StderrHolding("\n"), "Scanwright: No settings directory...\n");
	program.Terminate();
	unlink(file.c_str());
}

}  // namespace
