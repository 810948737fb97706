/*
 * Keeps one display timing as text in the settings directory and writes the autostart entry that
 * runs a command with --apply-boot. Save builds both texts before it touches either file, then
 * puts each in place through replace_file. Load accepts only the layout Save writes, apart from
 * extra comments and blank lines, and checks the timing before handing it out. Failures in both go
 * through Fail, which leaves the reason in fLastError; success clears it.
 */
#include "LoginMode.h"

#include "ModeLine.h"

#include <FindDirectory.h>
#include <KitIdentity.h>
#include <Path.h>
#include <RegularFile.h>
#include <ScreenDriver.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

constexpr char kAutostartDirectory[] = "autostart";
constexpr char kVersionLine[] = "version 1";
constexpr char kModeKey[] = "mode ";
// Far more than the two lines the file holds: anything larger is not a kept mode.
constexpr size_t kMaxFileSize = 1024 * 1024;

// Writes a new file beside `path` and renames it over `path`, so that a reader finds either the
// old text or the new one, whole.
status_t replace_file(const std::string& path, const std::string& text, std::string* why)
{
	// The temporary file must be in the same directory, since rename cannot cross file systems.
	std::string temporary = path + ".XXXXXX";
	int fd = mkstemp(temporary.data());
	if (fd < 0) {
		*why = path + ": " + strerror(errno);
		return status_from_errno(errno);
	}
	size_t written = 0;
	// write may take only part of the text, so each round goes on from what is already written.
	while (written < text.size()) {
		ssize_t n = write(fd, text.data() + written, text.size() - written);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			break;
		written += static_cast<size_t>(n);
	}
	int error = written == text.size() ? 0 : errno;
	// mkstemp creates the file readable by its owner only, so the mode is widened here. The data
	// is flushed before the rename, so that after a crash the name does not lead to an incomplete
	// file.
	if (error == 0 && (fchmod(fd, 0644) != 0 || fsync(fd) != 0))
		error = errno;
	if (close(fd) != 0 && error == 0)
		error = errno;
	if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0)
		error = errno;
	if (error != 0) {
		unlink(temporary.c_str());
		*why = path + ": " + strerror(error != 0 ? error : EIO);
		return status_from_errno(error != 0 ? error : EIO);
	}
	return B_OK;
}

// strchr also matches the terminating null, so a null character would count as reserved; ExecValue
// turns control characters away before it asks.
bool is_reserved_in_exec(char c)
{
	return strchr(" \t\n\"'\\><~|&;$*?#()`", c) != nullptr;
}

}  // namespace

LoginMode::LoginMode()
{
	BPath settings;
	// Looking up the paths creates no directory; only Save does that.
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &settings, false) == B_OK)
		SetPaths(settings.Path());
}

void LoginMode::SetPaths(const std::string& settings)
{
	fModePath = settings + "/" + kLoginModeFile;
	fAutostartPath = settings + "/" + kAutostartDirectory + "/" + kLoginAutostartFile;
}

status_t LoginMode::Save(const display_timing& timing, const std::string& command)
{
	BPath settings;
	status_t status = find_directory(B_USER_SETTINGS_DIRECTORY, &settings, true);
	if (status != B_OK)
		return Fail(status, "no settings directory to keep the mode in");
	SetPaths(settings.Path());
	std::string autostart = std::string(settings.Path()) + "/" + kAutostartDirectory;
	if (mkdir(autostart.c_str(), 0755) != 0 && errno != EEXIST)
		return Fail(status_from_errno(errno), autostart + ": " + strerror(errno));

	std::string exec = ExecValue(command);
	// A command that cannot be written as an Exec value falls back to the bare command name, which
	// is then looked up on PATH at login.
	if (exec.empty())
		exec = ExecValue(kScreenCommand);

	std::string mode = std::string("# The screen mode that ") + kScreenCommand
		+ " --apply-boot sets.\n" + kVersionLine + "\n" + kModeKey + format_mode_line(timing)
		+ "\n";
	std::string entry = std::string("[Desktop Entry]\n") + "Type=Application\n" + "Version=1.4\n"
		+ "Name=Scanwright screen mode\n" + "Comment=Sets the screen mode kept with Scanwright\n"
		+ "Exec=" + exec + "\n" + "Terminal=false\n" + "NoDisplay=true\n";

	std::string why;
	// The mode goes first, so a newly written entry already has a mode to apply.
	status = replace_file(fModePath, mode, &why);
	if (status == B_OK)
		status = replace_file(fAutostartPath, entry, &why);
	if (status != B_OK)
		return Fail(status, "cannot keep the mode for login: " + why);
	fLastError.clear();
	return B_OK;
}

