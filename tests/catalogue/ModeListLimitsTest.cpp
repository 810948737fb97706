// The limits on the mode list file: a file with more lines than kMaxFileLines is not read, since
// every line that holds no mode is kept in memory, and no rewrite makes a file that a later
// start would refuse, so a Save never hides the stored modes behind the limit.
#include "catalogue/ModeListFile.h"

#include "TestDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

using namespace catalogue;

namespace {

const std::string kMode = "1024x768x75Hz\t78.720\t1024 176 16 1312\t\t768 28 1 800\n";

void write_file(const std::string& path, const std::string& content)
{
	std::ofstream(path, std::ios::binary) << content;
}

std::string read_file(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	std::ostringstream text;
	text << file.rdbuf();
	return text.str();
}

TEST(ModeListLimits, AFileOfTooManyLinesIsNotRead)
{
	TestDirectory dir;
	const std::string settings = dir.File("Scanwright_settings");
	const struct {
		std::string content;
		ReadStatus status;
	} cases[] = {
		{std::string(kMaxFileLines, '\n'), ReadStatus::kRead},
		{std::string(kMaxFileLines - 1, '\n') + "no newline", ReadStatus::kRead},
		{std::string(kMaxFileLines, '\n') + "no newline", ReadStatus::kUnreadable},
		{std::string(kMaxFileLines + 1, '\n'), ReadStatus::kUnreadable},
	};
	for (const auto& c : cases) {
		write_file(settings, c.content);
		const FileText file = read_mode_list_file(settings.c_str());
		EXPECT_EQ(file.status, c.status) << c.content.size() << " bytes";
		EXPECT_EQ(file.text.empty(), c.status != ReadStatus::kRead);
	}
}

TEST(ModeListLimits, ARewriteBeyondTheLimitsIsRefusedAndChangesNothing)
{
	TestDirectory dir;
	const std::string settings = dir.File("Scanwright_settings");
	const std::string tooManyLines = kMode + std::string(kMaxFileLines, '\n');
	const std::string tooLarge(kMaxFileSize + 1, 'x');
	for (const std::string* content : {&tooManyLines, &tooLarge}) {
		write_file(settings, kMode);
		const RewriteResult result = rewrite_mode_list_file(settings.c_str(), *content);
		EXPECT_EQ(result.error, EFBIG);
		EXPECT_EQ(read_file(settings), kMode);
	}

	// Nor is a file created for such a content.
	const std::string fresh = dir.File("fresh");
	EXPECT_EQ(rewrite_mode_list_file(fresh.c_str(), tooManyLines).error, EFBIG);
	EXPECT_NE(access(fresh.c_str(), F_OK), 0);
}

}  // namespace
