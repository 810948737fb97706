#include "SingleLaunch.h"

#include <KitIdentity.h>

#include <OS.h>
#include <RegularFile.h>
#include <RuntimeDirectory.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace kit {

namespace {

constexpr char kRequest[] = "activate";
constexpr char kAnswer[] = "ok\n";
// How long a second launch keeps trying to reach the running instance, which may still be
// setting up its socket, before it gives up.
constexpr bigtime_t kHandOverTime = 3000000;
constexpr bigtime_t kRetryPause = 10000;
// Connections that have not finished their request yet; more are turned away. A request is one
// short line sent at once: a connection that has not sent it within kRequestTime is dropped, so
// that idle ones cannot keep a second launch out.
constexpr size_t kMaxConnections = 8;
constexpr bigtime_t kRequestTime = 500000;
constexpr size_t kMaxRequest = 64;

constexpr size_t kSocketPathRoom = sizeof(sockaddr_un{}.sun_path);

std::string escaped(const std::string& signature)
{
	static const char kHex[] = "0123456789ABCDEF";
	std::string name;
	for (unsigned char c : signature) {
		const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
			|| (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
		if (plain) {
			name += static_cast<char>(c);
		} else {
			name += '%';
			name += kHex[c >> 4];
			name += kHex[c & 0xf];
		}
	}
	return name;
}

// The common part of the lock's and the socket's names. A signature that would make the
// socket's path too long for a unix socket address is replaced by its FNV-1a hash.
std::string base_name(const std::string& signature, const std::string& directory)
{
	std::string name = escaped(signature);
	const size_t longest = directory.size() + 1 + name.size() + strlen(".socket");
	if (!name.empty() && name[0] != '.' && longest < kSocketPathRoom)
		return name;
	uint64 hash = 14695981039346656037ULL;
	for (unsigned char c : signature) {
		hash ^= c;
		hash *= 1099511628211ULL;
	}
	char hashed[32];
	snprintf(hashed, sizeof hashed, "app-%016llx", static_cast<unsigned long long>(hash));
	return hashed;
}

bool make_address(const std::string& path, sockaddr_un* address)
{
	if (path.size() >= kSocketPathRoom)
		return false;
	*address = sockaddr_un{};
	address->sun_family = AF_UNIX;
	memcpy(address->sun_path, path.c_str(), path.size() + 1);
	return true;
}

enum class Reply {
	kAnswered,  // the running instance said it comes forward
	kUnreachable,  // no connection, or one closed unanswered (turned away): worth another try
	kSilent,  // the request went out and no answer came before the deadline
};

// Connects to the running instance and asks it to come forward, waiting until `deadline` at
// most for its answer.
Reply ask_to_come_forward(const std::string& path, bigtime_t deadline)
{
	sockaddr_un address;
	if (!make_address(path, &address))
		return Reply::kUnreachable;
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0)
		return Reply::kUnreachable;
	// A connect to an instance whose backlog is full would otherwise wait without end.
	const bigtime_t left = std::max<bigtime_t>(deadline - system_time(), 1000);
	const timeval limit{
		static_cast<time_t>(left / 1000000), static_cast<suseconds_t>(left % 1000000)};
	setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
	if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
		close(fd);
		return Reply::kUnreachable;
	}
	const std::string request = std::string(kRequest) + "\n";
	if (send(fd, request.data(), request.size(), MSG_NOSIGNAL)
		!= static_cast<ssize_t>(request.size())) {
		close(fd);
		return Reply::kUnreachable;
	}
	std::string reply;
	for (;;) {
		pollfd answer{fd, POLLIN, 0};
		const bigtime_t wait = std::max<bigtime_t>(deadline - system_time(), 0);
		const int ready = poll(&answer, 1, static_cast<int>((wait + 999) / 1000));
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready <= 0) {
			close(fd);
			return Reply::kSilent;
		}
		char buffer[8];
		const ssize_t got = read(fd, buffer, sizeof buffer);
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			break;
		reply.append(buffer, static_cast<size_t>(got));
		if (reply.find('\n') != std::string::npos || reply.size() >= strlen(kAnswer))
			break;
	}
	close(fd);
	return reply == kAnswer ? Reply::kAnswered : Reply::kUnreachable;
}

}  // namespace

std::string SingleLaunch::LockName(const std::string& signature, const std::string& directory)
{
	return base_name(signature, directory) + ".lock";
}

std::string SingleLaunch::SocketName(const std::string& signature, const std::string& directory)
{
	return base_name(signature, directory) + ".socket";
}

