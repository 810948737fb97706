// Start-up as the program runs it: the application finds the settings file, reads the stored
// corner and opens the main window there; closing the window stores its frame on the file.
#include <MainWindowFixture.h>

#include <AppDefs.h>
#include <Button.h>
#include <Node.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <limits>
#include <optional>
#include <thread>

#include <sys/stat.h>

extern ScratchEnvironment* const scratch;

namespace {

using namespace std::chrono_literals;

constexpr auto kWatchdog = 10s;

// The program's application, telling the test when its ready hook has opened the window.
class ObservedApplication : public TApplication {
public:
	explicit ObservedApplication(std::promise<TWindow*>& opened)
		: TApplication("application/x-vnd.brelt-scanwright"),
		  fOpened(opened)
	{
	}

	void ReadyToRun() override
	{
		TApplication::ReadyToRun();
		fOpened.set_value(main_window);
	}

private:
	std::promise<TWindow*>& fOpened;
};

// Runs the application on a thread of its own, as main runs it, until its window is closed.
class RunningProgram {
public:
	RunningProgram()
	{
		fThread = std::thread([this] {
			auto* application = new ObservedApplication(fOpened);
			application->Run();
			delete application;
			fEnded.set_value();
		});
		std::future<TWindow*> opened = fOpened.get_future();
		if (opened.wait_for(kWatchdog) != std::future_status::ready) {
			ADD_FAILURE() << "the main window did not open";
			return;
		}
		fWindow = opened.get();
		kit::testing::WaitIdle(fWindow);
	}

	~RunningProgram()
	{
		if (fThread.joinable())
			fThread.join();
	}

	TWindow* Window() const { return fWindow; }

	BRect Frame()
	{
		fWindow->Lock();
		const BRect frame = fWindow->Frame();
		fWindow->Unlock();
		return frame;
	}

	// What the window's close button sends; the program then quits.
	void Close()
	{
		fWindow->PostMessage(B_QUIT_REQUESTED);
		if (fEndedFuture.wait_for(kWatchdog) != std::future_status::ready) {
			ADD_FAILURE() << "the program did not quit when its window was closed";
			fThread.detach();
		}
	}

private:
	std::promise<TWindow*> fOpened;
	std::promise<void> fEnded;
	std::future<void> fEndedFuture = fEnded.get_future();
	std::thread fThread;
	TWindow* fWindow = nullptr;
};

std::string floats(std::initializer_list<float> values)
{
	std::string bytes(values.size() * sizeof(float), '\0');
	std::memcpy(bytes.data(), values.begin(), bytes.size());
	return bytes;
}

class Startup : public MainWindowFixture {
protected:
	void SetUp() override
	{
		MainWindowFixture::SetUp();
		// The application finds the path itself.
		settings = nullptr;
		ScratchEnvironment::SetVirtualScreen();
	}

	void TearDown() override
	{
		std::free(settings);
		MainWindowFixture::TearDown();
	}

	void CreateFile() { std::ofstream(fSettings, std::ios::binary); }

	bool FileExists() const
	{
		struct stat status;
		return stat(fSettings.c_str(), &status) == 0;
	}

	void StorePosition(const std::string& bytes)
	{
		BNode node(fSettings.c_str());
		ASSERT_EQ(node.WriteAttr("position", B_RAW_TYPE, 0, bytes.data(), bytes.size()),
			ssize_t(bytes.size()));
	}

