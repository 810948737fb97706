#include "Instance.h"
#include "Process.h"

#include <RuntimeDirectory.h>
#include <SingleLaunch.h>

#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>

namespace {

constexpr const char* kSignature = "application/x-vnd.test-launch";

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

bool exists(const std::string& path)
{
	struct stat info{};
	return lstat(path.c_str(), &info) == 0;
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
	struct stat info{};
	ASSERT_EQ(stat(lock.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 077, 0u);
	ASSERT_EQ(stat(socket.c_str(), &info), 0);
	EXPECT_TRUE(S_ISSOCK(info.st_mode));
	EXPECT_EQ(info.st_mode & 077, 0u);

	Process second(instance(kSignature, "quit-on-activate"));
	EXPECT_EQ(second.Wait(), 0);
	EXPECT_EQ(second.ReadAll(), "");

	EXPECT_EQ(first.ReadLine(), "activated");
	EXPECT_EQ(first.Wait(), 0);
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
		EXPECT_LT(directory.size() + 1 + name.size(), 108u);
		EXPECT_EQ(kit::SingleLaunch::LockName(signature, directory),
			name.substr(0, name.size() - strlen(".socket")) + ".lock");
	}
	EXPECT_NE(kit::SingleLaunch::SocketName(longSignature, directory),
		kit::SingleLaunch::SocketName(longSignature + "y", directory));
}
