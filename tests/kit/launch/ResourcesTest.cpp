/*
 * Checks how application resources are read from ELF files, first from real binaries and then from
 * small files built in memory. make_elf wraps a record in a minimal file, a damage function alters
 * one thing, write_file stores the result in the scratch directory, and read_app_resources has to
 * return the expected status. Every damage case starts from a fresh intact copy, so the status can
 * be traced to that single change.
 */
#include "Process.h"

#include <AppResources.h>
#include <ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include <elf.h>

namespace {

// A file that cannot be opened yields no bytes instead of an error, so the comparison with the
// expected bytes is what fails.
std::vector<uint8> file_bytes(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	return std::vector<uint8>(std::istreambuf_iterator<char>(file), {});
}

void write_file(const std::string& path, const std::vector<uint8>& bytes)
{
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file.write(reinterpret_cast<const char*>(bytes.data()),
		static_cast<std::streamsize>(bytes.size()));
}

std::string scratch_path(const char* name)
{
	const char* runtime = getenv("XDG_RUNTIME_DIR");
	return std::string(runtime != nullptr ? runtime : "/tmp") + "/" + name;
}

// These are the values main.cpp gives to B_APP_RESOURCES; the two have to change together.
void expect_launch_test_resources(const app_resources& resources)
{
	EXPECT_STREQ(resources.signature, "application/x-vnd.test-launch");
	EXPECT_STREQ(resources.file_type, "application/x-vnd.Be-elfexecutable");
	EXPECT_EQ(resources.version.major, 1u);
	EXPECT_EQ(resources.version.middle, 2u);
	EXPECT_EQ(resources.version.minor, 3u);
	EXPECT_EQ(resources.version.variety, static_cast<uint32>(B_APPV_BETA));
	EXPECT_EQ(resources.version.internal, 7u);
	EXPECT_STREQ(resources.version.short_info, "v1.2.3");
	EXPECT_STREQ(resources.version.long_info, "launch test");
	EXPECT_EQ(resources.launch_flags, static_cast<uint32>(B_SINGLE_LAUNCH));
}

// The smallest ELF file that holds one section besides the section names: header, names,
// contents, then the three section headers (none, names, the section).
template <typename Header, typename SectionHeader>
std::vector<uint8> make_elf(unsigned char elfClass, const char* name,
	const std::vector<uint8>& contents)
{
	// The leading zero is added as a counted string, since a literal would end at it. Offset 0 is
	// thereby the empty name that the first section header refers to.
	std::string names = std::string(1, '\0') + ".shstrtab" + '\0' + name + '\0';
	const size_t namesOffset = sizeof(Header);
	const size_t contentsOffset = namesOffset + names.size();
	// Rounds up to a multiple of 8 to align the section headers: contents that end at 190 put them
	// at 192, and an end at 192 stays there.
	const size_t headersOffset = (contentsOffset + contents.size() + 7) & ~size_t(7);

	std::vector<uint8> bytes(headersOffset + 3 * sizeof(SectionHeader));
	Header header{};
	memcpy(header.e_ident, ELFMAG, SELFMAG);
	header.e_ident[EI_CLASS] = elfClass;
	header.e_ident[EI_DATA] = ELFDATA2LSB;
	header.e_ident[EI_VERSION] = EV_CURRENT;
	header.e_type = ET_EXEC;
	header.e_version = EV_CURRENT;
	header.e_ehsize = sizeof(Header);
	header.e_shoff = headersOffset;
	header.e_shentsize = sizeof(SectionHeader);
	header.e_shnum = 3;
	// Index of the names section in the array below.
	header.e_shstrndx = 1;
	memcpy(bytes.data(), &header, sizeof header);
	memcpy(bytes.data() + namesOffset, names.data(), names.size());
	memcpy(bytes.data() + contentsOffset, contents.data(), contents.size());

	// Entry 0 stays zeroed, as ELF reserves the first section header.
	SectionHeader sections[3] = {};
	sections[1].sh_name = 1;
	sections[1].sh_type = SHT_STRTAB;
	sections[1].sh_offset = namesOffset;
	sections[1].sh_size = names.size();
	// Skips the leading zero, the nine characters of ".shstrtab" and their terminator: 1 + 9 + 1 =
	// 11.
	sections[2].sh_name = 1 + strlen(".shstrtab") + 1;
	sections[2].sh_type = SHT_PROGBITS;
	sections[2].sh_flags = SHF_ALLOC;
	sections[2].sh_offset = contentsOffset;
	sections[2].sh_size = contents.size();
	memcpy(bytes.data() + headersOffset, sections, sizeof sections);
	return bytes;
}

app_resources sample_resources()
{
	return {
		.signature = "application/x-vnd.sample",
		.file_type = "application/x-vnd.Be-elfexecutable",
		.version = {2, 2, 0, B_APPV_GOLDEN_MASTER, 0, "v2.2"},
		.launch_flags = B_SINGLE_LAUNCH,
	};
}

// Takes the record exactly as it lies in memory, padding included, which is also how the section
// stores it.
std::vector<uint8> record_bytes(const app_resources& resources)
{
	const auto* bytes = reinterpret_cast<const uint8*>(&resources);
	return std::vector<uint8>(bytes, bytes + sizeof resources);
}

// For 64-bit files only, and the vector must hold a whole header. The reference dies when the
// vector reallocates.
Elf64_Ehdr& header_of(std::vector<uint8>& elf)
{
	return *reinterpret_cast<Elf64_Ehdr*>(elf.data());
}

// Finds the table through e_shoff, so that field must still be intact when a case damages a
// section. Valid indexes are 0 to 2.
Elf64_Shdr& section_of(std::vector<uint8>& elf, int index)
{
	return reinterpret_cast<Elf64_Shdr*>(elf.data() + header_of(elf).e_shoff)[index];
}

}  // namespace

