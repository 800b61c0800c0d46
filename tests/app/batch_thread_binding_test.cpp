// A batch run's threads keep to the CPUs of its affinity mask, all of them,
// whatever the OpenMP runtime's binding variables say: the runtime comes
// into the process before main and would bind the first thread to the first
// of its places, one CPU of the mask or one outside it, and every thread the
// engine starts would inherit that CPU. The variables stay in the
// environment the program gives the programs it starts, as a program it
// starts at the run's end receives it.

#include "tests/app/sampled_batch_run.h"
#include "tests/support/environment_dump.h"
#include "tests/support/openmp_binding_cases.h"
#include "tests/support/process_cpus.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using didevod::test::cpu_list;
using didevod::test::cpu_text;

// What the samples of a run showed.
struct run_seen {
    int status = -1;
    std::size_t most_threads = 0;
    std::set<cpu_list> thread_cpus;     // every thread's CPUs seen
    std::vector<std::string> environment;  // a program started as the run ended received
};

class BatchThreadBinding : public SampledBatchRun {
protected:
    // The run on the given CPUs with the given variables.
    run_seen run_on(const cpu_list& cpus, const variable_settings& set)
    {
        const cpu_set_t mask = didevod::test::cpu_mask_of(cpus);
        run_seen seen;
        const didevod::test::environment_dump dump(dir.path() / ("environment" + std::to_string(runs)));
        seen.status = run_sampled(
            set, [mask] { sched_setaffinity(0, sizeof mask, &mask); },
            [&seen](qint64 pid) {
                const std::vector<cpu_list> threads = didevod::test::thread_cpus_of_process(pid);
                seen.most_threads = std::max(seen.most_threads, threads.size());
                seen.thread_cpus.insert(threads.begin(), threads.end());
            },
            [&dump](QProcessEnvironment& environment) { dump.add_to(environment); });
        seen.environment = dump.written();
        return seen;
    }
};

TEST_F(BatchThreadBinding, TheBindingVariablesLeaveTheThreadsOnEveryCpuOfTheMask)
{
    const cpu_list mine = didevod::test::this_process_cpus();
    if (mine.size() < 2) GTEST_SKIP() << "needs two CPUs";
    const cpu_list two = didevod::test::last_two_cpus(mine);
    for (const variable_settings& set : didevod::test::openmp_binding_cases(mine)) {
        SCOPED_TRACE(didevod::test::settings_text(set) + " on CPUs " + cpu_text(two));
        const run_seen seen = run_on(two, set);
        // Besides the main thread and the run's thread, one worker for the
        // second CPU.
        EXPECT_EQ(seen.most_threads, 3u);
        for (const cpu_list& cpus : seen.thread_cpus) EXPECT_EQ(cpu_text(cpus), cpu_text(two));
        for (const std::string& entry : didevod::test::environment_entries(set))
            EXPECT_NE(std::find(seen.environment.begin(), seen.environment.end(), entry), seen.environment.end())
                << entry << " is in the environment of a program the run starts";
        EXPECT_EQ(std::count_if(seen.environment.begin(), seen.environment.end(),
                                [](const std::string& entry) { return entry.starts_with("OMP_NUM_THREADS="); }),
                  0)
            << "no thread count of the run's own";
    }
}

}  // namespace
