#pragma once
// The CPUs a process and its threads may run on, as /proc and the
// scheduler show them: for the tests that start a program on CPUs of their
// choice and look at where its threads may run.

#include <sched.h>
#include <sys/types.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace didevod::test {

using cpu_list = std::set<int>;

inline cpu_list cpus_in(const cpu_set_t& set)
{
    cpu_list cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.insert(cpu);
    return cpus;
}

inline cpu_set_t cpu_mask_of(const cpu_list& cpus)
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    for (const int cpu : cpus) CPU_SET(cpu, &mask);
    return mask;
}

inline cpu_list this_process_cpus()
{
    cpu_set_t mine;
    CPU_ZERO(&mine);
    sched_getaffinity(0, sizeof mine, &mine);
    return cpus_in(mine);
}

// The last two of at least two CPUs: with three or more, the first CPU,
// where an OpenMP runtime that binds would put the first thread, lies
// outside them.
inline cpu_list last_two_cpus(const cpu_list& cpus)
{
    return {std::prev(cpus.end(), 2), cpus.end()};
}

inline std::string cpu_text(const cpu_list& cpus)
{
    std::string text;
    for (const int cpu : cpus) text += (text.empty() ? "" : ",") + std::to_string(cpu);
    return text;
}

// The CPUs each thread of a process may run on, by thread; empty once the
// process has gone.
inline std::vector<cpu_list> thread_cpus_of_process(long long pid)
{
    std::vector<cpu_list> threads;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(static_cast<pid_t>(std::stol(task.path().filename().string())), sizeof set, &set) == 0)
            threads.push_back(cpus_in(set));
    }
    return threads;
}

}  // namespace didevod::test
