// Scanwright: compose a display mode from its raw timings, see its refresh rates and X11 mode
// line, try it on the screen and keep your own modes. Start reading at TApplication.
#include "app/TApplication.h"
#include "catalogue/VideoMode.h"

#include <AppResources.h>

// The resources stand here because they must be part of the executable itself: an object of a
// static library that nothing refers to is not linked.
B_APP_RESOURCES({
	.signature = "application/x-vnd.brelt-scanwright",
	.file_type = "application/x-vnd.Be-elfexecutable",
	.version = {2, 2, 0, B_APPV_GOLDEN_MASTER, 0, "v2.2"},
	.launch_flags = B_SINGLE_LAUNCH,
});

int main(int, char**)
{
	timings = nullptr;
	TApplication* application = new TApplication("application/x-vnd.brelt-scanwright");
	application->Run();
	delete application;
	return 0;
}
