#include "RecordingLooper.h"

#include <AppDefs.h>
#include <AppResources.h>
#include <Application.h>
#include <OS.h>
#include <RuntimeDirectory.h>
#include <WindowList.h>

#include <ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

ScratchEnvironment* const scratch = ScratchEnvironment::Install();
// An application needs a display; these show no window, so the headless one is enough.
const bool headless = setenv("SCANWRIGHT_DISPLAY", "headless", 1) == 0;

constexpr const char* kSignature = "application/x-vnd.test-appkit";

// Stands in for a window: registered with the application while it exists.
class WindowLooper : public RecordingLooper {
public:
	explicit WindowLooper(LooperRecord& record)
		: RecordingLooper(record)
	{
		kit::AddWindowLooper(this);
	}
	~WindowLooper() override { kit::RemoveWindowLooper(this); }
};

class TestApplication : public BApplication {
public:
	TestApplication()
		: BApplication(kSignature)
	{
	}

	void ReadyToRun() override
	{
		readyThread = find_thread(nullptr);
		log.push_back(B_READY_TO_RUN);
	}

	void MessageReceived(BMessage* message) override
	{
		log.push_back(message->what);
		if (onMessage)
			onMessage(message);
	}

	// Turns down the first request, accepts the second.
	bool QuitRequested() override { return ++quitRequests > 1; }

	std::function<void(BMessage*)> onMessage;
	std::vector<uint32> log;
	thread_id readyThread = -1;
	int quitRequests = 0;
};

// Runs the application on the calling thread with a watchdog: if Run has not returned in time,
// the test fails and the application is told to quit from outside; should even that not end
// Run, the process stops rather than hang the suite.
thread_id run_with_watchdog(BApplication& app)
{
	Latch done;
	std::thread watchdog([&] {
		if (done.WaitFor(1))
			return;
		ADD_FAILURE() << "BApplication::Run did not return";
		app.Quit();
		if (!done.WaitFor(1, std::chrono::seconds(5))) {
			fprintf(stderr, "BApplication::Run hangs\n");
			abort();
		}
	});
	thread_id result = app.Run();
	done.CountUp();
	watchdog.join();
	return result;
}

}  // namespace

TEST(ApplicationRun, ReadyToRunOnceThenMessagesUntilQuitIsAccepted)
{
	LooperRecord shownRecord;
	LooperRecord hiddenRecord;
	{
		TestApplication app;
		EXPECT_EQ(be_app, &app);
		EXPECT_STREQ(app.Signature(), kSignature);

		auto* shown = new WindowLooper(shownRecord);
		shown->onMessage = [](BMessage* message) {
			if (message->what == B_ACTIVATE_WINDOW) {
				be_app->PostMessage(B_QUIT_REQUESTED);
				be_app->PostMessage(B_QUIT_REQUESTED);
			}
		};
		shown->Run();
		// A window that was never shown has no thread; it is quit all the same.
		new WindowLooper(hiddenRecord);

		app.PostMessage('pre');
		app.PostMessage(B_READY_TO_RUN);
		app.onMessage = [&app](BMessage* message) {
			if (message->what == 'pre')
				app.PostMessage(B_ACTIVATE_APPLICATION);
		};

		EXPECT_EQ(run_with_watchdog(app), find_thread(nullptr));
		EXPECT_EQ(app.readyThread, find_thread(nullptr));
		EXPECT_EQ(app.log, std::vector<uint32>({B_READY_TO_RUN, 'pre'}));
		EXPECT_EQ(app.quitRequests, 2);
		EXPECT_EQ(shownRecord.Codes(), std::vector<uint32>({B_ACTIVATE_WINDOW}));

		// No window outlives Run.
		EXPECT_EQ(shownRecord.destroyed.Count(), 1);
		EXPECT_EQ(hiddenRecord.destroyed.Count(), 1);
	}
	EXPECT_EQ(be_app, nullptr);
}

TEST(ApplicationRun, QuitFromAnotherThreadEndsRun)
{
	TestApplication app;
	std::thread quitter;
	app.onMessage = [&](BMessage*) {
		quitter = std::thread([&app] {
			ASSERT_TRUE(app.Lock());
			app.Quit();
			EXPECT_FALSE(app.IsLocked());
		});
	};
	app.PostMessage('go');
	run_with_watchdog(app);
	quitter.join();
	EXPECT_EQ(app.quitRequests, 0);
}

TEST(ApplicationLifetime, DestructorQuitsWindowsLeftBehind)
{
	LooperRecord record;
	{
		TestApplication app;
		auto* window = new WindowLooper(record);
		window->Run();
		window->PostMessage('ping');
		ASSERT_TRUE(record.received.WaitFor(1));
	}
	EXPECT_EQ(record.destroyed.Count(), 1);
	EXPECT_EQ(be_app, nullptr);
}

TEST(ApplicationLifetime, WithoutResourcesEveryLaunchRunsOnItsOwn)
{
	app_resources resources;
	EXPECT_EQ(kit::read_own_app_resources(&resources), B_NAME_NOT_FOUND);
	{
		TestApplication first;
		TestApplication second;
		EXPECT_EQ(be_app, &second);
	}
	EXPECT_TRUE(std::filesystem::is_empty(kit::runtime_directory()));
}
