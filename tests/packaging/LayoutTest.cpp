// The program's start-up layout: the loader's .init and the library call stubs (.plt) lie in
// front of .text, where the start-up functions are, so that starting does not bring in the pages
// at the far end of the program's code for them.
#include <gtest/gtest.h>

#include <ProgramProcess.h>

#include <map>
#include <sstream>
#include <string>

namespace {

// The address of each section of the program, as readelf lists them.
std::map<std::string, unsigned long> SectionAddresses(const std::string& program)
{
	kit::testing::CommandResult listing = kit::testing::RunCommand("readelf",
		{"--wide", "--section-headers", program}, {});
	EXPECT_EQ(listing.status, 0) << listing.error;
	std::map<std::string, unsigned long> addresses;
	std::istringstream lines(listing.output);
	for (std::string line; std::getline(lines, line);) {
		const size_t close = line.find(']');
		if (line.find('[') == std::string::npos || close == std::string::npos)
			continue;
		std::istringstream fields(line.substr(close + 1));
		std::string name, type, address;
		if (fields >> name >> type >> address && name.starts_with('.'))
			addresses[name] = std::stoul(address, nullptr, 16);
	}
	return addresses;
}

}  // namespace

TEST(LayoutTest, LoaderEntryAndCallStubsLieBeforeTheCode)
{
	const std::string program = std::string(SW_BINARY_DIR) + "/scanwright";
	// Only LLD takes the layout; without it the build leaves the program as the linker lays it.
	const kit::testing::CommandResult comment = kit::testing::RunCommand("readelf",
		{"--string-dump=.comment", program}, {});
	if (comment.output.find("LLD") == std::string::npos)
		GTEST_SKIP() << "not linked by LLD";
	const std::map<std::string, unsigned long> sections = SectionAddresses(program);
	ASSERT_TRUE(sections.contains(".text"));
	for (const char* name : {".init", ".plt"}) {
		ASSERT_TRUE(sections.contains(name)) << name;
		EXPECT_LT(sections.at(name), sections.at(".text")) << name;
	}
}
