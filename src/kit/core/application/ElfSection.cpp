/*
 * Copies the bytes of one named section out of an ELF file with positioned reads, without mapping
 * or loading it. read_elf_section opens the file as a BoundedFile, judges the identification bytes
 * and picks the 32-bit or 64-bit form of read_section. That template walks from the file header to
 * the section table, from there to the table of names, and then to the wanted section. Offsets and
 * sizes found on the way pass BoundedFile's range check before bytes are read from them.
 */
#include "ElfSection.h"

#include <RegularFile.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

// An open file whose every read is checked against its size, so that no offset or size taken
// from the file can reach outside it.
class BoundedFile {
public:
	explicit BoundedFile(const char* path)
	{
		struct stat info {};
		fStatus = open_regular_file(path, O_RDONLY, &fFd);
		if (fStatus == B_BAD_TYPE)
			fStatus = B_BAD_VALUE;
		else if (fStatus == B_OK && fstat(fFd, &info) != 0)
			fStatus = status_from_errno(errno);
		else if (fStatus == B_OK)
			fSize = static_cast<uint64>(info.st_size);
	}

	~BoundedFile()
	{
		if (fFd >= 0)
			close(fFd);
	}

	BoundedFile(const BoundedFile&) = delete;
	BoundedFile& operator=(const BoundedFile&) = delete;

	status_t Status() const { return fStatus; }
	uint64 Size() const { return fSize; }

	bool Contains(uint64 offset, uint64 length) const
	{
		// Subtracting from the size avoids a sum that could wrap. In a 100-byte file, offset 90
		// with length 20 fails because 20 > 10, and so does a length near the top of uint64.
		return offset <= fSize && length <= fSize - offset;
	}

	// B_BAD_DATA when the range lies outside the file.
	status_t Read(uint64 offset, uint64 length, void* buffer) const
	{
		if (!Contains(offset, length))
			return B_BAD_DATA;
		auto* bytes = static_cast<uint8*>(buffer);
		while (length > 0) {
			ssize_t got = pread(fFd, bytes, length, static_cast<off_t>(offset));
			if (got < 0 && errno == EINTR)
				continue;
			if (got < 0)
				return status_from_errno(errno);
			// The range was inside the file when its size was taken, so an early end means the
			// file has shrunk since.
			if (got == 0)
				return B_BAD_DATA;
			bytes += got;
			offset += static_cast<uint64>(got);
			length -= static_cast<uint64>(got);
		}
		return B_OK;
	}

private:
	int fFd = -1;
	status_t fStatus = B_OK;
	uint64 fSize = 0;
};

template <typename Header, typename SectionHeader>
status_t read_section(const BoundedFile& file, const char* name, size_t limit,
	std::vector<uint8>* contents)
{
	Header header{};
	if (status_t status = file.Read(0, sizeof header, &header); status != B_OK)
		return status;
	if (header.e_shoff == 0)
		return B_NAME_NOT_FOUND;
	// The table is read below as an array of SectionHeader, so entries of another size would be
	// misread.
	if (header.e_shentsize != sizeof(SectionHeader))
		return B_BAD_DATA;

	// With many sections, the count and the index of the names' section live in section 0.
	SectionHeader first{};
	if (status_t status = file.Read(header.e_shoff, sizeof first, &first); status != B_OK)
		return status;
	const uint64 count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
	const uint64 namesIndex = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
	// This bounds the allocation below by the file's size and keeps the multiplication by the
	// entry size from overflowing. With 64-byte entries, a 6400-byte file can have at most 100
	// sections. A count of 0 fails too, as no index is below it.
	if (count > file.Size() / sizeof(SectionHeader) || namesIndex >= count)
		return B_BAD_DATA;

	std::vector<SectionHeader> sections(count);
	if (status_t status = file.Read(header.e_shoff, count * sizeof(SectionHeader), sections.data());
		status != B_OK)
		return status;

	const SectionHeader& namesSection = sections[namesIndex];
	if (namesSection.sh_type != SHT_STRTAB
		|| !file.Contains(namesSection.sh_offset, namesSection.sh_size))
		return B_BAD_DATA;
	// The string adds a terminator after its last byte, so strcmp below stops even when the
	// table's last name has none.
	std::string names(namesSection.sh_size, '\0');
	if (status_t status = file.Read(namesSection.sh_offset, namesSection.sh_size, names.data());
		status != B_OK)
		return status;

	for (const SectionHeader& section : sections) {
		if (section.sh_name >= names.size())
			return B_BAD_DATA;
		if (strcmp(names.c_str() + section.sh_name, name) != 0)
			continue;
		// A SHT_NOBITS section takes no space in the file, so there is nothing to read. The limit
		// is tested before the resize, so a size taken from the file cannot force a larger
		// allocation.
		if (section.sh_type == SHT_NOBITS || section.sh_size > limit)
			return B_BAD_DATA;
		contents->resize(section.sh_size);
		return file.Read(section.sh_offset, section.sh_size, contents->data());
	}
	return B_NAME_NOT_FOUND;
}

}  // namespace

status_t read_elf_section(const char* path, const char* name, size_t limit,
	std::vector<uint8>* contents)
{
	if (path == nullptr || name == nullptr || contents == nullptr)
		return B_BAD_VALUE;
	BoundedFile file(path);
	if (file.Status() != B_OK)
		return file.Status();

	unsigned char ident[EI_NIDENT];
	if (file.Read(0, sizeof ident, ident) != B_OK || memcmp(ident, ELFMAG, SELFMAG) != 0)
		return B_BAD_DATA;
	constexpr unsigned char kHostOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB
																				   : ELFDATA2MSB;
	if (ident[EI_DATA] != ELFDATA2LSB && ident[EI_DATA] != ELFDATA2MSB)
		return B_BAD_DATA;
	// The headers are copied into structs without swapping bytes, so only the host's order can be
	// understood.
	if (ident[EI_DATA] != kHostOrder)
		return B_NOT_SUPPORTED;

	switch (ident[EI_CLASS]) {
		case ELFCLASS64:
			return read_section<Elf64_Ehdr, Elf64_Shdr>(file, name, limit, contents);
		case ELFCLASS32:
			return read_section<Elf32_Ehdr, Elf32_Shdr>(file, name, limit, contents);
		default:
			return B_BAD_DATA;
	}
}

}  // namespace kit
