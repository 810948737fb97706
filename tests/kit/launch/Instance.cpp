#include "Instance.h"

#include <AppDefs.h>
#include <Application.h>
#include <Looper.h>
#include <WindowList.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void say(const char* line)
{
	printf("%s\n", line);
	fflush(stdout);
}

// Stands in for the application's window.
class InstanceWindow : public BLooper {
public:
	explicit InstanceWindow(bool quitOnActivate)
		: BLooper("instance window"),
		  fQuitOnActivate(quitOnActivate)
	{
		kit::AddWindowLooper(this);
	}

	~InstanceWindow() override { kit::RemoveWindowLooper(this); }

	void MessageReceived(BMessage* message) override
	{
		if (message->what != B_ACTIVATE_WINDOW)
			return;
		say("activated");
		if (fQuitOnActivate)
			be_app->PostMessage(B_QUIT_REQUESTED);
	}

private:
	const bool fQuitOnActivate;
};

class InstanceApplication : public BApplication {
public:
	InstanceApplication(const char* signature, bool quitOnActivate)
		: BApplication(signature),
		  fQuitOnActivate(quitOnActivate)
	{
	}

	void ReadyToRun() override
	{
		(new InstanceWindow(fQuitOnActivate))->Run();
		say("ready");
	}

private:
	const bool fQuitOnActivate;
};

}  // namespace

int run_instance(int argc, char** argv)
{
	if (argc != 2) {
		fprintf(stderr, "usage: test_kit_launch %s SIGNATURE quit-on-activate|stay\n",
			kInstanceFlag);
		return 2;
	}
	// Its window is never shown: unless a test asks for another display, it runs headless.
	setenv("SCANWRIGHT_DISPLAY", "headless", 0);
	auto* app = new InstanceApplication(argv[0], strcmp(argv[1], "quit-on-activate") == 0);
	// A second launch never gets here: the constructor hands over and ends the process.
	app->Run();
	delete app;
	return 0;
}
