// Where the kit's own commands are: installed beside the program that uses the kit, or on PATH.
#pragma once

#include <string>

namespace kit {

// The absolute path of the executable command `name`: in the directory of the running
// executable first, else the first match on PATH. Empty when neither has it.
std::string find_kit_command(const char* name);

}  // namespace kit
