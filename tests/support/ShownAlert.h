// Finding the alert a program shows, as a person sees it come up.
#pragma once

#include <Alert.h>
#include <OS.h>

#include <string>

// The alert on screen, once one shows; null (and a test failure) when none came within
// `timeout` microseconds.
BAlert* shown_alert(bigtime_t timeout = 10000000);
// Its text as one line: the lines it shows, joined with single blanks.
std::string alert_text(BAlert* alert);
