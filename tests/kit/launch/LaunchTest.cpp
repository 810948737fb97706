/*
 * Runs copies of this test binary as separate processes and judges single launch by their output,
 * their exit status and the files in the runtime directory. Where one launch has to meet another,
 * the test first reads "ready" from the running instance, so that the next one finds it in place.
 * The tests share one signature and so one lock and one socket path; each has to end its
 * processes, by Wait or by the destructor of Process, before the next test begins.
 */
#include "Instance.h"
#include "Process.h"

#include <RuntimeDirectory.h>
#include <SingleLaunch.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Its slash cannot stand in a file name, so the lock and socket names carry it as %2F.
constexpr const char* kSignature = "application/x-vnd.test-launch";

// main takes the flag as argv[1] and hands the rest to run_instance, which insists on exactly two
// arguments.
std::vector<std::string> instance(const char* signature, const char* mode)
{
	return {own_executable(), kInstanceFlag, signature, mode};
}

std::string runtime_file(const std::string& name)
{
	return kit::runtime_directory() + "/" + name;
}

std::string socket_path(const char* signature)
{
	return runtime_file(kit::SingleLaunch::SocketName(signature, kit::runtime_directory()));
}

// lstat does not follow links, so a dangling link counts as existing; a failure for whatever
// reason counts as absent.
bool exists(const std::string& path)
{
	struct stat info {};
	return lstat(path.c_str(), &info) == 0;
}

// A connection to the running instance's socket that says nothing.
int connect_idle(const std::string& path)
{
	// The caller closes the descriptor. Close-on-exec keeps it out of processes started later,
	// which would otherwise hold the connection open too.
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_un address{};
	address.sun_family = AF_UNIX;
	// The address starts zeroed and one byte is left over, so the path stays terminated; a longer
	// path would be cut and name another file.
	strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
	EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
		<< strerror(errno);
	return fd;
}

}  // namespace

TEST(SingleLaunch, SecondLaunchBringsTheFirstForwardAndExitsZero)
{
	Process first(instance(kSignature, "quit-on-activate"));
	ASSERT_EQ(first.ReadLine(), "ready");

	const std::string lock = runtime_file(kit::SingleLaunch::LockName(kSignature,
		kit::runtime_directory()));
	const std::string socket = socket_path(kSignature);
	EXPECT_EQ(lock, kit::runtime_directory() + "/application%2Fx-vnd.test-launch.lock");
	struct stat info {};
	ASSERT_EQ(stat(lock.c_str(), &info), 0);
	// 077 masks the permissions of group and others: 0600 leaves 0, while 0644 would leave 044.
	EXPECT_EQ(info.st_mode & 077, 0u);
	ASSERT_EQ(stat(socket.c_str(), &info), 0);
	EXPECT_TRUE(S_ISSOCK(info.st_mode));
	EXPECT_EQ(info.st_mode & 077, 0u);

	Process second(instance(kSignature, "quit-on-activate"));
	EXPECT_EQ(second.Wait(), 0);
	EXPECT_EQ(second.ReadAll(), "");

	EXPECT_EQ(first.ReadLine(), "activated");
	EXPECT_EQ(first.Wait(), 0);
	// Only meaningful after Wait: an instance that quits in order removes its socket.
	EXPECT_FALSE(exists(socket));
}

TEST(SingleLaunch, OtherSignaturesRunSideBySide)
{
	Process first(instance(kSignature, "stay"));
	ASSERT_EQ(first.ReadLine(), "ready");
	Process other(instance("application/x-vnd.test-launch-other", "stay"));
	EXPECT_EQ(other.ReadLine(), "ready");
}

TEST(SingleLaunch, InstanceThatDiedLeavesNothingInTheWay)
{
	const std::string socket = socket_path(kSignature);
	{
		Process killed(instance(kSignature, "stay"));
		ASSERT_EQ(killed.ReadLine(), "ready");
		killed.Kill();
		EXPECT_EQ(killed.Wait(), -1);
	}
	// Its socket file stays behind; its lock went with the process.
	ASSERT_TRUE(exists(socket));

	Process next(instance(kSignature, "quit-on-activate"));
	ASSERT_EQ(next.ReadLine(), "ready");
	// "ready" alone does not prove that the stale socket was replaced; a further launch has to
	// reach the new instance at the same path.
	Process second(instance(kSignature, "quit-on-activate"));
	EXPECT_EQ(second.Wait(), 0);
	EXPECT_EQ(next.ReadLine(), "activated");
	EXPECT_EQ(next.Wait(), 0);
}

