// A batch run's threads keep to the CPUs of its affinity mask, all of them,
// whatever the OpenMP runtime's binding variables say: the runtime comes
// into the process before main and would bind the first thread to the first
// of its places, one CPU of the mask or one outside it, and every thread the
// engine starts would inherit that CPU. The variables stay in the
// environment the program gives the programs it starts.

#include "tests/app/sampled_batch_run.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/types.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using cpu_list = std::set<int>;

cpu_list cpus_in(const cpu_set_t& set)
{
    cpu_list cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.insert(cpu);
    return cpus;
}

cpu_list this_process_cpus()
{
    cpu_set_t mine;
    CPU_ZERO(&mine);
    sched_getaffinity(0, sizeof mine, &mine);
    return cpus_in(mine);
}

std::string cpu_text(const cpu_list& cpus)
{
    std::string text;
    for (const int cpu : cpus) text += (text.empty() ? "" : ",") + std::to_string(cpu);
    return text;
}

// The CPUs each thread of a process may run on, by thread; empty once the
// process has gone.
std::vector<cpu_list> thread_cpus_of_process(qint64 pid)
{
    std::vector<cpu_list> threads;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(static_cast<pid_t>(std::stol(task.path().filename().string())), sizeof set, &set) == 0)
            threads.push_back(cpus_in(set));
    }
    return threads;
}

// The environment a process started with, NAME=value entries, as its memory
// holds them now.
std::vector<std::string> start_environment_of(qint64 pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::vector<std::string> entries;
    for (std::string entry; std::getline(file, entry, '\0');) entries.push_back(entry);
    return entries;
}

// What the samples of a run showed.
struct run_seen {
    int status = -1;
    std::size_t most_threads = 0;
    std::set<cpu_list> thread_cpus;     // every thread's CPUs seen
    std::vector<std::string> environment;  // while the engine's threads ran
};

class BatchThreadBinding : public SampledBatchRun {
protected:
    // The run on the given CPUs with the given variables.
    run_seen run_on(const cpu_list& cpus, const variable_settings& set)
    {
        cpu_set_t mask;
        CPU_ZERO(&mask);
        for (const int cpu : cpus) CPU_SET(cpu, &mask);
        run_seen seen;
        seen.status = run_sampled(set, [mask] { sched_setaffinity(0, sizeof mask, &mask); }, [&seen](qint64 pid) {
            const std::vector<cpu_list> threads = thread_cpus_of_process(pid);
            if (threads.size() > seen.most_threads) {
                seen.most_threads = threads.size();
                seen.environment = start_environment_of(pid);
            }
            seen.thread_cpus.insert(threads.begin(), threads.end());
        });
        return seen;
    }
};

TEST_F(BatchThreadBinding, TheBindingVariablesLeaveTheThreadsOnEveryCpuOfTheMask)
{
    const cpu_list mine = this_process_cpus();
    if (mine.size() < 2) GTEST_SKIP() << "needs two CPUs";
    // The last two: with three or more, the first CPU, where the runtime
    // would bind the first thread, lies outside the mask.
    const cpu_list two(std::prev(mine.end(), 2), mine.end());
    const QString every_cpu = QString::fromStdString(cpu_text(mine));
    const std::vector<variable_settings> cases = {
        {{"OMP_PROC_BIND", "true"}},
        {{"OMP_PLACES", "threads"}},
        {{"GOMP_CPU_AFFINITY", every_cpu}},
        {{"OMP_PROC_BIND", "true"}, {"OMP_PLACES", "threads"}, {"GOMP_CPU_AFFINITY", every_cpu}},
    };
    for (const variable_settings& set : cases) {
        std::string described;
        for (const auto& [name, value] : set) described += (name + "=" + value + " ").toStdString();
        SCOPED_TRACE(described + "on CPUs " + cpu_text(two));
        const run_seen seen = run_on(two, set);
        // Besides the main thread and the run's thread, one worker for the
        // second CPU.
        EXPECT_EQ(seen.most_threads, 3u);
        for (const cpu_list& cpus : seen.thread_cpus) EXPECT_EQ(cpu_text(cpus), cpu_text(two));
        for (const auto& [name, value] : set) {
            const std::string entry = (name + "=" + value).toStdString();
            EXPECT_NE(std::find(seen.environment.begin(), seen.environment.end(), entry), seen.environment.end())
                << entry << " is in the run's environment";
        }
    }
}

}  // namespace
