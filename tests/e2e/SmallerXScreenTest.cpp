// The virtual screen on an X display smaller than its mode: a stored corner that lies on the
// virtual screen but off the X screen still opens the window wholly on the X screen.
#include "ProgramTest.h"

#include <XvfbServer.h>

#include <Node.h>

class SmallerXScreenTest : public ProgramTest {
protected:
	void SetUp() override
	{
		server = std::make_unique<kit::testing::XvfbServer>(kit::testing::XvfbServer::Options{
			.width = 640, .height = 480});
		ASSERT_TRUE(server->Running()) << server->Error();
		displayName = server->DisplayName();
		ProgramTest::SetUp();
	}

	void TearDown() override
	{
		ProgramTest::TearDown();
		input.reset();
		client.reset();
		server.reset();
	}

	std::unique_ptr<kit::testing::XvfbServer> server;
};

TEST_F(SmallerXScreenTest, AStoredCornerOnTheVirtualScreenOpensOnTheXScreen)
{
	WriteModeList("");
	// On the virtual 800 x 600 screen, but off the 640 x 480 X screen by most of the window.
	const float corner[2] = {500, 400};
	BNode node(ModeListPath().c_str());
	ASSERT_EQ(node.WriteAttr("position", B_RAW_TYPE, 0, corner, sizeof corner),
		ssize_t(sizeof corner));
	ASSERT_TRUE(StartProgram());
	EXPECT_EQ(client->Frame(mainWindow), BRect(239, 254, 639, 479));
}
