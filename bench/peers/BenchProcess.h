// A program under measurement, started as a child with a chosen environment. It records the
// moment just before it was spawned and reads what the kernel counts for it: the peak resident
// size and proportional set size, the voluntary context switches and the CPU time of all its threads.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class BenchProcess {
public:
	// `environment` entries replace or add to this process's own; standard output and standard
	// error go to `logPath`.
	BenchProcess(const std::vector<std::string>& argv,
		const std::map<std::string, std::string>& environment, const std::string& logPath);
	~BenchProcess();

	BenchProcess(const BenchProcess&) = delete;
	BenchProcess& operator=(const BenchProcess&) = delete;

	bool Started() const { return fPid > 0; }
	pid_t Pid() const { return fPid; }
	int64_t StartNs() const { return fStartNs; }
	bool Running();

	// VmHWM, in KiB.
	std::optional<long> PeakResidentKiB() const;
	// The proportional set size now (each shared page divided among the processes that map
	// it), in KiB.
	std::optional<long> ProportionalSetKiB() const;
	// Sums over every thread alive now: voluntary context switches, and CPU time in ns.
	int64_t VoluntarySwitches() const;
	int64_t CpuNs() const;

	// The exit status once the process has ended (-signal for a signal), or none when it still
	// runs after `timeoutMs`.
	std::optional<int> Wait(int timeoutMs);
	// SIGTERM, then SIGKILL when it has not ended after `graceMs`; waits for it.
	void Stop(int graceMs = 2000);

private:
	pid_t fPid = -1;
	int64_t fStartNs = 0;
	bool fReaped = false;
	int fStatus = 0;
};
