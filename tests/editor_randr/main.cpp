// The main window on a screen that really switches: built in the test process, headless, on an
// Xorg server with the dummy video driver whose modes the randr screen driver reads and sets,
// and which the tests change from outside with xrandr, as another program would.
#include <DummyXorg.h>
#include <ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
	setenv("SCANWRIGHT_DISPLAY", "headless", 1);
	ScratchEnvironment::Install();
	// The test process's driver finds its guard command on PATH.
	DummyXorg::UseRandRScreen();

	::testing::InitGoogleTest(&argc, argv);
	if (!DummyXorg::Start())
		return 1;
	return RUN_ALL_TESTS();
}