	// The attribute's bytes, or none when the file or the attribute is missing.
	std::optional<std::string> Position() const
	{
		BNode node(fSettings.c_str());
		type_code type = 0;
		off_t size = 0;
		if (node.GetAttrInfo("position", &type, &size) != B_OK)
			return std::nullopt;
		EXPECT_EQ(type, type_code(B_RAW_TYPE));
		std::string bytes(size_t(size), '\0');
		EXPECT_EQ(node.ReadAttr("position", B_RAW_TYPE, 0, bytes.data(), bytes.size()),
			ssize_t(size));
		return bytes;
	}
};

TEST_F(Startup, FirstStartWithoutAFileStoresNothing)
{
	RunningProgram program;
	ASSERT_NE(program.Window(), nullptr);
	EXPECT_STREQ(settings, fSettings.c_str());
	EXPECT_EQ(program.Frame(), BRect(0, 0, 400, 225));
	program.Close();
	EXPECT_FALSE(FileExists());
}

TEST_F(Startup, OpensAtTheStoredCornerAndStoresTheFrameAtQuit)
{
	constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
	const struct {
		const char* what;
		std::optional<std::string> stored;  // none: the file has no attribute
		BRect opened;
		std::optional<std::string> atStart;
	} cases[] = {
		{"no attribute", std::nullopt, {0, 0, 400, 225}, floats({0, 0})},
		{"a corner shorter than 8 bytes", floats({300}), {0, 0, 400, 225}, floats({0, 0})},
		{"(300, 200)", floats({300, 200}), {300, 200, 700, 425}, floats({300, 200})},
		{"(900, 700), off the screen", floats({900, 700}), {20, 40, 420, 265}, floats({900, 700})},
		{"(-50, 100), partly off the left edge", floats({-50, 100}), {20, 40, 420, 265},
			floats({-50, 100})},
		{"a 16-byte frame of another size", floats({300, 200, 301, 202}), {300, 200, 700, 425},
			floats({300, 200, 301, 202})},
		{"a NaN corner", floats({kNaN, 100}), {0, 0, 400, 225}, floats({kNaN, 100})},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		unlink(fSettings.c_str());
		CreateFile();
		if (c.stored)
			StorePosition(*c.stored);

		RunningProgram program;
		ASSERT_NE(program.Window(), nullptr);
		EXPECT_EQ(Position(), c.atStart);
		EXPECT_EQ(program.Frame(), c.opened);
		program.Close();
		EXPECT_EQ(Position(),
			floats({c.opened.left, c.opened.top, c.opened.right, c.opened.bottom}));

		std::free(settings);
		settings = nullptr;
	}
}

// The attribute as a person sees it: four little-endian floats, 20, 40, 420 and 265.
TEST_F(Startup, TheStoredFrameAsGetfattrShowsIt)
{
	CreateFile();
	StorePosition(floats({900, 700}));
	RunningProgram program;
	program.Close();

	const std::string command = "getfattr --absolute-names -n user.position -e hex '" + fSettings
		+ "' 2>&1";
	FILE* pipe = popen(command.c_str(), "r");
	ASSERT_NE(pipe, nullptr);
	std::string output;
	char buffer[256];
	while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
		output += buffer;
	EXPECT_EQ(pclose(pipe), 0) << output;
	EXPECT_NE(output.find("user.position=0x0000a041000020420000d24300808443\n"), std::string::npos)
		<< output;
}

// Without a settings directory (one that cannot be made: a file stands in its way) the program
// says so once, opens at (0, 0), cannot save, and writes nothing anywhere when it quits.
TEST_F(Startup, WithoutASettingsDirectory)
{
	const std::string config = scratch->ConfigDirectory();
	const std::string blocker = scratch->Directory() + "/not-a-directory";
	std::ofstream(blocker).close();
	const std::string missing = blocker + "/.config";
	ASSERT_EQ(setenv("XDG_CONFIG_HOME", missing.c_str(), 1), 0);

	testing::internal::CaptureStderr();
	std::optional<RunningProgram> program;
	program.emplace();
	const std::string said = testing::internal::GetCapturedStderr();
	ASSERT_NE(program->Window(), nullptr);
	EXPECT_EQ(said.substr(0, said.find('\n') + 1), "Scanwright: No settings directory...\n");
	EXPECT_EQ(settings, nullptr);
	EXPECT_EQ(program->Frame(), BRect(0, 0, 400, 225));

	const int32 beeps = kit::testing::BeepCount();
	testing::internal::CaptureStderr();
	kit::testing::ClickView(program->Window()->save_button);
	kit::testing::WaitIdle(program->Window());
	EXPECT_NE(testing::internal::GetCapturedStderr().find("can't write settings file"),
		std::string::npos);
	EXPECT_EQ(kit::testing::BeepCount(), beeps + 1);
	program->Window()->Lock();
	EXPECT_STREQ(program->Window()->save_button->Label(), "Save");
	program->Window()->Unlock();

	program->Close();
	program.reset();
	ASSERT_EQ(setenv("XDG_CONFIG_HOME", config.c_str(), 1), 0);
	struct stat status;
	EXPECT_NE(stat(missing.c_str(), &status), 0);
	EXPECT_FALSE(FileExists());
	unlink(blocker.c_str());
}

}  // namespace
