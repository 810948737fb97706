// Reading and rewriting the file itself: in place, with its attribute, and never losing bytes
// when the rewrite fails (full disk, file size limit, read-only file).
#include "catalogue/ModeListFile.h"

#include "TestDirectory.h"

#include <DiskFaults.h>

#include <Node.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace catalogue;

namespace {

const std::string kOld = "1024x768x75Hz\t78.720\t1024 176 16 1312\t\t768 28 1 800\n";
const std::string kLonger = kOld + "640x480x75Hz\t31.500\t640 120 16 840\t480 16 1 500\n";

void write_file(const std::string& path, const std::string& content)
{
	std::ofstream(path, std::ios::binary) << content;
}

std::optional<std::string> read_file(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return std::nullopt;
	return std::string(std::istreambuf_iterator<char>(in), {});
}

// The window frame (300, 200, 700, 425) as the program stores it at quit.
const float kFrame[4] = {300, 200, 700, 425};

// The "position" attribute as the program reads it, or a note of why there is none.
std::string position_of(const std::string& path)
{
	BNode node(path.c_str());
	float frame[4] = {};
	type_code type = 0;
	off_t size = 0;
	if (node.GetAttrInfo("position", &type, &size) != B_OK || type != B_RAW_TYPE)
		return "(no raw attribute \"position\")";
	const ssize_t read = node.ReadAttr("position", B_RAW_TYPE, 0, frame, sizeof(frame));
	return std::string(reinterpret_cast<const char*>(frame), read < 0 ? 0 : size_t(read));
}

const std::string kFrameBytes(reinterpret_cast<const char*>(kFrame), sizeof(kFrame));

void write_settings(const std::string& path, const std::string& content)
{
	write_file(path, content);
	BNode node(path.c_str());
	ASSERT_EQ(node.WriteAttr("position", B_RAW_TYPE, 0, kFrame, sizeof(kFrame)),
		ssize_t(sizeof(kFrame)));
}

ino_t inode_of(const std::string& path)
{
	struct stat info {};
	stat(path.c_str(), &info);
	return info.st_ino;
}

// A mount made by a test, undone when the test ends.
class TestMount {
public:
	TestMount(const std::string& target)
		: fTarget(target)
	{
	}
	~TestMount() { umount2(fTarget.c_str(), MNT_DETACH); }

private:
	std::string fTarget;
};

}  // namespace

TEST(ModeListFileRead, TellsMissingFromUnreadable)
{
	TestDirectory dir;
	EXPECT_EQ(read_mode_list_file(dir.File("none").c_str()).status, ReadStatus::kMissing);
	EXPECT_EQ(read_mode_list_file(nullptr).status, ReadStatus::kMissing);
	EXPECT_EQ(read_mode_list_file(dir.Path().c_str()).status, ReadStatus::kUnreadable);

	const std::string huge = dir.File("huge");
	write_file(huge, "");
	ASSERT_EQ(truncate(huge.c_str(), off_t(kMaxFileSize) + 1), 0);
	EXPECT_EQ(read_mode_list_file(huge.c_str()).status, ReadStatus::kUnreadable);

	const std::string settings = dir.File("Scanwright_settings");
	write_file(settings, kOld);
	const FileText file = read_mode_list_file(settings.c_str());
	EXPECT_EQ(file.status, ReadStatus::kRead);
	EXPECT_EQ(file.text, kOld);
}

TEST(ModeListFileRewrite, ReplacesTheContentInPlaceAndKeepsThePosition)
{
	TestDirectory dir;
	const std::string settings = dir.File("Scanwright_settings");
	write_settings(settings, kLonger);
	const ino_t inode = inode_of(settings);

	for (const std::string& content : {kOld, kLonger, std::string(), kOld}) {
		ASSERT_TRUE(rewrite_mode_list_file(settings.c_str(), content).ok());
		EXPECT_EQ(read_file(settings), content);
		EXPECT_EQ(position_of(settings), kFrameBytes);
		EXPECT_EQ(inode_of(settings), inode);
	}
}

TEST(ModeListFileRewrite, CreatesAMissingFile)
{
	TestDirectory dir;
	const std::string settings = dir.File("Scanwright_settings");
	EXPECT_EQ(rewrite_mode_list_file(nullptr, kOld).error, ENOENT);

	ASSERT_TRUE(rewrite_mode_list_file(settings.c_str(), kOld).ok());
	EXPECT_EQ(read_file(settings), kOld);
	struct stat info {};
	stat(settings.c_str(), &info);
	EXPECT_TRUE(S_ISREG(info.st_mode));
	EXPECT_EQ(read_file(journal_path(settings.c_str())), std::nullopt);
}

