// A private Xvfb for a whole test binary: started before the first test, with DISPLAY pointing
// at it, and stopped after the last. Install it after ScratchEnvironment, at namespace scope:
//   static XvfbEnvironment* const xvfb = XvfbEnvironment::Install();
// Without Xvfb on the machine the binary's tests fail with the reason, rather than pass unseen.
#pragma once

#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class XvfbEnvironment : public ::testing::Environment {
public:
	static XvfbEnvironment* Install(const kit::testing::XvfbServer::Options& options = {});

	void SetUp() override;
	void TearDown() override;

	// ":N" of the running server.
	static const std::string& DisplayName();
	// The server itself, for the rare test that stops it.
	static kit::testing::XvfbServer& Server();

private:
	explicit XvfbEnvironment(const kit::testing::XvfbServer::Options& options);

	kit::testing::XvfbServer::Options fOptions;
	std::unique_ptr<kit::testing::XvfbServer> fServer;
};
