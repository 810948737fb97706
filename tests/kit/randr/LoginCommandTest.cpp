// Which scanwright-screen the autostart entry of a kept login mode runs: an installed copy on PATH
// before the one in the build tree the program runs from, which a clean may remove.
#include "RandRTestSupport.h"

#include <x11/KitCommand.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace {

struct LoginCommandCase {
	const char* name;
	bool installedOnPath;
	bool builtBesideProgram;
	const char* expected;  // "installed", "built" or ""
	bool warns;
};

void PrintTo(const LoginCommandCase& c, std::ostream* out)
{
	*out << c.name;
}

class LoginCommand : public ::testing::TestWithParam<LoginCommandCase> {
protected:
	void SetUp() override
	{
		fSavedPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
		fRoot = std::filesystem::temp_directory_path()
			/ ("scanwright-login-command-" + std::to_string(getpid()));
		std::filesystem::create_directories(fRoot / "bin");
		std::filesystem::create_directories(fRoot / "build");
	}
	void TearDown() override
	{
		setenv("PATH", fSavedPath.c_str(), 1);
		std::filesystem::remove_all(fRoot);
	}

	// A copy of the real command, so that what is found is an executable that works.
	std::string Place(const char* directory)
	{
		std::filesystem::path copy = fRoot / directory / "scanwright-screen";
		std::filesystem::copy_file(built_command("scanwright-screen"), copy);
		return copy;
	}

	std::filesystem::path fRoot;
	std::string fSavedPath;
};

TEST_P(LoginCommand, PrefersAnInstalledCopyAndSaysWhenTheLoginDependsOnTheBuildTree)
{
	const LoginCommandCase& c = GetParam();
	std::string installed = c.installedOnPath ? Place("bin") : "";
	std::string built = c.builtBesideProgram ? Place("build") : "";
	setenv("PATH", ("/nonexistent:" + (fRoot / "bin").string()).c_str(), 1);

	testing::internal::CaptureStderr();
	std::string found = kit::find_login_command("scanwright-screen", (fRoot / "build").string());
	std::string said = testing::internal::GetCapturedStderr();

	const std::string expected = c.expected == std::string("installed") ? installed
		: c.expected == std::string("built")                            ? built
																		: "";
	EXPECT_EQ(found, expected);
	if (c.warns) {
		EXPECT_NE(said.find(built + ", which is not installed on PATH"), std::string::npos) << said;
	} else {
		EXPECT_EQ(said, "");
	}
}

INSTANTIATE_TEST_SUITE_P(Places, LoginCommand,
	::testing::Values(LoginCommandCase{"InstalledAndBuilt", true, true, "installed", false},
		LoginCommandCase{"InstalledOnly", true, false, "installed", false},
		LoginCommandCase{"BuiltOnly", false, true, "built", true},
		LoginCommandCase{"Neither", false, false, "", false}));

}  // namespace
