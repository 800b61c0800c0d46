#pragma once
// The process's peak resident memory, as the viewer's benchmarks report it,
// and what it holds now.

#include <fstream>
#include <string>

namespace didevod::test {

// The process's peak resident memory starts again from what it holds now.
inline void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A line of the process's status in megabytes: "VmHWM:" its peak resident
// memory, "VmRSS:" what it holds now.
inline double StatusMegabytes(const std::string& label)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(label, 0) == 0)
            return std::stod(line.substr(label.size())) / 1024.0;
    return 0.0;
}

// The process's peak resident memory, in megabytes (VmHWM).
inline double PeakMemoryMegabytes()
{
    return StatusMegabytes("VmHWM:");
}

// The memory the action adds at its peak, in megabytes.
template <typename Action>
double PeakMegabytesAdded(const Action& action)
{
    const double before = StatusMegabytes("VmRSS:");
    ResetPeakMemory();
    action();
    return PeakMemoryMegabytes() - before;
}

}  // namespace didevod::test
