// A file-system node with attributes: Linux extended attributes in the "user." namespace.
//
// Attribute "name" is the extended attribute "user.name", whose value is exactly the attribute's
// bytes (so getfattr shows them); its type code is kept beside it in "user.name.type_code", as
// four bytes, most significant first ('RAWT' reads "RAWT"). Names that end in ".type_code" are
// therefore refused. An attribute written by another tool, without a type beside it, has type
// B_RAW_TYPE. An in-place rewrite of the file keeps its attributes; replacing the file (writing
// a new one and renaming it over the old) loses them.
#pragma once

#include <SupportDefs.h>

#include <sys/types.h>

class BNode {
public:
	BNode() = default;
	explicit BNode(const char* path);
	~BNode();

	BNode(const BNode&) = delete;
	BNode& operator=(const BNode&) = delete;

	status_t SetTo(const char* path);
	void Unset();
	// B_OK once open; B_ENTRY_NOT_FOUND for a missing file, B_BAD_TYPE for anything but a
	// regular file (a FIFO, a device, a directory), B_NO_INIT without a path.
	status_t InitCheck() const { return fStatus; }

	// Advisory lock on the file (flock, exclusive); B_BUSY if another holder has it.
	status_t Lock();
	status_t Unlock();

	// Byte count, or a negative status: B_ENTRY_NOT_FOUND for a missing attribute,
	// B_NOT_SUPPORTED where the file system has no user extended attributes, B_BAD_VALUE for
	// offsets other than 0 on write, for a negative offset and for a bad name. A read gives the
	// bytes from `offset` on, at most `length` of them (0 past the end); its `type` is not
	// checked. A write replaces the whole attribute and its type.
	ssize_t ReadAttr(const char* name, type_code type, off_t offset, void* buffer, size_t length);
	ssize_t WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
		size_t length);
	status_t RemoveAttr(const char* name);
	// Fills `type` and `size` of the attribute.
	status_t GetAttrInfo(const char* name, type_code* type, off_t* size);

private:
	int fFd = -1;
	status_t fStatus = B_NO_INIT;
	bool fLocked = false;
};
