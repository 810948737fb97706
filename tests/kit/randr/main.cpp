// The RandR driver's tests, on a real Xorg with the dummy video driver, one server for the whole
// binary. The binary is also the program that the trial tests kill:
//   test_kit_randr --trial-client "MODE LINE" [--keep]
// sets the mode through BScreen (with makeDefault for --keep), says "switched" on standard
// output and waits, handle open, to be killed.
#include "DummyXorg.h"

#include "ScratchEnvironment.h"

#include <Screen.h>
#include <x11/ModeLine.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

int run_trial_client(const char* modeLine, bool keep)
{
	display_timing timing;
	if (kit::parse_mode_line(modeLine, &timing) != B_OK) {
		fprintf(stderr, "trial client: bad mode line \"%s\"\n", modeLine);
		return 2;
	}
	BScreen screen(B_MAIN_SCREEN_ID);
	display_mode mode;
	screen.GetMode(&mode);
	mode.timing = timing;
	mode.virtual_width = timing.h_display;
	mode.virtual_height = timing.v_display;
	status_t status = screen.SetMode(&mode, keep);
	printf("%s\n", status == B_OK ? "switched" : "refused");
	fflush(stdout);
	for (;;)
		pause();
}

}  // namespace

int main(int argc, char** argv)
{
	if (argc >= 3 && strcmp(argv[1], "--trial-client") == 0)
		return run_trial_client(argv[2], argc >= 4 && strcmp(argv[3], "--keep") == 0);

	ScratchEnvironment::Install();
	// The test process's driver finds its guard command on PATH (the program finds its own
	// beside it).
	DummyXorg::UseRandRScreen();

	::testing::InitGoogleTest(&argc, argv);
	if (!DummyXorg::Start())
		return 1;
	return RUN_ALL_TESTS();
}
