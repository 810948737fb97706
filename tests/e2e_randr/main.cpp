// The end-to-end tests on a screen that really switches: the real scanwright binary on an Xorg
// server with the dummy video driver, under a window manager, its modes set through RandR. The
// test process builds the main window too (to know where its controls lie), headless, on the
// same screen driver as the program, through which it also reads and restores the screen.
#include <DummyXorg.h>
#include <ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
	setenv("SCANWRIGHT_DISPLAY", "headless", 1);
	ScratchEnvironment::Install();
	// The test process's driver finds its guard command on PATH (the program finds its own
	// beside it).
	DummyXorg::UseRandRScreen();

	::testing::InitGoogleTest(&argc, argv);
	if (!DummyXorg::Start())
		return 1;
	return RUN_ALL_TESTS();
}
