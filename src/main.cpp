// Scanwright: compose a display mode from its raw timings, see its refresh rates and X11 mode
// line, try it on the screen and keep your own modes. Start reading at TApplication.
#include "app/TApplication.h"
#include "catalogue/VideoMode.h"

int main(int, char**)
{
	timings = nullptr;
	TApplication* application = new TApplication("application/x-vnd.brelt-scanwright");
	application->Run();
	delete application;
	return 0;
}
