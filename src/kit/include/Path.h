// An absolute file-system path.
#pragma once

#include <SupportDefs.h>

#include <string>

class BPath {
public:
	BPath() = default;
	explicit BPath(const char* path, const char* leaf = nullptr, bool normalize = false);

	// B_OK with a path set, B_NO_INIT before, B_BAD_VALUE for a relative or empty path.
	status_t InitCheck() const { return fStatus; }
	status_t SetTo(const char* path, const char* leaf = nullptr, bool normalize = false);
	// Appends a relative leaf ("a/b" is allowed; an absolute leaf is B_BAD_VALUE).
	status_t Append(const char* leaf, bool normalize = false);
	void Unset();

	// The path text, or null while the path is not initialised.
	const char* Path() const;
	const char* Leaf() const;

private:
	std::string fPath;
	status_t fStatus = B_NO_INIT;
};
