// Where running state goes when XDG_RUNTIME_DIR cannot hold it, and what is said about it. The
// directory is chosen once per process: each case runs in a child process.
#include <RuntimeDirectory.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Exits 0 when the directory chosen is not `refused` and is private, 1 otherwise.
void ChooseAndExit(const char* xdg, const std::string& refused)
{
	if (xdg != nullptr)
		setenv("XDG_RUNTIME_DIR", xdg, 1);
	else
		unsetenv("XDG_RUNTIME_DIR");
	const std::string& chosen = kit::runtime_directory();
	struct stat info {};
	const bool fine = chosen.empty()
		|| (chosen != refused && lstat(chosen.c_str(), &info) == 0 && S_ISDIR(info.st_mode)
			&& (info.st_mode & 077) == 0 && info.st_uid == getuid());
	std::exit(fine ? 0 : 1);
}

// The directories to offer, made once by the test process: a death test's child runs the test
// again from its start and finds them through the environment.
class RuntimeDirectory : public ::testing::Test {
protected:
	void SetUp() override
	{
		GTEST_FLAG_SET(death_test_style, "threadsafe");
		if (const char* made = getenv("SW_RUNTIME_TEST_DIRECTORY")) {
			fScratch = made;
			return;
		}
		char pattern[] = "/tmp/scanwright-runtime-test-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		fScratch = pattern;
		fOwner = true;
		setenv("SW_RUNTIME_TEST_DIRECTORY", pattern, 1);
		ASSERT_EQ(mkdir(Path("open").c_str(), 0755), 0);
		ASSERT_EQ(chmod(Path("open").c_str(), 0755), 0);
		ASSERT_EQ(mkdir(Path("closed").c_str(), 0700), 0);
		ASSERT_EQ(symlink(Path("closed").c_str(), Path("link").c_str()), 0);
		std::fclose(std::fopen(Path("file").c_str(), "w"));
	}

	void TearDown() override
	{
		if (!fOwner)
			return;
		unsetenv("SW_RUNTIME_TEST_DIRECTORY");
		std::system(("rm -rf '" + fScratch + "'").c_str());
	}

	std::string Path(const char* name) const { return fScratch + "/" + name; }

	std::string fScratch;
	bool fOwner = false;
};

TEST_F(RuntimeDirectory, ASetDirectoryThatIsNotPrivateIsNamedAndRefused)
{
	for (const char* name : {"open", "file", "link", "missing"}) {
		const std::string refused = Path(name);
		const std::string said = "^scanwright: XDG_RUNTIME_DIR \\(" + refused
			+ "\\) is not a private directory of ours(; using|, and) ";
		EXPECT_EXIT(ChooseAndExit(refused.c_str(), refused), ::testing::ExitedWithCode(0), said)
			<< refused;
	}
	EXPECT_EXIT(ChooseAndExit("relative/dir", ""), ::testing::ExitedWithCode(0),
		"^scanwright: XDG_RUNTIME_DIR \\(relative/dir\\) is not an absolute path");
}

TEST_F(RuntimeDirectory, APrivateDirectoryIsTakenSilentlyAndNoneIsSaidToBeNotSet)
{
	EXPECT_EXIT(ChooseAndExit(Path("closed").c_str(), ""), ::testing::ExitedWithCode(0), "^$");
	EXPECT_EXIT(ChooseAndExit(nullptr, ""), ::testing::ExitedWithCode(0),
		"^scanwright: XDG_RUNTIME_DIR is not set(; using|, and) ");
	EXPECT_EXIT(ChooseAndExit("", ""), ::testing::ExitedWithCode(0),
		"^scanwright: XDG_RUNTIME_DIR is not set(; using|, and) ");
}

}  // namespace
