// A directory of its own for each test, inside the binary's scratch environment, removed with
// everything in it when the test ends.
#pragma once

#include <ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

extern ScratchEnvironment* const scratch;

class TestDirectory {
public:
	TestDirectory()
	{
		std::string pattern = scratch->Directory() + "/test-XXXXXX";
		if (mkdtemp(pattern.data()) == nullptr)
			ADD_FAILURE() << "cannot create a directory from " << pattern;
		fPath = pattern;
	}
	~TestDirectory()
	{
		std::error_code ignored;
		std::filesystem::remove_all(fPath, ignored);
	}
	TestDirectory(const TestDirectory&) = delete;
	TestDirectory& operator=(const TestDirectory&) = delete;

	const std::string& Path() const { return fPath; }
	std::string File(const std::string& leaf) const { return fPath + "/" + leaf; }

private:
	std::string fPath;
};
