/*
 * Ties one Xvfb server to googletest's global set-up and tear-down, and gives static access to it
 * through the installed instance.
 */
#include "XvfbEnvironment.h"

#include <cstdlib>

namespace {

XvfbEnvironment* sInstalled = nullptr;

}  // namespace

XvfbEnvironment* XvfbEnvironment::Install(const kit::testing::XvfbServer::Options& options)
{
	// Googletest takes ownership and deletes it.
	sInstalled = new XvfbEnvironment(options);
	::testing::AddGlobalTestEnvironment(sInstalled);
	return sInstalled;
}

XvfbEnvironment::XvfbEnvironment(const kit::testing::XvfbServer::Options& options)
	: fOptions(options)
{
}

void XvfbEnvironment::SetUp()
{
	fServer = std::make_unique<kit::testing::XvfbServer>(fOptions);
	// On failure this returns before DISPLAY is changed.
	ASSERT_TRUE(fServer->Running()) << fServer->Error();
	setenv("DISPLAY", fServer->DisplayName().c_str(), 1);
}

void XvfbEnvironment::TearDown()
{
	fServer.reset();
	unsetenv("DISPLAY");
}

const std::string& XvfbEnvironment::DisplayName()
{
	// Valid only between SetUp and TearDown, while fServer exists.
	return sInstalled->fServer->DisplayName();
}

kit::testing::XvfbServer& XvfbEnvironment::Server()
{
	return *sInstalled->fServer;
}