TEST(ModeListFileRewrite, FileSizeLimitLosesNothing)
{
	TestDirectory dir;
	const std::string settings = dir.File("Scanwright_settings");
	write_settings(settings, kOld);

	// The journal of the old content fits under the limit, the new content does not.
	const std::string longer = kLonger + std::string(2000, ' ') + "\n";
	RewriteResult result;
	RewriteResult fresh;
	const std::string created = dir.File("new");
	{
		const FileSizeLimit limit(kOld.size() + 1000);
		ASSERT_TRUE(limit.IsSet());
		result = rewrite_mode_list_file(settings.c_str(), longer);
		fresh = rewrite_mode_list_file(created.c_str(), longer);
	}

	EXPECT_EQ(result.error, EFBIG);
	EXPECT_TRUE(result.restored);
	EXPECT_EQ(read_file(settings), kOld);
	EXPECT_EQ(position_of(settings), kFrameBytes);
	EXPECT_EQ(rewrite_failure_report(settings.c_str(), result),
		"Scanwright : can't write settings file! (File too large)\n");
	EXPECT_EQ(read_file(journal_path(settings.c_str())), std::nullopt);

	// A file the failed Save would have created is not left behind half written.
	EXPECT_EQ(fresh.error, EFBIG);
	EXPECT_EQ(read_file(created), std::nullopt);
}

