// `make install` puts the program, its screen command, a valid desktop entry and the manual
// pages, compressed, under the prefix it is given.
#include <gtest/gtest.h>

#include <ProgramProcess.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so the searches in its text fail with a
// message and nothing is thrown.
std::string ReadFile(const fs::path& path)
{
	std::ifstream file(path);
	std::ostringstream text;
	text << file.rdbuf();
	return text.str();
}

}  // namespace

TEST(InstallTest, PrefixGetsTheProgramItsEntryAndItsManual)
{
	// mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
	// pointer to a literal.
	char pattern[] = "/tmp/scanwright-install-XXXXXX";
	ASSERT_NE(mkdtemp(pattern), nullptr);
	const fs::path prefix = pattern;
	kit::testing::CommandResult install = kit::testing::RunCommand("cmake",
		{"--install", SW_BINARY_DIR, "--prefix", prefix.string()}, {});
	EXPECT_EQ(install.status, 0) << install.output << install.error;

	for (const char* program : {"bin/scanwright", "bin/scanwright-screen"})
		EXPECT_EQ(access((prefix / program).c_str(), X_OK), 0) << program;

	const fs::path entry = prefix / "share/applications/scanwright.desktop";
	kit::testing::CommandResult validation = kit::testing::RunCommand("desktop-file-validate",
		{entry.string()}, {});
	EXPECT_EQ(validation.status, 0) << validation.output << validation.error;
	EXPECT_EQ(validation.output, "") << "no warnings either";
	const std::string text = ReadFile(entry);
	// The newlines on both sides make each search match a whole line: "Exec=scanwright-screen" or
	// "TryExec=scanwright" would not pass for "Exec=scanwright".
	EXPECT_NE(text.find("\nVersion=1.4\n"), std::string::npos) << text;
	EXPECT_NE(text.find("\nStartupWMClass=scanwright\n"), std::string::npos) << text;
	EXPECT_NE(text.find("\nExec=scanwright\n"), std::string::npos) << text;

	for (const char* page : {"scanwright", "scanwright-screen", "scanwright-screen-guard"}) {
		const fs::path manual = prefix / "share/man/man1" / (std::string(page) + ".1.gz");
		kit::testing::CommandResult text = kit::testing::RunCommand("gzip",
			{"-dc", manual.string()}, {});
		EXPECT_EQ(text.status, 0) << manual << text.error;
		std::string title = ".TH " + std::string(page) + " 1";
		// Upper-casing leaves the dot, hyphens and digit alone: "scanwright-screen" gives ".TH
		// SCANWRIGHT-SCREEN 1".
		std::transform(title.begin(), title.end(), title.begin(), ::toupper);
		EXPECT_NE(text.output.find(title + " \"2026\" \"Scanwright 2.2\""), std::string::npos)
			<< text.output;
	}
	// Reached even when a check fails, since everything after mkdtemp is an EXPECT; an ASSERT
	// there would return early and leave the directory behind.
	fs::remove_all(prefix);
}
