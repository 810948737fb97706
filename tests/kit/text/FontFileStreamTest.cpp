// The stream FreeType reads the font files through gives every read the file's own bytes, from
// its blocks or straight from the file, across block edges and at the end of the file.
#include <FontFileStream.h>
#include <KitTesting.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr unsigned long kFileSize = 20000;

std::vector<unsigned char> WriteFile(const std::string& path)
{
	std::vector<unsigned char> bytes(kFileSize);
	for (size_t i = 0; i < bytes.size(); i++)
		bytes[i] = static_cast<unsigned char>((i * 131 + i / 251) & 0xff);
	FILE* file = std::fopen(path.c_str(), "wb");
	EXPECT_NE(file, nullptr);
	if (file != nullptr) {
		std::fwrite(bytes.data(), 1, bytes.size(), file);
		std::fclose(file);
	}
	return bytes;
}

TEST(FontFileStream, ReadsGiveTheFilesBytes)
{
	const std::string path = kit::testing::OutputPath("font-file-stream.bin");
	const std::vector<unsigned char> bytes = WriteFile(path);
	FT_Stream stream = kit::OpenFontFileStream(path);
	ASSERT_NE(stream, nullptr);
	EXPECT_EQ(stream->size, kFileSize);

	struct Read {
		unsigned long offset;
		unsigned long count;
		unsigned long expected;
	};
	// In order: the same block again, across the edge of two, five blocks in turn (one more
	// than are kept) and back to the first, reads too large for a block, the file's end.
	const Read reads[] = {
		{0, 4, 4},
		{12, 16, 16},
		{2040, 16, 16},
		{2047, 1, 1},
		{4095, 2, 2},
		{6000, 300, 300},
		{8200, 8, 8},
		{10300, 1024, 1024},
		{1, 3, 3},
		{4000, 1025, 1025},
		{100, 9000, 9000},
		{kFileSize - 1, 1, 1},
		{kFileSize - 6, 16, 6},
		{kFileSize - 6, 4000, 6},
		{kFileSize, 1, 0},
		{kFileSize + 5000, 8, 0},
	};
	for (const Read& read : reads) {
		SCOPED_TRACE("offset " + std::to_string(read.offset) + ", count "
			+ std::to_string(read.count));
		std::vector<unsigned char> buffer(read.count, 0xee);
		ASSERT_EQ(stream->read(stream, read.offset, buffer.data(), read.count), read.expected);
		EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + read.expected,
			bytes.begin() + read.offset));
	}
	// A count of 0 asks whether the offset can be sought to.
	EXPECT_EQ(stream->read(stream, kFileSize, nullptr, 0), 0u);
	EXPECT_NE(stream->read(stream, kFileSize + 1, nullptr, 0), 0u);
	kit::CloseFontFileStream(stream);
	std::remove(path.c_str());
}

TEST(FontFileStream, AFileThatCannotBeOpenedGivesNoStream)
{
	EXPECT_EQ(kit::OpenFontFileStream(kit::testing::OutputPath("no-such-font.ttf")), nullptr);
}

}  // namespace
