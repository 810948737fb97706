// The program's start-up layout: the loader's .init and the library call stubs (.plt) lie in
// front of .text, where the start-up functions are, so that starting does not bring in the pages
// at the far end of the program's code for them; and the relative relocations are packed, so
// that the loader reads a few hundred bytes of them rather than pages.
#include <gtest/gtest.h>

#include <ProgramProcess.h>

#include <map>
#include <sstream>
#include <string>

namespace {

std::string Program()
{
	return std::string(SW_BINARY_DIR) + "/scanwright";
}

// Only LLD takes the layout; without it the build leaves the program as the linker lays it.
bool LinkedByLld(const std::string& program)
{
	const kit::testing::CommandResult comment = kit::testing::RunCommand("readelf",
		{"--string-dump=.comment", program}, {});
	return comment.output.find("LLD") != std::string::npos;
}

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
	const std::string program = Program();
	if (!LinkedByLld(program))
		GTEST_SKIP() << "not linked by LLD";
	const std::map<std::string, unsigned long> sections = SectionAddresses(program);
	ASSERT_TRUE(sections.contains(".text"));
	for (const char* name : {".init", ".plt"}) {
		ASSERT_TRUE(sections.contains(name)) << name;
		EXPECT_LT(sections.at(name), sections.at(".text")) << name;
	}
}

TEST(LayoutTest, RelativeRelocationsArePacked)
{
	const std::string program = Program();
	if (!LinkedByLld(program))
		GTEST_SKIP() << "not linked by LLD";
	const kit::testing::CommandResult relocations = kit::testing::RunCommand("readelf",
		{"--wide", "--relocs", program}, {});
	ASSERT_EQ(relocations.status, 0) << relocations.error;
	EXPECT_NE(relocations.output.find("'.relr.dyn'"), std::string::npos) << relocations.output;
	EXPECT_EQ(relocations.output.find("R_X86_64_RELATIVE"), std::string::npos)
		<< "relative relocations left unpacked";
}
