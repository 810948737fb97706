// The virtual screen's boot-time modes file, kept in the settings directory where a person may
// edit it: whatever the bytes, reading gives either a reason or boot modes for workspaces in
// ascending order below kMaxWorkspaces with modes validate_mode accepts, written and read back
// as themselves.
#include "FuzzCheck.h"

#include <ScreenDriver.h>
#include <headless/BootModes.h>
#include <headless/VirtualScreenState.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string_view text(reinterpret_cast<const char*>(data), size);
	std::string error;
	const std::optional<kit::BootModes> boot = kit::BootModes::FromText(text, &error);
	if (!boot) {
		FUZZ_CHECK(!error.empty());
		return 0;
	}

	for (int32 workspace = 0; workspace < kit::kMaxWorkspaces; workspace++)
		FUZZ_CHECK(kit::validate_mode(boot->ModeFor(workspace)) == B_OK);

	const std::string written = boot->ToText();
	std::string rereadError;
	const std::optional<kit::BootModes> reread = kit::BootModes::FromText(written, &rereadError);
	FUZZ_CHECK(reread.has_value());
	FUZZ_CHECK(*reread == *boot);
	FUZZ_CHECK(reread->ToText() == written);

	// A screen booted from these modes is one the state file takes back.
	const kit::VirtualScreenState booted = kit::VirtualScreenState::AfterBoot(kit::kMaxWorkspaces,
		*boot);
	FUZZ_CHECK(kit::VirtualScreenState::FromText(booted.ToText(), &rereadError).has_value());
	return 0;
}
