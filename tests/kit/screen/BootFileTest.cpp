// The boot file is shared by every program of the user, whatever its runtime directory: writers
// never corrupt it or lose each other's changes, a damaged copy moved aside never replaces an
// earlier one, a link in its place is followed, and no FIFO or other trap can hang a reader.
#include <BoundedCall.h>
#include <ScratchEnvironment.h>

#include <OS.h>
#include <RuntimeDirectory.h>
#include <Screen.h>
#include <headless/VirtualScreenStore.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

constexpr int kRounds = 300;
constexpr bigtime_t kWatchdog = 60'000'000;

std::string boot_path()
{
	return std::string(getenv("XDG_CONFIG_HOME")) + "/" + kit::kVirtualScreenBootFile;
}

std::string read_file(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	std::ostringstream text;
	text << file.rdbuf();
	return text.str();
}

void write_file(const std::string& path, const std::string& text)
{
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

display_mode numbered_mode(int round)
{
	display_mode mode = scratch_mode_800x600();
	mode.timing.pixel_clock = 20000 + static_cast<uint32>(round);
	return mode;
}

// Exit status 0 when every one of its updates succeeded.
pid_t start_writer(const std::string& runtimeDirectory, int32 workspace)
{
	pid_t child = fork();
	if (child != 0)
		return child;
	kit::VirtualScreenStore store(runtimeDirectory, 2);
	for (int round = 0; round < kRounds; round++) {
		status_t status = store.Update([&](kit::VirtualScreenState&, kit::BootModes& boot) {
			boot.Set(workspace, numbered_mode(round));
			return B_OK;
		});
		if (status != B_OK)
			_exit(1);
	}
	_exit(0);
}

bool wait_for(pid_t child)
{
	const bigtime_t deadline = system_time() + kWatchdog;
	int status = 0;
	while (waitpid(child, &status, WNOHANG) != child) {
		if (system_time() > deadline) {
			kill(child, SIGKILL);
			waitpid(child, nullptr, 0);
			return false;
		}
		snooze(10'000);
	}
	return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class BootFileTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ScratchEnvironment::SetVirtualScreen({.workspaces = 2, .bootMode = std::nullopt});
		for (const auto& entry : std::filesystem::directory_iterator(getenv("XDG_CONFIG_HOME"))) {
			if (entry.path().filename().string().find(".damaged") != std::string::npos)
				std::filesystem::remove(entry.path());
		}
	}
};

// Each writer has a runtime directory of its own and keeps the boot-time mode of one workspace:
// at the end both last modes are there, in a file that reads back whole.
TEST_F(BootFileTest, WritersWithOtherRuntimeDirectoriesNeitherCorruptNorLoseIt)
{
	const std::string base = getenv("XDG_RUNTIME_DIR");
	std::vector<std::string> runtimes = {base + "/first", base + "/second"};
	for (const std::string& runtime : runtimes)
		ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);

	CaptureStderr();
	pid_t first = start_writer(runtimes[0], 0);
	pid_t second = start_writer(runtimes[1], 1);
	ASSERT_GT(first, 0);
	ASSERT_GT(second, 0);
	EXPECT_TRUE(wait_for(first));
	EXPECT_TRUE(wait_for(second));
	EXPECT_EQ(GetCapturedStderr(), "");

	std::string error;
	std::optional<kit::BootModes> boot = kit::BootModes::FromText(read_file(boot_path()), &error);
	ASSERT_TRUE(boot) << error;
	EXPECT_EQ(boot->ModeFor(0), numbered_mode(kRounds - 1));
	EXPECT_EQ(boot->ModeFor(1), numbered_mode(kRounds - 1));
	EXPECT_FALSE(std::filesystem::exists(boot_path() + ".damaged"));
	for (const auto& entry : std::filesystem::directory_iterator(getenv("XDG_CONFIG_HOME")))
		EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();
	for (const std::string& runtime : runtimes)
		std::filesystem::remove_all(runtime);
}

TEST_F(BootFileTest, ADamagedFileMovedAsideKeepsEarlierCopies)
{
	const std::vector<std::string> damaged = {
		"scanwright virtual screen boot modes 1\n0 31500 640\n",
		"scanwright virtual screen boot modes 1\n1 31500\n",
		"not a boot file\n",
	};
	for (const std::string& text : damaged) {
		write_file(boot_path(), text);
		CaptureStderr();
		ASSERT_EQ(ScratchEnvironment::VirtualScreenDriver().Reset(), B_OK);
		GetCapturedStderr();
	}
	EXPECT_EQ(read_file(boot_path() + ".damaged"), damaged[0]);
	EXPECT_EQ(read_file(boot_path() + ".damaged.1"), damaged[1]);
	EXPECT_EQ(read_file(boot_path() + ".damaged.2"), damaged[2]);
}

// A dotfile manager keeps the file elsewhere and links it in: it is read through the link, and a
// change rewrites the file the link leads to, which stays a link.
TEST_F(BootFileTest, ALinkedFileIsReadAndWrittenThroughTheLink)
{
	const std::string kept = std::string(getenv("HOME")) + "/dotfiles-boot";
	write_file(kept, kit::BootModes().ToText());
	unlink(boot_path().c_str());
	ASSERT_EQ(symlink("../dotfiles-boot", boot_path().c_str()), 0);

	display_mode mode = numbered_mode(7);
	CaptureStderr();
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		ASSERT_EQ(screen.SetMode(&mode, true), B_OK);
	}
	EXPECT_EQ(GetCapturedStderr(), "");

	struct stat info {};
	ASSERT_EQ(lstat(boot_path().c_str(), &info), 0);
	EXPECT_TRUE(S_ISLNK(info.st_mode));
	std::string error;
	std::optional<kit::BootModes> boot = kit::BootModes::FromText(read_file(kept), &error);
	ASSERT_TRUE(boot) << error;
	EXPECT_TRUE(boot->IsSet(0));
	EXPECT_EQ(boot->ModeFor(0), mode);
	unlink(boot_path().c_str());
	unlink(kept.c_str());
}

}  // namespace

namespace {

// A FIFO (or a device) in place of either file would hang every reader, and the boot file's with
// the lock held, so that every other program blocked too: both are unreadable files instead,
// and once the trap is gone the screen works again.
TEST_F(BootFileTest, NoTrapInPlaceOfAFileHangsTheScreen)
{
	ScratchEnvironment::SetVirtualScreen({.workspaces = 2, .bootMode = scratch_mode_800x600()});
	const std::string state = kit::runtime_directory() + "/" + kit::kVirtualScreenStateFile;
	for (const std::string& path : {state, boot_path()}) {
		SCOPED_TRACE(path);
		const std::string kept = path + ".kept";
		ASSERT_EQ(rename(path.c_str(), kept.c_str()), 0);
		ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
		for (int attempt = 0; attempt < 2; attempt++) {
			BoundedCallResult result = call_in_child([] {
				display_mode mode = scratch_mode_800x600();
				return BScreen(B_MAIN_SCREEN_ID).SetMode(&mode) == B_OK ? 0 : 1;
			});
			EXPECT_EQ(result.status, 1);
			EXPECT_NE(result.error.find("(" + path + "): not a regular file\n"), std::string::npos)
				<< result.error;
		}
		ASSERT_EQ(rename(kept.c_str(), path.c_str()), 0);
		BoundedCallResult result = call_in_child([] {
			display_mode mode = scratch_mode_800x600();
			return BScreen(B_MAIN_SCREEN_ID).SetMode(&mode) == B_OK ? 0 : 1;
		});
		EXPECT_EQ(result.status, 0) << result.error;
	}
}

}  // namespace