TEST(AppResources, ReadBackFromTheBuiltFile)
{
	app_resources own;
	ASSERT_EQ(kit::read_own_app_resources(&own), B_OK);
	expect_launch_test_resources(own);

	const std::string path = own_executable();
	app_resources fromFile;
	ASSERT_EQ(kit::read_app_resources(path.c_str(), &fromFile), B_OK);
	expect_launch_test_resources(fromFile);

	// Any ELF tool sees the same bytes in the named section.
	const std::string dump = scratch_path("resources.bin");
	const std::string command = "objcopy -O binary --only-section=.app_resources '" + path + "' '"
		+ dump + "'";
	// Needs objcopy on the path; a missing tool or a failed copy gives a non-zero status and stops
	// the test here.
	ASSERT_EQ(system(command.c_str()), 0);
	EXPECT_EQ(file_bytes(dump), record_bytes(own));
}

TEST(AppResources, TheProgramCarriesItsResources)
{
	const char* binaries = getenv("SCANWRIGHT_BIN_DIR");
	const std::string program = std::string(binaries != nullptr ? binaries : SW_BINARY_DIR)
		+ "/scanwright";
	// The program is a separate build target, so its absence skips the test and does not fail it.
	if (access(program.c_str(), X_OK) != 0)
		GTEST_SKIP() << program << " is not built";
	app_resources resources;
	ASSERT_EQ(kit::read_app_resources(program.c_str(), &resources), B_OK);
	EXPECT_STREQ(resources.signature, "application/x-vnd.brelt-scanwright");
	EXPECT_STREQ(resources.file_type, "application/x-vnd.Be-elfexecutable");
	EXPECT_EQ(resources.version.major, 2u);
	EXPECT_EQ(resources.version.middle, 2u);
	EXPECT_EQ(resources.version.minor, 0u);
	EXPECT_EQ(resources.version.variety, static_cast<uint32>(B_APPV_GOLDEN_MASTER));
	EXPECT_EQ(resources.version.internal, 0u);
	EXPECT_STREQ(resources.version.short_info, "v2.2");
	EXPECT_EQ(resources.launch_flags, static_cast<uint32>(B_SINGLE_LAUNCH));
}

