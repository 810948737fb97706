#include "FontFileStream.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {
namespace {

// Four blocks of 2 KiB hold the places a face's reads keep coming back to (the glyph index, the
// metrics, the glyphs drawn): at start they serve a thousand reads with about a hundred.
constexpr unsigned long kBlockSize = 2048;
constexpr size_t kBlocks = 4;
// Reads above this go straight to the file: they would only pass through a block.
constexpr unsigned long kLargestBlockRead = 1024;

struct Block {
	unsigned long start = 0;
	// 0 while the block holds nothing.
	unsigned long length = 0;
	uint64_t lastUse = 0;
	std::array<unsigned char, kBlockSize> bytes;
};

struct BlockStream {
	FT_StreamRec stream{};
	int fd = -1;
	uint64_t uses = 0;
	std::array<Block, kBlocks> blocks;
};

// Up to `count` bytes at `offset`, fewer only at the end of the file or on an error.
unsigned long ReadFully(int fd, unsigned long offset, unsigned char* buffer, unsigned long count)
{
	unsigned long done = 0;
	while (done < count) {
		const ssize_t got = pread(fd, buffer + done, count - done,
			static_cast<off_t>(offset + done));
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			break;
		done += static_cast<unsigned long>(got);
	}
	return done;
}

// The block that holds the byte at `offset`, read into the least recently used one when none
// does; null when the file gives nothing there.
const Block* BlockAt(BlockStream& blocked, unsigned long offset)
{
	blocked.uses++;
	Block* oldest = &blocked.blocks[0];
	for (Block& block : blocked.blocks) {
		if (block.length != 0 && block.start <= offset && offset - block.start < block.length) {
			block.lastUse = blocked.uses;
			return &block;
		}
		if (block.lastUse < oldest->lastUse)
			oldest = &block;
	}
	const unsigned long start = offset - offset % kBlockSize;
	oldest->start = start;
	oldest->length = ReadFully(blocked.fd, start, oldest->bytes.data(),
		std::min(kBlockSize, blocked.stream.size - start));
	oldest->lastUse = blocked.uses;
	return offset - start < oldest->length ? oldest : nullptr;
}

// FreeType's read callback: `count` bytes at `offset` into `buffer`, returning how many it got;
// a count of 0 asks only whether the offset can be sought to (0 when it can).
unsigned long ReadStream(FT_Stream stream, unsigned long offset, unsigned char* buffer,
	unsigned long count)
{
	auto& blocked = *static_cast<BlockStream*>(stream->descriptor.pointer);
	if (count == 0)
		return offset <= stream->size ? 0 : 1;
	if (count > kLargestBlockRead)
		return ReadFully(blocked.fd, offset, buffer, count);
	unsigned long done = 0;
	while (done < count && offset + done < stream->size) {
		const Block* block = BlockAt(blocked, offset + done);
		if (block == nullptr)
			break;
		const unsigned long from = offset + done - block->start;
		const unsigned long taken = std::min(count - done, block->length - from);
		std::memcpy(buffer + done, block->bytes.data() + from, taken);
		done += taken;
	}
	return done;
}

}  // namespace

FT_Stream OpenFontFileStream(const std::string& file)
{
	const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
	struct stat status;
	if (fd < 0 || fstat(fd, &status) != 0) {
		if (fd >= 0)
			close(fd);
		return nullptr;
	}
	auto* blocked = new BlockStream;
	blocked->fd = fd;
	blocked->stream.size = static_cast<unsigned long>(status.st_size);
	blocked->stream.descriptor.pointer = blocked;
	blocked->stream.read = ReadStream;
	return &blocked->stream;
}

void CloseFontFileStream(FT_Stream stream)
{
	auto* blocked = static_cast<BlockStream*>(stream->descriptor.pointer);
	close(blocked->fd);
	delete blocked;
}

}  // namespace kit
