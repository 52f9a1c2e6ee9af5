#pragma once

// Measuring helpers shared by the benchmarks.

#include <algorithm>
#include <ctime>
#include <vector>

// CPU time this process has used so far, user and system, in seconds.
inline double ownCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}
