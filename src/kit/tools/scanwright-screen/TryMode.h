// scanwright-screen try: the guarded trial of Apply, from a terminal.
#pragma once

#include <string>
#include <vector>

// try MODELINE... [--output NAME] [--seconds N] [--keep-for-login] [--yes]: the exit status.
int try_mode(const std::vector<std::string>& arguments);
