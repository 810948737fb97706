// Time and thread services of the kernel kit.
#pragma once

#include <SupportDefs.h>

// Pauses the calling thread for at least `microseconds`; returns B_OK.
status_t snooze(bigtime_t microseconds);

// Microseconds since an arbitrary fixed point, from a monotonic clock.
bigtime_t system_time();

// The calling thread's id (its Linux thread id).
thread_id find_thread(const char* name);
