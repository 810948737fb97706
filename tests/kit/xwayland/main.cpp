// The screen services under Xwayland, on a real Wayland session (sway, headless), one session
// for the whole binary. The screen driver is chosen as in a user's session: automatically.
#include "ScratchEnvironment.h"
#include "SwaySession.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
	ScratchEnvironment::Install();
	unsetenv("SCANWRIGHT_SCREEN");

	::testing::InitGoogleTest(&argc, argv);
	if (!SwaySession::Start())
		return 1;
	return RUN_ALL_TESTS();
}
