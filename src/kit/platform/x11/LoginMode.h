// The screen mode kept for the next login ("make default"): a small file in the settings
// directory, and an XDG autostart entry that sets it again at login through
// `scanwright-screen --apply-boot`.
#pragma once

#include <Accelerant.h>

#include <string>

namespace kit {

class LoginMode {
public:
	// Finds the settings directory ($XDG_CONFIG_HOME, else ~/.config).
	LoginMode();

	// Keeps `timing`, replacing a mode kept before, and writes the autostart entry. The entry
	// runs `command`, the path of scanwright-screen.
	status_t Save(const display_timing& timing, const std::string& command);
	// B_ENTRY_NOT_FOUND when no mode is kept, B_BAD_DATA for a damaged file.
	status_t Load(display_timing* timing);

	// The kept mode's file and the autostart entry; empty without a settings directory.
	const std::string& ModePath() const { return fModePath; }
	const std::string& AutostartPath() const { return fAutostartPath; }
	// Why the last call failed, as a line for the user.
	const std::string& LastError() const { return fLastError; }

	// The Exec value of the autostart entry: `command` quoted as desktop entries require, then
	// "--apply-boot". Empty for a command that an Exec value cannot hold.
	static std::string ExecValue(const std::string& command);

private:
	void SetPaths(const std::string& settings);
	status_t Fail(status_t status, const std::string& what);

	std::string fModePath;
	std::string fAutostartPath;
	std::string fLastError;
};

}  // namespace kit
