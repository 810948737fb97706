// A trial that survives the program: the guard puts the start mode back when the program dies
// during the trial, or when the trial outlasts the guard's limit.
#include "RandRTestSupport.h"

#include <KitIdentity.h>
#include <Screen.h>
#include <x11/LoginMode.h>
#include <x11/ModeLine.h>
#include <x11/TrialGuard.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr bigtime_t kRestoreTimeout = 20'000'000;

bool start_mode_is_back(const display_mode& start)
{
	const display_timing& t = start.timing;
	std::string horizontal = "width " + std::to_string(t.h_display) + " start "
		+ std::to_string(t.h_sync_start) + " end " + std::to_string(t.h_sync_end) + " total "
		+ std::to_string(t.h_total);
	XrandrReport report = read_xrandr();
	return report.width == t.h_display && report.height == t.v_display
		&& report.Named("scanwright-").empty() && report.Current().horizontal == horizontal;
}

TEST_F(RandRTest, KillingTheProgramDuringTheTrialBringsTheStartModeBack)
{
	std::string said;
	pid_t client = start_trial_client(preset_640x480(), true, std::nullopt, &said);
	ASSERT_GT(client, 0);
	EXPECT_EQ(said, "switched\n");
	EXPECT_EQ(read_xrandr().Current().horizontal, "width 640 start 656 end 720 total 840");

	kill(client, SIGKILL);
	waitpid(client, nullptr, 0);
	EXPECT_TRUE(wait_until([] { return start_mode_is_back(StartMode()); }, kRestoreTimeout))
		<< read_xrandr().text;
	// The trial never ended, so the mode it tried is not the next login's mode either.
	EXPECT_FALSE(std::filesystem::exists(kit::LoginMode().ModePath()));
}

TEST_F(RandRTest, TheGuardBringsTheStartModeBackAfterItsLimit)
{
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		display_mode mode = preset_640x480();
		ASSERT_EQ(screen.SetMode(&mode), B_OK);
	}
	ASSERT_FALSE(start_mode_is_back(StartMode()));

	int line[2];
	ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, line), 0);
	std::string command = built_command(kit::kGuardCommand);
	std::string start = kit::format_mode_line(StartMode().timing);
	const char* argv[] = {command.c_str(), "--display", getenv("DISPLAY"), "--limit-ms", "300",
		"--mode", start.c_str(), nullptr};
	pid_t guard = fork();
	if (guard == 0) {
		dup2(line[1], kit::TrialGuard::kLineFd);
		execv(argv[0], const_cast<char* const*>(argv));
		_exit(127);
	}
	close(line[1]);
	char ready = 0;
	EXPECT_EQ(read(line[0], &ready, 1), 1);
	EXPECT_EQ(ready, kit::TrialGuard::kReadyByte);

	// The line stays open: only the limit ends this trial.
	int status = -1;
	EXPECT_TRUE(wait_until([&] { return waitpid(guard, &status, WNOHANG) == guard; },
		kRestoreTimeout));
	close(line[0]);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
	EXPECT_TRUE(start_mode_is_back(StartMode())) << read_xrandr().text;
}

}  // namespace
