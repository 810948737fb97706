// The outside programs these tests run beside them (Xorg, a window manager): started so that
// they end with the test binary, however it ends.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

// Runs `argv` (looked up on PATH) with standard input from /dev/null and standard output and
// error to `outputPath`, in a process group of its own, keeping descriptor `keepFd` open (-1:
// none). The child gets SIGTERM when this process dies. -1 when it cannot be started.
pid_t spawn_child(const std::vector<std::string>& argv, const std::string& outputPath,
	int keepFd = -1);
// Starts an X server from `argv` with "-displayfd" added and waits, at most `timeoutMs`, for the
// display number it picked. Empty when it did not get that far; *pid is the child either way
// (-1 when it could not be started).
std::string start_x_server(std::vector<std::string> argv, const std::string& outputPath,
	int timeoutMs, pid_t* pid);
// Sends `signal` and waits for the child to end.
void stop_child(pid_t pid, int signal);
