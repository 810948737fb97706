// The virtual screen's running state file, as another process or a damaged disk may leave it:
// whatever the bytes, reading gives either a reason or a screen that every caller may trust
// (1 to kMaxWorkspaces workspaces, an active one among them, modes validate_mode accepts), and
// that screen is written and read back as itself.
#include "FuzzCheck.h"

#include <ScreenDriver.h>
#include <headless/VirtualScreenState.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string_view text(reinterpret_cast<const char*>(data), size);
	std::string error;
	const std::optional<kit::VirtualScreenState> state = kit::VirtualScreenState::FromText(text,
		&error);
	if (!state) {
		FUZZ_CHECK(!error.empty());
		return 0;
	}

	const int32 count = static_cast<int32>(state->modes.size());
	FUZZ_CHECK(count >= 1 && count <= kit::kMaxWorkspaces);
	FUZZ_CHECK(state->active >= 0 && state->active < count);
	for (const display_mode& mode : state->modes)
		FUZZ_CHECK(kit::validate_mode(mode) == B_OK);

	const std::string written = state->ToText();
	std::string rereadError;
	const std::optional<kit::VirtualScreenState> reread = kit::VirtualScreenState::FromText(written,
		&rereadError);
	FUZZ_CHECK(reread.has_value());
	FUZZ_CHECK(*reread == *state);
	FUZZ_CHECK(reread->ToText() == written);
	return 0;
}