TEST(SingleLaunch, FileNamesFitASocketAddress)
{
	const std::string directory = "/run/user/1000";
	EXPECT_EQ(kit::SingleLaunch::SocketName("application/x-vnd.a b", directory),
		"application%2Fx-vnd.a%20b.socket");
	// Names that would not fit, or would hide the file, are replaced by a hash.
	const std::string longSignature = "application/" + std::string(200, 'x');
	for (const std::string& signature : {longSignature, std::string(".hidden"), std::string()}) {
		const std::string name = kit::SingleLaunch::SocketName(signature, directory);
		EXPECT_EQ(name.rfind("app-", 0), 0u) << signature;
		// A Linux socket address holds 108 bytes with the terminator. The directory takes 14 and
		// the slash 1, which leaves the name at most 92.
		EXPECT_LT(directory.size() + 1 + name.size(), 108u);
		EXPECT_EQ(kit::SingleLaunch::LockName(signature, directory),
			name.substr(0, name.size() - strlen(".socket")) + ".lock");
	}
	// The signatures have 212 and 213 characters and differ only in the last, so the hash has to
	// cover the whole text.
	EXPECT_NE(kit::SingleLaunch::SocketName(longSignature, directory),
		kit::SingleLaunch::SocketName(longSignature + "y", directory));
}

// Connections that never send their request fill every slot the running instance keeps; they are
// dropped after a short while, so a second launch still gets through.
TEST(SingleLaunch, IdleConnectionsDoNotKeepASecondLaunchOut)
{
	Process first(instance(kSignature, "quit-on-activate"));
	ASSERT_EQ(first.ReadLine(), "ready");
	// Kept open until both processes have ended, so that slots come free by the instance's doing
	// and not by a close here.
	std::vector<int> idle;
	for (int i = 0; i < 10; i++)
		idle.push_back(connect_idle(socket_path(kSignature)));

	Process second(instance(kSignature, "quit-on-activate"), true);
	EXPECT_EQ(second.Wait(), 0);
	EXPECT_EQ(second.ReadAll(), "");
	EXPECT_EQ(first.ReadLine(), "activated");
	EXPECT_EQ(first.Wait(), 0);
	for (int fd : idle)
		close(fd);
}

// The lock is held and the socket listens, but nobody answers: the second launch says so and
// fails instead of ending as if it had handed over.
TEST(SingleLaunch, InstanceThatDoesNotAnswerEndsTheSecondLaunchWithOne)
{
	const std::string directory = kit::runtime_directory();
	const std::string lockPath = runtime_file(kit::SingleLaunch::LockName(kSignature, directory));
	// The lock belongs to this open descriptor and lasts until it is closed; close-on-exec keeps
	// the second launch from inheriting it.
	int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
	ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
	const std::string socketPath = socket_path(kSignature);
	// bind fails when the path exists, as it does after an instance was killed.
	unlink(socketPath.c_str());
	int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_un address{};
	address.sun_family = AF_UNIX;
	strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
	ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
	// The kernel completes connections into the backlog without an accept, so the second launch
	// connects and then waits in vain.
	ASSERT_EQ(listen(listening, 8), 0);

	Process second(instance(kSignature, "quit-on-activate"), true);
	EXPECT_EQ(second.Wait(), 1);
	EXPECT_EQ(second.ReadAll(),
		"scanwright: another instance is running but did not answer at " + socketPath
			+ " within 3 seconds\n");

	close(listening);
	unlink(socketPath.c_str());
	close(lock);
}

// Without a display an application cannot show its windows: it says so and ends with 1 before
// it could become the running instance.
TEST(SingleLaunch, NoDisplayEndsTheLaunchWithOne)
{
	// Holds copies, because setenv and unsetenv may invalidate what getenv returned.
	std::vector<std::pair<const char*, std::optional<std::string>>> saved;
	for (const char* name : {"DISPLAY", "SCANWRIGHT_DISPLAY"}) {
		const char* value = getenv(name);
		saved.emplace_back(name,
			value != nullptr ? std::optional<std::string>(value) : std::nullopt);
	}
	unsetenv("DISPLAY");
	// The variable has to be present: run_instance fills in "headless" only where it is absent.
	setenv("SCANWRIGHT_DISPLAY", "", 1);
	Process alone(instance(kSignature, "quit-on-activate"), true);
	// The child received its environment when it was spawned, so restoring this one no longer
	// affects it.
	for (const auto& [name, value] : saved) {
		if (value)
			setenv(name, value->c_str(), 1);
		else
			unsetenv(name);
	}

	EXPECT_EQ(alone.Wait(), 1);
	EXPECT_EQ(alone.ReadAll(),
		"scanwright: no display to show a window on: DISPLAY is not set "
		"(SCANWRIGHT_DISPLAY=headless runs without one)\n");
	EXPECT_FALSE(exists(socket_path(kSignature)));
}