TEST(AppResources, DamagedFilesAreRefused)
{
	struct Case {
		const char* what;
		std::function<void(std::vector<uint8>&)> damage;
		status_t expected;
	};
	// The intact file comes first to show that the later refusals are due to the damage. An
	// e_shoff of UINT64_MAX - 8 catches a bounds check that adds: with the 192 bytes of three
	// headers the sum wraps round to 183, which looks small. A name offset of 2 is valid but lands
	// one character into ".shstrtab", so the file is sound and merely lacks the section.
	const Case cases[] = {
		{"intact", [](std::vector<uint8>&) {}, B_OK},
		{"empty", [](std::vector<uint8>& elf) { elf.clear(); }, B_BAD_DATA},
		{"cut inside the section headers",
			[](std::vector<uint8>& elf) { elf.erase(elf.end() - 10, elf.end()); }, B_BAD_DATA},
		{"not ELF", [](std::vector<uint8>& elf) { elf[1] = 'X'; }, B_BAD_DATA},
		{"unknown class", [](std::vector<uint8>& elf) { elf[EI_CLASS] = 9; }, B_BAD_DATA},
		{"other byte order", [](std::vector<uint8>& elf) { elf[EI_DATA] = ELFDATA2MSB; },
			B_NOT_SUPPORTED},
		{"section headers past the end",
			[](std::vector<uint8>& elf) { header_of(elf).e_shoff = UINT64_MAX - 8; }, B_BAD_DATA},
		{"names outside the section list",
			[](std::vector<uint8>& elf) { header_of(elf).e_shstrndx = 7; }, B_BAD_DATA},
		{"huge names section",
			[](std::vector<uint8>& elf) { section_of(elf, 1).sh_size = 1ULL << 60; }, B_BAD_DATA},
		{"name outside the names",
			[](std::vector<uint8>& elf) { section_of(elf, 2).sh_name = 5000; }, B_BAD_DATA},
		{"contents past the end",
			[](std::vector<uint8>& elf) { section_of(elf, 2).sh_offset = 1ULL << 40; }, B_BAD_DATA},
		{"no resources section", [](std::vector<uint8>& elf) { section_of(elf, 2).sh_name = 2; },
			B_NAME_NOT_FOUND},
	};

	const std::string path = scratch_path("damaged");
	for (const Case& c : cases) {
		std::vector<uint8> elf = make_elf<Elf64_Ehdr, Elf64_Shdr>(ELFCLASS64, ".app_resources",
			record_bytes(sample_resources()));
		c.damage(elf);
		write_file(path, elf);
		app_resources resources;
		// A marker that no sample holds: it must survive a refused read, which shows that the
		// caller's record is left untouched on failure.
		resources.launch_flags = 99;
		EXPECT_EQ(kit::read_app_resources(path.c_str(), &resources), c.expected) << c.what;
		if (c.expected == B_OK)
			EXPECT_STREQ(resources.signature, "application/x-vnd.sample");
		else
			EXPECT_EQ(resources.launch_flags, 99u) << c.what;
	}
}

TEST(AppResources, DamagedRecordsAreRefused)
{
	struct Case {
		const char* what;
		std::function<void(std::vector<uint8>&)> damage;
	};
	// The ELF file around each of these records is sound, so a refusal has to come from checking
	// the record itself.
	const Case cases[] = {
		{"other magic", [](std::vector<uint8>& record) { record[0] = 'X'; }},
		{"one byte short", [](std::vector<uint8>& record) { record.pop_back(); }},
		{"one byte long", [](std::vector<uint8>& record) { record.push_back(0); }},
		{"other format",
			[](std::vector<uint8>& record) { record[offsetof(app_resources, format)] = 2; }},
		{"unterminated signature",
			[](std::vector<uint8>& record) {
				// Overwrites the field's full length, so that no terminating zero remains inside
				// it.
				memset(record.data() + offsetof(app_resources, signature), 'a', B_MIME_TYPE_LENGTH);
			}},
		{"unterminated short text",
			[](std::vector<uint8>& record) {
				// The text sits in a nested structure, so its place is the sum of two offsets.
				memset(record.data() + offsetof(app_resources, version)
						+ offsetof(version_info, short_info),
					'a', 64);
			}},
	};
	const std::string path = scratch_path("damaged-record");
	for (const Case& c : cases) {
		std::vector<uint8> record = record_bytes(sample_resources());
		c.damage(record);
		// Wrapped after the damage, so the section header gives the altered length and a short or
		// long record is not mistaken for a cut file.
		write_file(path, make_elf<Elf64_Ehdr, Elf64_Shdr>(ELFCLASS64, ".app_resources", record));
		app_resources resources;
		EXPECT_EQ(kit::read_app_resources(path.c_str(), &resources), B_BAD_DATA) << c.what;
	}
}

TEST(AppResources, OtherFiles)
{
	// Only the ELF structures differ from the 64-bit case; the record inside has the same bytes.
	const std::string elf32 = scratch_path("elf32");
	write_file(elf32,
		make_elf<Elf32_Ehdr, Elf32_Shdr>(ELFCLASS32, ".app_resources",
			record_bytes(sample_resources())));
	app_resources resources;
	ASSERT_EQ(kit::read_app_resources(elf32.c_str(), &resources), B_OK);
	EXPECT_STREQ(resources.signature, "application/x-vnd.sample");

	EXPECT_EQ(kit::read_app_resources(scratch_path("no-such-file").c_str(), &resources),
		B_ENTRY_NOT_FOUND);
	// A directory exists but is no file to read, so it gets another status than a missing path.
	EXPECT_EQ(kit::read_app_resources("/", &resources), B_BAD_VALUE);
	// An executable without resources, as every other test binary is.
	EXPECT_EQ(kit::read_app_resources("/bin/sh", &resources), B_NAME_NOT_FOUND);
}