TEST(ModeListFileRewrite, FullDiskLosesNothing)
{
	TestDirectory dir;
	const std::string mount_point = dir.File("disk");
	mkdir(mount_point.c_str(), 0755);
	if (mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0)
		GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
	TestMount disk(mount_point);

	const std::string settings = mount_point + "/Scanwright_settings";
	write_settings(settings, kOld);
	{
		// Fill every free block.
		const int fd = open((mount_point + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
		const std::string block(4096, 'f');
		while (write(fd, block.data(), block.size()) > 0) {
		}
		while (write(fd, "f", 1) > 0) {
		}
		close(fd);
	}
	// The old content sits in one page; the longer one needs a second.
	const std::string longer = kOld + std::string(5000, ' ') + "\n";

	const RewriteResult result = rewrite_mode_list_file(settings.c_str(), longer);
	EXPECT_EQ(result.error, ENOSPC);
	EXPECT_TRUE(result.restored);
	EXPECT_EQ(read_file(settings), kOld);
	EXPECT_EQ(position_of(settings), kFrameBytes);

	EXPECT_EQ(read_file(journal_path(settings.c_str())), std::nullopt);

	// The journal needs room of its own: with the disk full not even a shorter content is
	// written in place, and with room again the rewrite goes through.
	const RewriteResult shorter = rewrite_mode_list_file(settings.c_str(), kOld.substr(0, 10));
	EXPECT_EQ(shorter.error, ENOSPC);
	EXPECT_EQ(rewrite_failure_report(settings.c_str(), shorter),
		"Scanwright : can't write settings file! (can't keep its previous content in " + settings
			+ "~: No space left on device)\n");
	EXPECT_EQ(read_file(settings), kOld);
	unlink((mount_point + "/filler").c_str());
	ASSERT_TRUE(rewrite_mode_list_file(settings.c_str(), kLonger).ok());
	EXPECT_EQ(read_file(settings), kLonger);
	EXPECT_EQ(position_of(settings), kFrameBytes);
}

TEST(ModeListFileRewrite, ReadOnlyFileLosesNothing)
{
	TestDirectory dir;
	const std::string settings = dir.File("Scanwright_settings");
	write_settings(settings, kOld);

	// As root, permission bits do not stop a write: a read-only bind mount and the immutable
	// flag do.
	const ReadOnlyView view(dir.Path(), dir.File("view"));
	if (view.Available()) {
		const std::string through_view = view.File("Scanwright_settings");
		const RewriteResult result = rewrite_mode_list_file(through_view.c_str(), kLonger);
		EXPECT_EQ(result.error, EROFS);
		EXPECT_EQ(read_file(settings), kOld);
		EXPECT_EQ(position_of(settings), kFrameBytes);
	}

	bool immutable = false;
	{
		const int fd = open(settings.c_str(), O_RDONLY);
		int flags = 0;
		if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
			flags |= FS_IMMUTABLE_FL;
			immutable = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
		}
		close(fd);
	}
	if (immutable) {
		const RewriteResult result = rewrite_mode_list_file(settings.c_str(), kLonger);
		const int fd = open(settings.c_str(), O_RDONLY);
		int flags = 0;
		ioctl(fd, FS_IOC_GETFLAGS, &flags);
		flags &= ~FS_IMMUTABLE_FL;
		ioctl(fd, FS_IOC_SETFLAGS, &flags);
		close(fd);
		EXPECT_EQ(result.error, EPERM);
		EXPECT_EQ(read_file(settings), kOld);
	}

	if (!view.Available() && !immutable)
		GTEST_SKIP() << "neither a read-only bind mount nor the immutable flag is available here";
}

// The rewrite never dies of a file-size limit: with SIGXFSZ at its default action, which ends
// the process, the write beyond the limit fails instead and the file keeps its content. Run in
// a child, which the signal would end.
TEST(ModeListFileRewrite, AFileSizeLimitDoesNotEndTheProgram)
{
	TestDirectory dir;
	const std::string settings = dir.File("Scanwright_settings");
	write_settings(settings, kOld);
	const std::string longer = kLonger + std::string(2000, ' ') + "\n";

	const pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		signal(SIGXFSZ, SIG_DFL);
		rlimit limited{};
		getrlimit(RLIMIT_FSIZE, &limited);
		limited.rlim_cur = kOld.size() + 1000;
		setrlimit(RLIMIT_FSIZE, &limited);
		const RewriteResult result = rewrite_mode_list_file(settings.c_str(), longer);
		_exit(result.error == EFBIG && result.restored ? 0 : 1);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
		<< (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exit status") << " "
		<< (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
	EXPECT_EQ(read_file(settings), kOld);
	EXPECT_EQ(position_of(settings), kFrameBytes);
}

// A journal left by a rewrite that was cut short is put back over the file, in place, and then
// removed; a file of the same name that is not such a journal (an editor's backup) is left
// alone.
TEST(ModeListFileJournal, ALeftJournalIsPutBackInPlace)
{
	TestDirectory dir;
	const std::string settings = dir.File("Scanwright_settings");
	const std::string journal = journal_path(settings.c_str());
	EXPECT_EQ(journal, settings + "~");
	EXPECT_EQ(recover_mode_list_file(settings.c_str()), "");

	// What a kill between the write and the truncation left: the old length, a line twice.
	write_settings(settings, kLonger + kLonger.substr(kOld.size()));
	const ino_t inode = inode_of(settings);
	write_file(journal,
		kLonger + "\nScanwright journal; bytes before this line: " + std::to_string(kLonger.size())
			+ "\n");
	EXPECT_EQ(recover_mode_list_file(settings.c_str()),
		"Scanwright : settings file was not completely rewritten; its previous content is put "
		"back from "
			+ journal + "\n");
	EXPECT_EQ(read_file(settings), kLonger);
	EXPECT_EQ(position_of(settings), kFrameBytes);
	EXPECT_EQ(inode_of(settings), inode);
	EXPECT_EQ(read_file(journal), std::nullopt);

	for (const std::string& foreign :
		{kOld, kOld + "\nScanwright journal; bytes before this line: 3\n",
			kOld + "\nScanwright journal; bytes before this line: "}) {
		write_file(journal, foreign);
		EXPECT_EQ(recover_mode_list_file(settings.c_str()), "");
		EXPECT_EQ(read_file(settings), kLonger);
		EXPECT_EQ(read_file(journal), foreign);
	}
}

// Killed at any instant of a rewrite, the file holds, once a journal left behind is put back,
// either its previous content or the new one, whole.
TEST(ModeListFileJournal, AKillAtAnyInstantLosesNothing)
{
	TestDirectory dir;
	const std::string settings = dir.File("Scanwright_settings");
	std::string first;
	std::string second;
	for (int i = 0; i < 20000; i++) {
		first += "1024x768x75Hz\t78.720\t1024 176 16 1312\t\t768 28 1 " + std::to_string(i) + "\n";
		second += "640x480x60Hz\t25.175\t640 48 16 800\t\t480 33 10 " + std::to_string(i) + "\n";
	}
	second += second.substr(0, second.size() / 3);
	write_settings(settings, first);

	for (int round = 0; round < 40; round++) {
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			for (int i = 0;; i++)
				rewrite_mode_list_file(settings.c_str(), i % 2 == 0 ? second : first);
		}
		usleep(useconds_t(500 + round * 1000));
		kill(child, SIGKILL);
		waitpid(child, nullptr, 0);

		recover_mode_list_file(settings.c_str());
		const std::optional<std::string> now = read_file(settings);
		ASSERT_TRUE(now == first || now == second)
			<< "round " << round << ": " << (now ? now->size() : 0) << " bytes";
		EXPECT_EQ(position_of(settings), kFrameBytes);
	}
}

// Anything but a regular file in the file's place (a FIFO here, which would block a plain
// open) is an unreadable file, for the reading and for the rewrite alike.
TEST(ModeListFileRead, AFifoIsUnreadableAndNeverWaitedFor)
{
	TestDirectory dir;
	const std::string settings = dir.File("Scanwright_settings");
	ASSERT_EQ(mkfifo(settings.c_str(), 0644), 0);
	EXPECT_EQ(read_mode_list_file(settings.c_str()).status, ReadStatus::kUnreadable);
	EXPECT_EQ(rewrite_mode_list_file(settings.c_str(), kOld).error, EINVAL);
	struct stat info {};
	ASSERT_EQ(stat(settings.c_str(), &info), 0);
	EXPECT_TRUE(S_ISFIFO(info.st_mode));
	EXPECT_EQ(read_file(journal_path(settings.c_str())), std::nullopt);
}
