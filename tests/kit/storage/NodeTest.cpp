#include <Node.h>

#include <BoundedCall.h>
#include <ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

ScratchEnvironment* const scratch = ScratchEnvironment::Install();

// A new, empty file in the scratch directory.
std::string make_file(const char* name, const char* contents = "")
{
	std::string path = scratch->Directory() + "/" + name;
	FILE* file = fopen(path.c_str(), "w");
	EXPECT_NE(file, nullptr) << path;
	if (file != nullptr) {
		fputs(contents, file);
		fclose(file);
	}
	return path;
}

// The frame (10, 20, 410, 245) as the program stores it: four floats, machine order.
std::array<float, 4> frame()
{
	return {10.0f, 20.0f, 410.0f, 245.0f};
}

std::string command_output(const std::string& command)
{
	std::string output;
	FILE* pipe = popen(command.c_str(), "r");
	if (pipe == nullptr)
		return output;
	char buffer[256];
	while (fgets(buffer, sizeof buffer, pipe) != nullptr)
		output += buffer;
	pclose(pipe);
	return output;
}

}  // namespace

TEST(NodeAttributes, RoundTripReadsPartsAndKeepsTheType)
{
	const std::string path = make_file("round-trip");
	BNode node(path.c_str());
	ASSERT_EQ(node.InitCheck(), B_OK);
	const std::array<float, 4> written = frame();
	ASSERT_EQ(node.WriteAttr("position", B_RAW_TYPE, 0, written.data(), 16), 16);

	struct Read {
		off_t offset;
		size_t length;
		ssize_t expected;
	};
	const Read reads[] = {
		{0, 8, 8},  // the first two floats of four, as the program reads them
		{0, 64, 16},  // a longer buffer gets what there is
		{8, 8, 8},
		{12, 8, 4},
		{16, 8, 0},
		{100, 8, 0},
	};
	for (const Read& read : reads) {
		std::array<uint8, 64> buffer{};
		ssize_t got = node.ReadAttr("position", B_RAW_TYPE, read.offset, buffer.data(),
			read.length);
		ASSERT_EQ(got, read.expected) << "offset " << read.offset << " length " << read.length;
		EXPECT_EQ(memcmp(buffer.data(),
					  reinterpret_cast<const uint8*>(written.data()) + read.offset, got),
			0)
			<< "offset " << read.offset;
	}

	type_code type = 0;
	off_t size = 0;
	ASSERT_EQ(node.GetAttrInfo("position", &type, &size), B_OK);
	EXPECT_EQ(type, B_RAW_TYPE);
	EXPECT_EQ(size, 16);

	// A shorter write of another type replaces the whole attribute.
	const int32 number = 7;
	ASSERT_EQ(node.WriteAttr("position", B_INT32_TYPE, 0, &number, sizeof number), 4);
	ASSERT_EQ(node.GetAttrInfo("position", &type, &size), B_OK);
	EXPECT_EQ(type, B_INT32_TYPE);
	EXPECT_EQ(size, 4);

	// An empty attribute exists and reads as nothing.
	ASSERT_EQ(node.WriteAttr("empty", B_STRING_TYPE, 0, nullptr, 0), 0);
	ASSERT_EQ(node.GetAttrInfo("empty", &type, &size), B_OK);
	EXPECT_EQ(size, 0);
	EXPECT_EQ(type, B_STRING_TYPE);

	EXPECT_EQ(node.RemoveAttr("position"), B_OK);
	EXPECT_EQ(node.GetAttrInfo("position", &type, &size), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(getxattr(path.c_str(), "user.position.type_code", nullptr, 0), -1);
}

TEST(NodeAttributes, GetfattrShowsExactlyTheBytes)
{
	const std::string path = make_file("getfattr");
	BNode node(path.c_str());
	const std::array<float, 4> written = frame();
	ASSERT_EQ(node.WriteAttr("position", B_RAW_TYPE, 0, written.data(), 16), 16);

	// 10.0f, 20.0f, 410.0f and 245.0f, little-endian.
	const std::string shown = command_output("getfattr --absolute-names -e hex -n user.position '"
		+ path + "' 2>&1");
	EXPECT_NE(shown.find("\nuser.position=0x000020410000a0410000cd4300007543\n"), std::string::npos)
		<< shown;
	const std::string typeShown = command_output("getfattr --absolute-names -e text -n "
												 "user.position.type_code '"
		+ path + "' 2>&1");
	EXPECT_NE(typeShown.find("\nuser.position.type_code=\"RAWT\"\n"), std::string::npos)
		<< typeShown;

	// An attribute set by another tool has no type of ours beside it: it reads as raw bytes.
	ASSERT_EQ(system(("setfattr -n user.note -v 0x0102 '" + path + "'").c_str()), 0);
	type_code type = 0;
	off_t size = 0;
	ASSERT_EQ(node.GetAttrInfo("note", &type, &size), B_OK);
	EXPECT_EQ(type, B_RAW_TYPE);
	EXPECT_EQ(size, 2);
}

TEST(NodeAttributes, BadRequestsFailAndChangeNothing)
{
	const std::string path = make_file("bad-requests");
	BNode node(path.c_str());
	const std::array<float, 4> written = frame();
	ASSERT_EQ(node.WriteAttr("position", B_RAW_TYPE, 0, written.data(), 16), 16);
	std::array<uint8, 16> buffer{};

	EXPECT_EQ(node.ReadAttr("missing", B_RAW_TYPE, 0, buffer.data(), 8), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(node.RemoveAttr("missing"), B_ENTRY_NOT_FOUND);
	type_code type = 0;
	off_t size = 0;
	EXPECT_EQ(node.GetAttrInfo("missing", &type, &size), B_ENTRY_NOT_FOUND);

	EXPECT_EQ(node.WriteAttr("position", B_RAW_TYPE, 4, written.data(), 8), B_BAD_VALUE);
	EXPECT_EQ(node.ReadAttr("position", B_RAW_TYPE, -1, buffer.data(), 8), B_BAD_VALUE);
	for (const char* name : {static_cast<const char*>(nullptr), "", "position.type_code"}) {
		EXPECT_EQ(node.WriteAttr(name, B_RAW_TYPE, 0, written.data(), 8), B_BAD_VALUE);
		EXPECT_EQ(node.ReadAttr(name, B_RAW_TYPE, 0, buffer.data(), 8), B_BAD_VALUE);
	}
	const std::string longName(300, 'n');
	EXPECT_EQ(node.WriteAttr(longName.c_str(), B_RAW_TYPE, 0, written.data(), 8), B_BAD_VALUE);

	// More than the file system takes: the old value and its type survive.
	std::vector<uint8> huge(1 << 20, 0xab);
	EXPECT_LT(node.WriteAttr("position", B_INT32_TYPE, 0, huge.data(), huge.size()), 0);

	ASSERT_EQ(node.GetAttrInfo("position", &type, &size), B_OK);
	EXPECT_EQ(type, B_RAW_TYPE);
	EXPECT_EQ(size, 16);
	ASSERT_EQ(node.ReadAttr("position", B_RAW_TYPE, 0, buffer.data(), 16), 16);
	EXPECT_EQ(memcmp(buffer.data(), written.data(), 16), 0);
}

TEST(NodeAttributes, NodeWithoutAFileFailsEveryCall)
{
	BNode unset;
	BNode missing((scratch->Directory() + "/no-such-file").c_str());
	BNode noPath(nullptr);
	EXPECT_EQ(unset.InitCheck(), B_NO_INIT);
	EXPECT_EQ(missing.InitCheck(), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(noPath.InitCheck(), B_NO_INIT);

	for (BNode* node : {&unset, &missing, &noPath}) {
		float corner[2] = {1, 2};
		type_code type = 0;
		off_t size = 0;
		EXPECT_LT(node->Lock(), 0);
		EXPECT_LT(node->ReadAttr("position", B_RAW_TYPE, 0, corner, 8), 0);
		EXPECT_LT(node->WriteAttr("position", B_RAW_TYPE, 0, corner, 8), 0);
		EXPECT_LT(node->RemoveAttr("position"), 0);
		EXPECT_LT(node->GetAttrInfo("position", &type, &size), 0);
		EXPECT_LT(node->Unlock(), 0);
		EXPECT_EQ(corner[0], 1);
	}
}

// A FIFO in the file's place would block the open until someone writes to it; a device or a
// directory is no file with attributes of ours. Each is refused at once.
TEST(NodeAttributes, AnythingButARegularFileIsRefusedWithoutWaiting)
{
	const std::string fifo = scratch->Directory() + "/fifo";
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	for (const std::string& path : {fifo, std::string("/dev/null"), scratch->Directory()}) {
		BoundedCallResult result = call_in_child([&] {
			BNode node(path.c_str());
			return node.InitCheck() == B_BAD_TYPE && node.Lock() < 0 ? 0 : 1;
		});
		EXPECT_EQ(result.status, 0) << path << ": " << result.error;
	}
	unlink(fifo.c_str());
}

TEST(NodeAttributes, FileSystemWithoutUserAttributes)
{
	BNode node("/proc/version");
	ASSERT_EQ(node.InitCheck(), B_OK);
	float corner[2] = {0, 0};
	EXPECT_EQ(node.ReadAttr("position", B_RAW_TYPE, 0, corner, 8), B_NOT_SUPPORTED);
	EXPECT_EQ(node.WriteAttr("position", B_RAW_TYPE, 0, corner, 8), B_NOT_SUPPORTED);
}

TEST(NodeLock, ExclusiveAcrossNodesOnTheSameFile)
{
	const std::string path = make_file("locked");
	BNode first(path.c_str());
	BNode second(path.c_str());
	EXPECT_EQ(first.Unlock(), B_BAD_VALUE);
	ASSERT_EQ(first.Lock(), B_OK);
	EXPECT_EQ(first.Lock(), B_OK);
	EXPECT_EQ(second.Lock(), B_BUSY);
	ASSERT_EQ(first.Unlock(), B_OK);
	ASSERT_EQ(second.Lock(), B_OK);
	// Releasing the node releases its lock.
	second.Unset();
	EXPECT_EQ(first.Lock(), B_OK);
}

// The program keeps the window position as an attribute of its mode list file, so the file must
// be rewritten in place: a new file renamed over the old one has none of the old attributes.
TEST(NodeAttributes, InPlaceRewriteKeepsThemReplacingTheFileLosesThem)
{
	const std::array<float, 4> written = frame();
	std::array<float, 4> read{};

	const std::string inPlace = make_file("in-place", "old contents\n");
	ASSERT_EQ(BNode(inPlace.c_str()).WriteAttr("position", B_RAW_TYPE, 0, written.data(), 16), 16);
	make_file("in-place", "new contents\n");
	EXPECT_EQ(BNode(inPlace.c_str()).ReadAttr("position", B_RAW_TYPE, 0, read.data(), 16), 16);
	EXPECT_EQ(read, written);

	const std::string replaced = make_file("replaced", "old contents\n");
	ASSERT_EQ(BNode(replaced.c_str()).WriteAttr("position", B_RAW_TYPE, 0, written.data(), 16), 16);
	const std::string temporary = make_file("replaced.new", "new contents\n");
	ASSERT_EQ(rename(temporary.c_str(), replaced.c_str()), 0);
	EXPECT_EQ(BNode(replaced.c_str()).ReadAttr("position", B_RAW_TYPE, 0, read.data(), 16),
		B_ENTRY_NOT_FOUND);
}
