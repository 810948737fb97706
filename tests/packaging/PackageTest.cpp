// The Debian package, as `make deb` builds it from this build: its files, its control fields and
// programs that start once it is unpacked. Built once for every test here, and only where
// dpkg-deb is installed.
#include <gtest/gtest.h>

#include <AppResources.h>
#include <ProgramProcess.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

using kit::testing::CommandResult;
using kit::testing::RunCommand;

constexpr int kPackageTimeoutMs = 120000;

class PackageTest : public ::testing::Test {
protected:
	static void SetUpTestSuite()
	{
		if (RunCommand("dpkg-deb", {"--version"}, {}).status != 0)
			return;
		char pattern[] = "/tmp/scanwright-package-XXXXXX";
		if (mkdtemp(pattern) == nullptr)
			return;
		sDirectory = pattern;
		sBuild = RunCommand("cpack",
			{"-G", "DEB", "-B", sDirectory.string(), "--config",
				std::string(SW_BINARY_DIR) + "/CPackConfig.cmake"},
			{}, kPackageTimeoutMs);
		for (const fs::directory_entry& file : fs::directory_iterator(sDirectory)) {
			if (file.path().extension() == ".deb")
				sPackage = file.path();
		}
		sRoot = sDirectory / "root";
		if (!sPackage.empty())
			sUnpacked = RunCommand("dpkg-deb", {"-x", sPackage.string(), sRoot.string()}, {});
	}

	static void TearDownTestSuite()
	{
		if (!sDirectory.empty())
			fs::remove_all(sDirectory);
	}

	void SetUp() override
	{
		if (sDirectory.empty())
			GTEST_SKIP() << "dpkg-deb is not installed";
		ASSERT_FALSE(sPackage.empty()) << "cpack made no package:\n"
									   << sBuild.output << sBuild.error;
		ASSERT_EQ(sUnpacked.status, 0) << sUnpacked.error;
	}

	static std::string Field(const char* name)
	{
		CommandResult field = RunCommand("dpkg-deb", {"-f", sPackage.string(), name}, {});
		EXPECT_EQ(field.status, 0) << field.error;
		return field.output;
	}

	static inline fs::path sDirectory;
	static inline fs::path sPackage;
	static inline fs::path sRoot;
	static inline CommandResult sBuild;
	static inline CommandResult sUnpacked;
};

TEST_F(PackageTest, HoldsTheProgramsTheirEntryTheManualsAndTheDocuments)
{
	CommandResult contents = RunCommand("dpkg-deb", {"-c", sPackage.string()}, {});
	ASSERT_EQ(contents.status, 0) << contents.error;
	for (const char* path : {"./usr/bin/scanwright", "./usr/bin/scanwright-screen",
			 "./usr/bin/scanwright-screen-guard", "./usr/share/applications/scanwright.desktop",
			 "./usr/share/man/man1/scanwright.1.gz", "./usr/share/man/man1/scanwright-screen.1.gz",
			 "./usr/share/man/man1/scanwright-screen-guard.1.gz",
			 "./usr/share/doc/scanwright/copyright", "./usr/share/doc/scanwright/changelog.gz",
			 "./usr/share/doc/scanwright/README.md"})
		EXPECT_NE(contents.output.find(" " + std::string(path) + "\n"), std::string::npos)
			<< path << " is missing from\n"
			<< contents.output;
	// Nothing of the build tree, the tests or the kits' static libraries.
	EXPECT_EQ(contents.output.find("test"), std::string::npos) << contents.output;
	EXPECT_EQ(contents.output.find(".a\n"), std::string::npos) << contents.output;
	EXPECT_EQ(contents.output.find("/usr/local"), std::string::npos) << contents.output;
}

TEST_F(PackageTest, IsNamedAndVersionedAsTheProgramsResourcesSay)
{
	app_resources resources;
	ASSERT_EQ(kit::read_app_resources((sRoot / "usr/bin/scanwright").c_str(), &resources), B_OK);
	std::ostringstream version;
	version << resources.version.major << "." << resources.version.middle << "."
			<< resources.version.minor;
	EXPECT_EQ(Field("Version"), version.str() + "\n");
	EXPECT_EQ(Field("Package"), "scanwright\n");
	CommandResult architecture = RunCommand("dpkg", {"--print-architecture"}, {});
	EXPECT_EQ(sPackage.filename().string(),
		"scanwright_" + version.str() + "_"
			+ architecture.output.substr(0, architecture.output.find('\n')) + ".deb");
}

// The shared libraries come from what the programs link (dpkg-shlibdeps, with the versions of
// the symbols they use: libX11's are all old enough to need none); the font is the one
// dependency no library brings.
TEST_F(PackageTest, DependsOnTheLibrariesTheProgramsLinkAndTheFont)
{
	const std::string depends = Field("Depends");
	for (const char* package :
		{"libc6 (>= ", "libcairo2 (>= ", "libx11-6", "libxrandr2 (>= ", "fonts-liberation2"})
		EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;
}

// A program with packed relocations runs only on the loader that reads them, of glibc 2.36.
TEST_F(PackageTest, DependsOnTheLoaderThatReadsPackedRelocations)
{
	CommandResult versions = RunCommand("readelf",
		{"--version-info", (sRoot / "usr/bin/scanwright").string()}, {});
	ASSERT_EQ(versions.status, 0) << versions.error;
	if (versions.output.find("GLIBC_ABI_DT_RELR") == std::string::npos)
		GTEST_SKIP() << "relocations not packed";
	EXPECT_NE(Field("Depends").find("libc6 (>= 2.36)"), std::string::npos) << Field("Depends");
}

TEST_F(PackageTest, UnpackedProgramsStart)
{
	CommandResult help = RunCommand((sRoot / "usr/bin/scanwright-screen").string(), {"--help"}, {});
	EXPECT_EQ(help.status, 0) << help.error;
	EXPECT_NE(help.output.find("--apply-boot"), std::string::npos) << help.output;
	// The program finds its screen commands beside itself: installed, the kept login mode
	// runs /usr/bin/scanwright-screen, and trials have /usr/bin/scanwright-screen-guard.
	for (const char* program : {"scanwright", "scanwright-screen", "scanwright-screen-guard"})
		EXPECT_EQ(fs::status(sRoot / "usr/bin" / program).permissions() & fs::perms::owner_exec,
			fs::perms::owner_exec)
			<< program;
}

}  // namespace
