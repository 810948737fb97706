// Kit-internal: one running instance per user and application signature.
//
// The running instance holds a flock on "<runtime directory>/<name>.lock" and listens on the
// unix socket "<runtime directory>/<name>.socket", where <name> is the signature with every
// character other than letters, digits, '.', '-' and '_' written as %XX (or a hash of the
// signature, when the socket's path would be too long). A second launch finds the lock taken,
// connects, sends "activate\n" and waits a bounded time for "ok\n". Only processes of the same user
// are answered; the runtime directory and both files are private to the user.
#pragma once

#include <SupportDefs.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>

namespace kit {

class SingleLaunch {
public:
	enum class Outcome {
		kRunning,  // this process is the running instance
		kHandedOver,  // another instance runs and said it comes forward
		kNoAnswer,  // another instance runs and did not answer in time (said on stderr)
		kUnavailable,  // no runtime directory or no lock: the process runs on its own
	};

	// Becomes the running instance for `signature`, or hands over to the one that runs. The
	// returned object (null unless kRunning) keeps the lock and the socket until it is deleted.
	static std::unique_ptr<SingleLaunch> Claim(const std::string& signature, Outcome* outcome);

	~SingleLaunch();

	SingleLaunch(const SingleLaunch&) = delete;
	SingleLaunch& operator=(const SingleLaunch&) = delete;

	// Appends the descriptors to wait on: the listening socket and any connection that has not
	// sent its whole request yet.
	void AddPollFds(std::vector<pollfd>* fds) const;
	// Accepts waiting connections and reads and answers their requests, without blocking;
	// drops the connections whose time to send their request is over. `comeForward` runs for
	// every request to come forward before its answer goes back, so that a second launch ends
	// only once the running instance has acted on it.
	void HandleRequests(const std::function<void()>& comeForward);
	// When HandleRequests should run next even if nothing arrives (a connection's time runs
	// out), or B_INFINITE_TIMEOUT.
	bigtime_t NextDeadline() const;

	// The file names used for `signature`, without the directory.
	static std::string LockName(const std::string& signature, const std::string& directory);
	static std::string SocketName(const std::string& signature, const std::string& directory);

private:
	struct Connection {
		int fd = -1;
		bigtime_t deadline = 0;
		std::string request;
	};

	SingleLaunch() = default;
	bool Listen(const std::string& path);
	// True when the connection is done with (answered or dropped).
	bool Serve(Connection& connection, const std::function<void()>& comeForward);

	int fLockFd = -1;
	int fListenFd = -1;
	std::string fSocketPath;
	std::vector<Connection> fConnections;
};

}  // namespace kit
