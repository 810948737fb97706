// The RandR driver's tests, on a real Xorg with the dummy video driver, one server for the whole
// binary. The binary is also the program that the trial tests kill:
//   test_kit_randr --trial-client "MODE LINE" [--keep] [--window-at X Y]
// tries the mode in a trial (with makeDefault for --keep; with its main window at X, Y), says
// "switched" on standard output and waits, the trial running, to be killed.
#include "DummyXorg.h"

#include "ScratchEnvironment.h"

#include <Screen.h>
#include <Window.h>
#include <x11/ModeLine.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

int run_trial_client(int argc, char** argv)
{
	const char* modeLine = argv[2];
	bool keep = false;
	for (int i = 3; i < argc; i++) {
		if (strcmp(argv[i], "--keep") == 0) {
			keep = true;
		} else if (strcmp(argv[i], "--window-at") == 0 && i + 2 < argc) {
			float x = strtof(argv[i + 1], nullptr);
			float y = strtof(argv[i + 2], nullptr);
			// Never shown: the screen services go by where it is.
			new BWindow(BRect(x, y, x + 400, y + 225), "trial client", B_TITLED_WINDOW, 0);
			i += 2;
		}
	}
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
	BScreenTrial trial;
	status_t status = trial.SetMode(&mode, keep);
	printf("%s\n", status == B_OK ? "switched" : "refused");
	fflush(stdout);
	for (;;)
		pause();
}

}  // namespace

int main(int argc, char** argv)
{
	if (argc >= 3 && strcmp(argv[1], "--trial-client") == 0)
		return run_trial_client(argc, argv);

	ScratchEnvironment::Install();
	// The test process's driver finds its guard command on PATH (the program finds its own
	// beside it).
	DummyXorg::UseRandRScreen();

	::testing::InitGoogleTest(&argc, argv);
	if (!DummyXorg::Start())
		return 1;
	return RUN_ALL_TESTS();
}
