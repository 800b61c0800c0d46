// A batch run starts no more engine threads than the CPUs it is given, as
// taskset or a batch system gives them, or OMP_NUM_THREADS allows: besides
// the main thread and the run's thread, one worker per further CPU.

#include "tests/app/sampled_batch_run.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// The Threads: line of a process's status, or 0 once it has gone.
int threads_of(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return 0;
}

// The first `count` CPUs of this process's mask.
cpu_set_t first_cpus(int count)
{
    cpu_set_t mine, chosen;
    CPU_ZERO(&mine);
    CPU_ZERO(&chosen);
    sched_getaffinity(0, sizeof mine, &mine);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&chosen) < count; ++cpu)
        if (CPU_ISSET(cpu, &mine)) CPU_SET(cpu, &chosen);
    return chosen;
}

int cpus_of_this_process()
{
    cpu_set_t mine;
    CPU_ZERO(&mine);
    sched_getaffinity(0, sizeof mine, &mine);
    return CPU_COUNT(&mine);
}

class BatchThreadCount : public SampledBatchRun {
protected:
    // The most threads the run had (the engine's workers stay until the
    // process ends).
    int most_threads(const std::function<void()>& in_child, const char* omp_num_threads)
    {
        variable_settings set;
        if (omp_num_threads != nullptr)
            set.emplace_back(QStringLiteral("OMP_NUM_THREADS"), QString::fromLatin1(omp_num_threads));
        int most = 0;
        run_sampled(set, in_child, [&most](qint64 pid) { most = std::max(most, threads_of(pid)); });
        return most;
    }
};

TEST_F(BatchThreadCount, TheAffinityMaskBoundsTheThreads)
{
    if (cpus_of_this_process() < 2) GTEST_SKIP() << "needs two CPUs";
    const cpu_set_t one = first_cpus(1), two = first_cpus(2);
    EXPECT_LE(most_threads([one] { sched_setaffinity(0, sizeof one, &one); }, nullptr), 2);
    EXPECT_LE(most_threads([two] { sched_setaffinity(0, sizeof two, &two); }, nullptr), 3);
}

TEST_F(BatchThreadCount, OmpNumThreadsBoundsTheThreads)
{
    EXPECT_LE(most_threads({}, "1"), 2);
    EXPECT_LE(most_threads({}, "2"), 3);
}

}  // namespace
