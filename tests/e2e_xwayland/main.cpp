// The end-to-end tests in a Wayland session: the real scanwright binary under Xwayland, in a
// headless sway session, choosing its screen driver itself as it does on a user's desktop. The
// test process builds the main window too (to know where its controls lie), headless.
#include <ScratchEnvironment.h>
#include <SwaySession.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
	setenv("SCANWRIGHT_DISPLAY", "headless", 1);
	ScratchEnvironment::Install();
	unsetenv("SCANWRIGHT_SCREEN");

	::testing::InitGoogleTest(&argc, argv);
	if (!SwaySession::Start())
		return 1;
	return RUN_ALL_TESTS();
}
