// Xorg on the dummy video driver, the server the peer benchmarks run on: RandR can set modes on
// it, it has the VidMode extension xvidtune needs, and DAMAGE and XTEST for our own client. It
// picks a free display itself (-displayfd) and keeps its configuration and log in a temporary
// directory.
#pragma once

#include "BenchProcess.h"

#include <memory>
#include <string>

class DummyXServer {
public:
	DummyXServer();
	~DummyXServer();

	// Starts the server; false, with the reason in Error(), when it does not come up.
	bool Start();
	const std::string& Error() const { return fError; }
	// ":N".
	const std::string& DisplayName() const { return fDisplayName; }
	const std::string& Directory() const { return fDirectory; }

private:
	std::unique_ptr<BenchProcess> fServer;
	std::string fDirectory;
	std::string fDisplayName;
	std::string fError;
};
