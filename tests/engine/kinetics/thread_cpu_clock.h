#pragma once
// CPU time of the calling thread: shares measured with it hold on a loaded
// machine, where wall-clock times include the time the thread waited.

#include <ctime>

inline double thread_cpu_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}
