// Disk faults a test brings about for the files it writes: a file-size limit on this process,
// and a read-only view of a directory through a bind mount (as root, permission bits do not
// stop a write).
#pragma once

#include <csignal>
#include <string>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

// While it lives, no file of this process may grow beyond `bytes`. SIGXFSZ is ignored meanwhile,
// so that a write the code under test lets through fails the test instead of ending the binary.
class FileSizeLimit {
public:
	explicit FileSizeLimit(rlim_t bytes)
	{
		struct sigaction ignore {};
		ignore.sa_handler = SIG_IGN;
		sigaction(SIGXFSZ, &ignore, &fPreviousAction);
		getrlimit(RLIMIT_FSIZE, &fPrevious);
		rlimit limited = fPrevious;
		limited.rlim_cur = bytes;
		fSet = setrlimit(RLIMIT_FSIZE, &limited) == 0;
	}
	~FileSizeLimit()
	{
		setrlimit(RLIMIT_FSIZE, &fPrevious);
		sigaction(SIGXFSZ, &fPreviousAction, nullptr);
	}
	FileSizeLimit(const FileSizeLimit&) = delete;
	FileSizeLimit& operator=(const FileSizeLimit&) = delete;

	bool IsSet() const { return fSet; }

private:
	rlimit fPrevious{};
	struct sigaction fPreviousAction {};
	bool fSet = false;
};

// `directory` seen read-only at `view` (made here) while it lives; Available() says whether
// this machine allows the mounts.
class ReadOnlyView {
public:
	ReadOnlyView(const std::string& directory, const std::string& view)
		: fView(view)
	{
		mkdir(view.c_str(), 0755);
		if (mount(directory.c_str(), view.c_str(), nullptr, MS_BIND, nullptr) != 0)
			return;
		fMounted = true;
		fAvailable = mount(nullptr, view.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
						 nullptr)
			== 0;
	}
	~ReadOnlyView()
	{
		if (fMounted)
			umount2(fView.c_str(), MNT_DETACH);
	}
	ReadOnlyView(const ReadOnlyView&) = delete;
	ReadOnlyView& operator=(const ReadOnlyView&) = delete;

	bool Available() const { return fAvailable; }
	std::string File(const std::string& leaf) const { return fView + "/" + leaf; }

private:
	std::string fView;
	bool fMounted = false;
	bool fAvailable = false;
};
