#include <Node.h>

#include <RegularFile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr char kNamespace[] = "user.";
constexpr char kTypeSuffix[] = ".type_code";

bool ends_with(const std::string& text, const char* suffix)
{
	const size_t length = strlen(suffix);
	return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// The extended attribute that holds the attribute's bytes, or empty for a name that cannot be
// one: empty, or one that would be mistaken for the type beside another attribute.
std::string value_name(const char* name)
{
	if (name == nullptr || name[0] == '\0' || ends_with(name, kTypeSuffix))
		return {};
	return std::string(kNamespace) + name;
}

status_t status_from_xattr_errno(int error)
{
	switch (error) {
		// The name is longer than extended attributes allow.
		case ERANGE:
			return B_BAD_VALUE;
		// The value is larger than the file system takes.
		case E2BIG:
			return B_DEVICE_FULL;
		default:
			return status_from_errno(error);
	}
}

// Reads a whole extended attribute; it may change size between asking and reading.
status_t read_xattr(int fd, const std::string& name, std::vector<uint8>* value)
{
	for (;;) {
		ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
		if (size < 0)
			return status_from_xattr_errno(errno);
		value->resize(static_cast<size_t>(size));
		ssize_t got = fgetxattr(fd, name.c_str(), value->data(), value->size());
		if (got >= 0) {
			value->resize(static_cast<size_t>(got));
			return B_OK;
		}
		if (errno != ERANGE)
			return status_from_xattr_errno(errno);
	}
}

void encode_type(type_code type, uint8 bytes[4])
{
	for (int i = 0; i < 4; i++)
		bytes[i] = static_cast<uint8>(type >> (24 - 8 * i));
}

// The type kept beside an attribute; B_RAW_TYPE when there is none or it is not four bytes.
type_code read_type(int fd, const std::string& valueName)
{
	uint8 bytes[4];
	std::string typeName = valueName + kTypeSuffix;
	if (fgetxattr(fd, typeName.c_str(), bytes, sizeof bytes) != sizeof bytes)
		return B_RAW_TYPE;
	return static_cast<type_code>(bytes[0]) << 24 | static_cast<type_code>(bytes[1]) << 16
		| static_cast<type_code>(bytes[2]) << 8 | bytes[3];
}

}  // namespace

BNode::BNode(const char* path)
{
	SetTo(path);
}

BNode::~BNode()
{
	Unset();
}

status_t BNode::SetTo(const char* path)
{
	Unset();
	if (path == nullptr)
		return fStatus;
	// Reading and writing extended attributes needs no write access to the file's contents. A
	// FIFO in the file's place would block the open until someone writes to it.
	return fStatus = kit::open_regular_file(path, O_RDONLY, &fFd);
}

void BNode::Unset()
{
	if (fFd >= 0) {
		if (fLocked)
			flock(fFd, LOCK_UN);
		close(fFd);
	}
	fFd = -1;
	fLocked = false;
	fStatus = B_NO_INIT;
}

status_t BNode::Lock()
{
	if (fStatus != B_OK)
		return fStatus;
	if (fLocked)
		return B_OK;
	while (flock(fFd, LOCK_EX | LOCK_NB) != 0) {
		if (errno == EWOULDBLOCK)
			return B_BUSY;
		if (errno != EINTR)
			return status_from_errno(errno);
	}
	fLocked = true;
	return B_OK;
}

status_t BNode::Unlock()
{
	if (fStatus != B_OK)
		return fStatus;
	if (!fLocked)
		return B_BAD_VALUE;
	if (flock(fFd, LOCK_UN) != 0)
		return status_from_errno(errno);
	fLocked = false;
	return B_OK;
}

ssize_t BNode::ReadAttr(const char* name, type_code, off_t offset, void* buffer, size_t length)
{
	if (fStatus != B_OK)
		return fStatus;
	std::string xattr = value_name(name);
	if (xattr.empty() || offset < 0 || (buffer == nullptr && length > 0))
		return B_BAD_VALUE;
	std::vector<uint8> value;
	if (status_t status = read_xattr(fFd, xattr, &value); status != B_OK)
		return status;
	if (static_cast<uint64>(offset) >= value.size())
		return 0;
	const size_t count = std::min(length, value.size() - static_cast<size_t>(offset));
	memcpy(buffer, value.data() + offset, count);
	return static_cast<ssize_t>(count);
}

ssize_t BNode::WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
	size_t length)
{
	if (fStatus != B_OK)
		return fStatus;
	std::string xattr = value_name(name);
	if (xattr.empty() || offset != 0 || (buffer == nullptr && length > 0))
		return B_BAD_VALUE;

	// The type goes first: if it cannot be written the attribute is left as it was, and if the
	// value then cannot be written the old type is put back.
	const std::string typeName = xattr + kTypeSuffix;
	std::vector<uint8> oldType;
	const bool hadType = read_xattr(fFd, typeName, &oldType) == B_OK;
	uint8 typeBytes[4];
	encode_type(type, typeBytes);
	if (fsetxattr(fFd, typeName.c_str(), typeBytes, sizeof typeBytes, 0) != 0)
		return status_from_xattr_errno(errno);
	if (fsetxattr(fFd, xattr.c_str(), length > 0 ? buffer : "", length, 0) != 0) {
		const status_t status = status_from_xattr_errno(errno);
		if (hadType)
			fsetxattr(fFd, typeName.c_str(), oldType.data(), oldType.size(), 0);
		else
			fremovexattr(fFd, typeName.c_str());
		return status;
	}
	return static_cast<ssize_t>(length);
}

status_t BNode::RemoveAttr(const char* name)
{
	if (fStatus != B_OK)
		return fStatus;
	std::string xattr = value_name(name);
	if (xattr.empty())
		return B_BAD_VALUE;
	if (fremovexattr(fFd, xattr.c_str()) != 0)
		return status_from_xattr_errno(errno);
	fremovexattr(fFd, (xattr + kTypeSuffix).c_str());
	return B_OK;
}

status_t BNode::GetAttrInfo(const char* name, type_code* type, off_t* size)
{
	if (fStatus != B_OK)
		return fStatus;
	std::string xattr = value_name(name);
	if (xattr.empty() || type == nullptr || size == nullptr)
		return B_BAD_VALUE;
	ssize_t bytes = fgetxattr(fFd, xattr.c_str(), nullptr, 0);
	if (bytes < 0)
		return status_from_xattr_errno(errno);
	*size = bytes;
	*type = read_type(fFd, xattr);
	return B_OK;
}
