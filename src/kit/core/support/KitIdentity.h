// Kit-internal: the one place that says whom the kit works for, and the names that the program
// and the kit's own commands share on disk and on the X server.
#pragma once

namespace kit {

// The name the program and the kit's commands go by: the prefix of the kit's messages on
// standard error, the instance and class of every window (WM_CLASS), and the private directory
// under /tmp when there is no runtime directory. The commands must use the same name, so it does
// not follow the executable that happens to run: every process of the application shares it.
inline constexpr char kAppName[] = "scanwright";

// The kit's commands, found beside the program or on PATH.
inline constexpr char kScreenCommand[] = "scanwright-screen";
inline constexpr char kGuardCommand[] = "scanwright-screen-guard";

// Files the program and the commands must agree on, and that users already have: the virtual
// screen's state and its lock in the runtime directory, its boot-time modes in the settings
// directory, and the mode kept for login with the autostart entry that sets it.
inline constexpr char kVirtualScreenStateFile[] = "scanwright-virtual-screen";
inline constexpr char kVirtualScreenLockFile[] = "scanwright-virtual-screen.lock";
inline constexpr char kVirtualScreenBootFile[] = "scanwright-virtual-screen-boot";
inline constexpr char kLoginModeFile[] = "scanwright-login-mode";
inline constexpr char kLoginAutostartFile[] = "scanwright-login-mode.desktop";

// The start of the names of the modes the kit makes on the X server ("scanwright-WxH-RATE"),
// by which it tells them from modes others made.
inline constexpr char kCreatedModePrefix[] = "scanwright-";

// Writes one line of the kit's own to standard error: kAppName, ": " and the formatted text,
// which ends in its newline, in one write so that lines of several threads do not mix.
void print_warning(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kit
