// Where the kit's own commands are: installed beside the program that uses the kit, or on PATH.
#pragma once

#include <string>

namespace kit {

// The absolute path of the executable command `name`: in the directory of the running
// executable first, else the first match on PATH. Empty when neither has it.
std::string find_kit_command(const char* name);

// The command that an autostart entry should run at login, which may come long after the running
// executable's build tree is gone: the first match on PATH (an installed copy) first, else the one
// beside the running executable, and then a line on standard error says that the login depends on
// that directory staying where it is. Empty when neither has it. `programDirectory` is the
// running executable's directory unless given.
std::string find_login_command(const char* name);
std::string find_login_command(const char* name, const std::string& programDirectory);

}  // namespace kit
