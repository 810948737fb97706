// Separate processes changing the virtual screen at once leave it consistent.
#include <ScratchEnvironment.h>

#include <OS.h>
#include <RuntimeDirectory.h>
#include <Screen.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRounds = 150;
constexpr uint32 kFirstClock = 20000;
// Well above what the rounds take, so that only a hang trips it.
constexpr bigtime_t kWatchdog = 120'000'000;

display_mode numbered_mode(int writer, int round)
{
	display_mode mode = scratch_mode_800x600();
	mode.timing.pixel_clock = kFirstClock + static_cast<uint32>(writer * 1000 + round);
	return mode;
}

bool is_known_mode(const display_mode& mode)
{
	if (mode == scratch_mode_800x600())
		return true;
	display_mode plain = mode;
	plain.timing.pixel_clock = scratch_mode_800x600().timing.pixel_clock;
	return plain == scratch_mode_800x600() && mode.timing.pixel_clock >= kFirstClock
		&& mode.timing.pixel_clock < kFirstClock + 2000;
}

// Exit status 0 when every call succeeded and every mode read was one some process set.
pid_t start_process(const std::function<bool()>& work)
{
	pid_t child = fork();
	if (child == 0)
		_exit(work() ? 0 : 1);
	return child;
}

bool write_modes(int writer)
{
	for (int round = 0; round < kRounds; round++) {
		BScreen screen(B_MAIN_SCREEN_ID);
		display_mode mode = numbered_mode(writer, round);
		display_mode back;
		if (screen.SetMode(&mode, true) != B_OK || screen.GetMode(&back) != B_OK
			|| !is_known_mode(back))
			return false;
	}
	return true;
}

bool switch_workspaces()
{
	for (int round = 0; round < kRounds; round++) {
		activate_workspace(round % 2);
		BScreen screen(B_MAIN_SCREEN_ID);
		display_mode back;
		if (screen.GetMode(&back) != B_OK || !is_known_mode(back) || count_workspaces() != 2)
			return false;
	}
	return true;
}

// Waits for every child; kills them all when the watchdog runs out.
bool wait_for(std::vector<pid_t> children)
{
	bigtime_t deadline = system_time() + kWatchdog;
	bool allSucceeded = true;
	while (!children.empty()) {
		if (system_time() > deadline) {
			for (pid_t child : children) {
				kill(child, SIGKILL);
				waitpid(child, nullptr, 0);
			}
			ADD_FAILURE() << "the processes did not finish";
			return false;
		}
		for (auto it = children.begin(); it != children.end();) {
			int status = 0;
			if (waitpid(*it, &status, WNOHANG) == *it) {
				allSucceeded &= WIFEXITED(status) && WEXITSTATUS(status) == 0;
				it = children.erase(it);
			} else {
				++it;
			}
		}
		snooze(10'000);
	}
	return allSucceeded;
}

std::string read_file(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	std::ostringstream text;
	text << file.rdbuf();
	return text.str();
}

// Two writers make every mode they set the boot-time mode too, while a third process switches
// between the two workspaces. Every change rewrites the running state and the boot-time modes
// together under one lock, so whichever process came last, each workspace's current mode is its
// boot-time mode; without the lock, a writer's state or a switch's stale copy lands in between.
TEST(ConcurrencyTest, ProcessesChangingModesAtOnceLeaveAConsistentScreen)
{
	ScratchEnvironment::SetVirtualScreen({.workspaces = 2, .bootMode = scratch_mode_800x600()});

	std::vector<pid_t> children = {
		start_process([] { return write_modes(0); }),
		start_process([] { return write_modes(1); }),
		start_process(switch_workspaces),
	};
	for (pid_t child : children)
		ASSERT_GT(child, 0);
	EXPECT_TRUE(wait_for(children)) << "a process saw a failed call or a mode nobody set";

	std::string error;
	std::string text = read_file(kit::runtime_directory() + "/" + kit::kVirtualScreenStateFile);
	ASSERT_TRUE(kit::VirtualScreenState::FromText(text, &error)) << error << "\n" << text;

	kit::VirtualScreenDriver::Snapshot screen = ScratchEnvironment::VirtualScreen();
	ASSERT_EQ(screen.workspaces.size(), 2u);
	for (size_t i = 0; i < 2; i++) {
		SCOPED_TRACE(i);
		EXPECT_TRUE(screen.workspaces[i].bootSet);
		EXPECT_EQ(screen.workspaces[i].current, screen.workspaces[i].boot);
		EXPECT_TRUE(is_known_mode(screen.workspaces[i].current));
	}
}

}  // namespace
