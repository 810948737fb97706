/*
 * Reads the resource record embedded in an ELF executable and checks it before handing it out. On
 * any failure the caller's record stays as it was.
 */
#include "AppResources.h"

#include "ElfSection.h"

#include <cstring>
#include <vector>

namespace kit {

namespace {

template <size_t N>
bool terminated(const char (&text)[N])
{
	return memchr(text, '\0', N) != nullptr;
}

}  // namespace

status_t read_app_resources(const char* path, app_resources* resources)
{
	if (resources == nullptr)
		return B_BAD_VALUE;
	std::vector<uint8> bytes;
	if (status_t status = read_elf_section(path, kAppResourcesSection, sizeof(app_resources),
			&bytes);
		status != B_OK)
		return status;
	// A default-constructed record supplies the magic, format and size to compare with.
	const app_resources expected;
	app_resources found;
	if (bytes.size() != sizeof found)
		return B_BAD_DATA;
	memcpy(&found, bytes.data(), sizeof found);
	// The texts must end within their arrays, or reading them as C strings would run past the end.
	if (memcmp(found.magic, expected.magic, sizeof found.magic) != 0
		|| found.format != expected.format || found.size != expected.size
		|| !terminated(found.signature) || !terminated(found.file_type)
		|| !terminated(found.version.short_info) || !terminated(found.version.long_info))
		return B_BAD_DATA;
	*resources = found;
	return B_OK;
}

status_t read_own_app_resources(app_resources* resources)
{
	// On Linux this path leads to the running executable, whatever the working directory.
	return read_app_resources("/proc/self/exe", resources);
}

}  // namespace kit