status_t LoginMode::Load(display_timing* timing)
{
	// Still empty when the constructor found no settings directory and no Save has set the paths
	// since.
	if (fModePath.empty())
		return Fail(B_ENTRY_NOT_FOUND, "no settings directory");
	int fd = -1;
	const status_t opened = open_regular_file(fModePath.c_str(), O_RDONLY, &fd);
	if (opened == B_ENTRY_NOT_FOUND)
		return Fail(B_ENTRY_NOT_FOUND, "no mode is kept for login (" + fModePath + ")");
	if (opened != B_OK)
		return Fail(B_BAD_DATA, fModePath + ": " + file_failure_text(opened));
	// From here the stream owns the descriptor and closes it on each return; only when fdopen
	// fails must it be closed by hand.
	std::unique_ptr<FILE, int (*)(FILE*)> file(fdopen(fd, "r"), &std::fclose);
	if (file == nullptr) {
		close(fd);
		return Fail(B_NO_MEMORY, fModePath + ": " + strerror(errno));
	}
	std::string text;
	char buffer[4096];
	for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
		text.append(buffer, got);
		// Checked while reading, so memory use stays within the limit plus one buffer.
		if (text.size() > kMaxFileSize)
			return Fail(B_BAD_DATA, fModePath + ": too large to hold a kept mode");
	}
	if (std::ferror(file.get()))
		return Fail(B_BAD_DATA, fModePath + ": no mode in the file");

	bool versionSeen = false;
	bool modeSeen = false;
	display_timing parsed;
	// Line by line; a last line without its newline counts too.
	for (std::string_view rest = text; !rest.empty();) {
		const size_t end = rest.find('\n');
		const std::string line(rest.substr(0, end));
		rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
		if (line.empty() || line[0] == '#')
			continue;
		// The version line must come once and before the mode, and the mode once. A repeated line,
		// an unknown one or a mode that does not parse falls through to the last branch and
		// rejects the whole file.
		if (!versionSeen && line == kVersionLine) {
			versionSeen = true;
		} else if (versionSeen && !modeSeen && line.rfind(kModeKey, 0) == 0
			&& parse_mode_line(line.substr(strlen(kModeKey)), &parsed) == B_OK) {
			modeSeen = true;
		} else {
			return Fail(B_BAD_DATA, fModePath + ": damaged line \"" + line + "\"");
		}
	}
	if (!modeSeen)
		return Fail(B_BAD_DATA, fModePath + ": no mode in the file");
	display_mode kept;
	kept.timing = parsed;
	// Well-formed numbers can still make an impossible mode, so the caller's timing is set only
	// after this check.
	if (validate_mode(kept) != B_OK)
		return Fail(B_BAD_DATA, fModePath + ": the kept mode is not one a monitor could show");
	*timing = parsed;
	fLastError.clear();
	return B_OK;
}

std::string LoginMode::ExecValue(const std::string& command)
{
	// The desktop entry format does not allow an equals sign in the program's path.
	if (command.empty() || command.find('=') != std::string::npos)
		return {};
	bool quote = false;
	for (char c : command) {
		if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
			return {};
		quote = quote || is_reserved_in_exec(c);
	}

	// Desktop entries decode a value's string escapes first, then the quoting of its arguments,
	// then the field codes: encode in the opposite order.
	std::string argument;
	// A percent sign is doubled because a single one starts a field code. Backslashes go only
	// before characters that stay special inside double quotes, so /opt/a$b becomes "/opt/a\$b"
	// with its quotes.
	for (char c : command) {
		if (c == '%')
			argument += '%';
		if (quote && strchr("\"`$\\", c) != nullptr)
			argument += '\\';
		argument += c;
	}
	if (quote)
		argument = "\"" + argument + "\"";
	std::string value;
	// Doubles each backslash for the string decoding that comes first, the ones just added
	// included: "/opt/a\$b" is stored as "/opt/a\\$b".
	for (char c : argument) {
		if (c == '\\')
			value += '\\';
		value += c;
	}
	return value + " --apply-boot";
}

status_t LoginMode::Fail(status_t status, const std::string& what)
{
	fLastError = what;
	return status;
}

}  // namespace kit
