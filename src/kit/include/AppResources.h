// The application's resources: its signature, file type, version and launch flags, embedded in
// the executable file in an ELF section of its own, where the kit and anything else that reads
// the file find them.
//
// A program declares them once, in a source file that is compiled into the executable itself
// (its main.cpp): a source of a static library is linked only when something refers to it, and
// nothing refers to the resources.
//
//   #include <AppResources.h>
//
//   B_APP_RESOURCES({
//       .signature = "application/x-vnd.example-tool",
//       .file_type = "application/x-vnd.Be-elfexecutable",
//       .version = {2, 2, 0, B_APPV_GOLDEN_MASTER, 0, "v2.2"},
//       .launch_flags = B_SINGLE_LAUNCH,
//   });
//
// Texts longer than their field do not compile. A program without resources is launched as
// B_MULTIPLE_LAUNCH, and so is one whose resources leave out .launch_flags. B_SINGLE_LAUNCH and
// B_EXCLUSIVE_LAUNCH both keep one running instance per user and signature (see BApplication).
#pragma once

#include <AppDefs.h>
#include <SupportDefs.h>

#include <type_traits>

// Varieties of a version.
enum : uint32 {
	B_APPV_DEVELOPMENT = 0,
	B_APPV_ALPHA = 1,
	B_APPV_BETA = 2,
	B_APPV_GAMMA = 3,
	B_APPV_GOLDEN_MASTER = 4,
	B_APPV_FINAL = 5,
};

constexpr size_t B_MIME_TYPE_LENGTH = 256;

struct version_info {
	uint32 major = 0;
	uint32 middle = 0;
	uint32 minor = 0;
	uint32 variety = B_APPV_DEVELOPMENT;
	uint32 internal = 0;
	char short_info[64] = {};
	char long_info[256] = {};
};

// The resources as they lie in the section, in the machine's byte order. The leading fields
// identify the layout, so that a reader never takes other bytes for resources.
struct app_resources {
	char magic[8] = {'A', 'P', 'P', 'R', 'S', 'R', 'C', '\0'};
	uint32 format = 1;
	uint32 size = sizeof(app_resources);
	char signature[B_MIME_TYPE_LENGTH] = {};
	char file_type[B_MIME_TYPE_LENGTH] = {};
	version_info version = {};
	uint32 launch_flags = B_MULTIPLE_LAUNCH;
};

static_assert(std::is_trivially_copyable_v<
				  app_resources> && std::is_standard_layout_v<app_resources>,
	"app_resources is read back byte for byte from the executable");

// Declares the program's resources; see the top of this file. Nothing in the program refers to
// them, so they are marked to be kept by a linker that drops unreferenced sections.
#define B_APP_RESOURCES(...)                                                                       \
	[[gnu::used, gnu::retain,                                                                      \
		gnu::section(".app_resources")]] static constinit const app_resources kit_app_resources    \
		__VA_ARGS__

namespace kit {

constexpr const char* kAppResourcesSection = ".app_resources";

// Reads the resources of the executable at `path`: B_NAME_NOT_FOUND when it has none, B_BAD_DATA
// when they are damaged or not in this layout, or the status of reading the file.
status_t read_app_resources(const char* path, app_resources* resources);
// The resources of the running program.
status_t read_own_app_resources(app_resources* resources);

}  // namespace kit
