// The end-to-end tests on a screen of two outputs: the real scanwright binary on an Xorg server
// with the dummy video driver whose second output is brought into use, under a window manager.
// A server of its own: once used, the dummy driver's second output stays connected with all
// its modes, which the other binaries' servers must not see. The test process builds the main
// window too (to know where its controls lie), headless, on the same screen driver.
#include <DummyXorg.h>
#include <ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <cstdlib>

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