std::unique_ptr<SingleLaunch> SingleLaunch::Claim(const std::string& signature, Outcome* outcome)
{
	*outcome = Outcome::kUnavailable;
	const std::string& directory = runtime_directory();
	if (directory.empty())
		return nullptr;
	const std::string lockPath = directory + "/" + LockName(signature, directory);
	const std::string socketPath = directory + "/" + SocketName(signature, directory);

	int lockFd = -1;
	const status_t opened = open_regular_file(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW,
		&lockFd);
	if (opened != B_OK) {
		kit::print_warning("cannot open %s (%s); more than one instance may run\n",
			lockPath.c_str(), file_failure_text(opened));
		return nullptr;
	}

	const bigtime_t deadline = system_time() + kHandOverTime;
	for (;;) {
		if (flock(lockFd, LOCK_EX | LOCK_NB) == 0) {
			std::unique_ptr<SingleLaunch> running(new SingleLaunch);
			running->fLockFd = lockFd;
			if (!running->Listen(socketPath)) {
				kit::print_warning("cannot listen on %s (%s); a second launch will "
								   "not be able to bring this one forward\n",
					socketPath.c_str(), strerror(errno));
			}
			*outcome = Outcome::kRunning;
			return running;
		}
		if (errno != EWOULDBLOCK && errno != EINTR) {
			kit::print_warning("cannot lock %s (%s); more than one instance may run\n",
				lockPath.c_str(), strerror(errno));
			close(lockFd);
			return nullptr;
		}
		const Reply reply = ask_to_come_forward(socketPath, deadline);
		if (reply == Reply::kAnswered) {
			*outcome = Outcome::kHandedOver;
			break;
		}
		if (reply == Reply::kSilent || system_time() >= deadline) {
			kit::print_warning("another instance is running but did not answer at %s "
							   "within %d seconds\n",
				socketPath.c_str(), static_cast<int>(kHandOverTime / 1000000));
			*outcome = Outcome::kNoAnswer;
			break;
		}
		snooze(kRetryPause);
	}
	close(lockFd);
	return nullptr;
}

SingleLaunch::~SingleLaunch()
{
	for (Connection& connection : fConnections)
		close(connection.fd);
	if (fListenFd >= 0) {
		close(fListenFd);
		// The socket is removed while the lock is still held, so it is never a new instance's.
		unlink(fSocketPath.c_str());
	}
	close(fLockFd);
}

bool SingleLaunch::Listen(const std::string& path)
{
	sockaddr_un address;
	if (!make_address(path, &address)) {
		errno = ENAMETOOLONG;
		return false;
	}
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
	if (fd < 0)
		return false;
	// Holding the lock, this process is the only instance: a socket file left here belongs to
	// one that ended without removing it.
	unlink(path.c_str());
	if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
		|| chmod(path.c_str(), 0600) != 0 || listen(fd, static_cast<int>(kMaxConnections)) != 0) {
		const int error = errno;
		close(fd);
		errno = error;
		return false;
	}
	fListenFd = fd;
	fSocketPath = path;
	return true;
}

void SingleLaunch::AddPollFds(std::vector<pollfd>* fds) const
{
	if (fListenFd >= 0)
		fds->push_back({fListenFd, POLLIN, 0});
	for (const Connection& connection : fConnections)
		fds->push_back({connection.fd, POLLIN, 0});
}

void SingleLaunch::HandleRequests(const std::function<void()>& comeForward)
{
	if (fListenFd < 0)
		return;
	for (;;) {
		int fd = accept4(fListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
		if (fd < 0) {
			if (errno == EINTR || errno == ECONNABORTED)
				continue;
			break;
		}
		ucred peer{};
		socklen_t length = sizeof peer;
		if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid()
			|| fConnections.size() >= kMaxConnections) {
			close(fd);
			continue;
		}
		fConnections.push_back({fd, system_time() + kRequestTime, {}});
	}

	const bigtime_t now = system_time();
	std::erase_if(fConnections, [this, now, &comeForward](Connection& connection) {
		if (Serve(connection, comeForward))
			return true;
		if (now < connection.deadline)
			return false;
		close(connection.fd);
		return true;
	});
}

bigtime_t SingleLaunch::NextDeadline() const
{
	bigtime_t next = B_INFINITE_TIMEOUT;
	for (const Connection& connection : fConnections)
		next = std::min(next, connection.deadline);
	return next;
}

bool SingleLaunch::Serve(Connection& connection, const std::function<void()>& comeForward)
{
	char buffer[kMaxRequest];
	for (;;) {
		ssize_t got = read(connection.fd, buffer, sizeof buffer);
		if (got < 0 && errno == EINTR)
			continue;
		if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
			return false;
		if (got <= 0)
			break;
		connection.request.append(buffer, static_cast<size_t>(got));
		const size_t end = connection.request.find('\n');
		if (end != std::string::npos) {
			if (connection.request.compare(0, end, kRequest) == 0) {
				comeForward();
				send(connection.fd, kAnswer, strlen(kAnswer), MSG_NOSIGNAL | MSG_DONTWAIT);
			}
			break;
		}
		if (connection.request.size() > kMaxRequest)
			break;
	}
	close(connection.fd);
	return true;
}

}  // namespace kit
