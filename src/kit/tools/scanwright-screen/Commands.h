// The commands of scanwright-screen that take arguments, each run with the words after its
// name; the exit statuses they all share.
#pragma once

#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The reason on standard error with the hint to --help; returns kExitUsage.
int usage_error(const std::string& message);
// The reason on standard error; returns kExitFailure.
int failure(const std::string& message);

// try MODELINE... [--output NAME] [--seconds N] [--keep-for-login] [--yes]
int try_mode(const Arguments& arguments);
// cvt W H [RATE] [--reduced]
int print_cvt(const Arguments& arguments);
// gtf W H RATE
int print_gtf(const Arguments& arguments);
// add MODELINE...
int add_mode(const Arguments& arguments);
