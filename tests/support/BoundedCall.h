// Calls that a fault would make hang for ever (an open of a FIFO, a lock never released), run so
// that the hang fails the test instead of stopping it.
#pragma once

#include <functional>
#include <string>

struct BoundedCallResult {
	// The exit status of `work`, or -1 when it did not end in time (it is killed) or crashed.
	int status = -1;
	// What it wrote to standard error.
	std::string error;
};

// Runs `work` in a forked child, whose return value becomes its exit status.
BoundedCallResult call_in_child(const std::function<int()>& work, int timeoutMs = 5000);
