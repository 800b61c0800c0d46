#pragma once
// The process's peak resident memory, as the viewer's benchmarks report it.

#include <fstream>
#include <string>

namespace didevod::test {

// The process's peak resident memory starts again from what it holds now.
inline void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The process's peak resident memory, in megabytes (VmHWM).
inline double PeakMemoryMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

}  // namespace didevod::test
