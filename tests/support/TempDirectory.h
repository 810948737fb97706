// A private directory for one test, removed with everything in it when the test ends.
#pragma once

#include <string>

class TempDirectory {
public:
	TempDirectory();
	~TempDirectory();

	TempDirectory(const TempDirectory&) = delete;
	TempDirectory& operator=(const TempDirectory&) = delete;

	const std::string& Path() const { return fPath; }
	std::string File(const std::string& leaf) const { return fPath + "/" + leaf; }

private:
	std::string fPath;
};
