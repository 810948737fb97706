/*
 * Holds an absolute path as text and never looks at the disk. SetTo starts afresh and hands a leaf
 * to Append, which needs a path already set; the accessors give null until then.
 */
#include <Path.h>

#include <vector>

namespace {

// Folds "." and ".." and repeated slashes of an absolute path, without touching the disk.
std::string normalized(const std::string& path)
{
	std::vector<std::string> parts;
	size_t start = 0;
	while (start <= path.size()) {
		size_t end = path.find('/', start);
		if (end == std::string::npos)
			end = path.size();
		std::string part = path.substr(start, end - start);
		// A ".." at the root has nothing to remove and is dropped: "/a/./b//../c" gives "/a/c" and
		// "/.." gives "/".
		if (part == "..") {
			if (!parts.empty())
				parts.pop_back();
		} else if (!part.empty() && part != ".") {
			parts.push_back(part);
		}
		start = end + 1;
	}
	std::string result;
	for (const std::string& part : parts)
		result += "/" + part;
	return result.empty() ? "/" : result;
}

}  // namespace

BPath::BPath(const char* path, const char* leaf, bool normalize)
{
	SetTo(path, leaf, normalize);
}

status_t BPath::SetTo(const char* path, const char* leaf, bool normalize)
{
	Unset();
	if (path == nullptr || path[0] != '/') {
		fStatus = B_BAD_VALUE;
		return fStatus;
	}
	fPath = path;
	// Strips trailing slashes but spares the root, so "/tmp//" becomes "/tmp" and "/" stays.
	while (fPath.size() > 1 && fPath.back() == '/')
		fPath.pop_back();
	fStatus = B_OK;
	if (normalize)
		fPath = normalized(fPath);
	if (leaf != nullptr)
		return Append(leaf, normalize);
	return B_OK;
}

status_t BPath::Append(const char* leaf, bool normalize)
{
	if (fStatus != B_OK)
		return fStatus;
	if (leaf == nullptr || leaf[0] == '/')
		return B_BAD_VALUE;
	if (leaf[0] == '\0')
		return B_OK;
	// The root already ends in a slash; adding another would give "//tmp".
	if (fPath != "/")
		fPath += '/';
	fPath += leaf;
	if (normalize)
		fPath = normalized(fPath);
	return B_OK;
}

void BPath::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}

const char* BPath::Path() const
{
	return fStatus == B_OK ? fPath.c_str() : nullptr;
}

const char* BPath::Leaf() const
{
	if (fStatus != B_OK)
		return nullptr;
	size_t slash = fPath.rfind('/');
	// Points into fPath, so it lasts only until the path changes; for "/" it is an empty string.
	return fPath.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}
