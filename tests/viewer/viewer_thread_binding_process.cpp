// The viewer's threads keep to the CPUs of its affinity mask, all of them,
// whatever the OpenMP runtime's binding variables say: the runtime comes
// into the viewer before main with the plot library's expression parser,
// and bound, it would put the first thread, and every thread started after
// it (the background work's, the software GL renderer's), on the first of
// its places, one CPU of the mask or one outside it. The variables stay in
// the environment the viewer gives the programs it starts, as a program it
// starts once its window is up receives it.

#include "tests/support/environment_dump.h"
#include "tests/support/openmp_binding_cases.h"
#include "tests/support/process_cpus.h"
#include "tests/support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <string>
#include <vector>

namespace {

using didevod::test::cpu_list;
using didevod::test::cpu_text;
using didevod::test::variable_settings;

// The viewer once its threads had held still for a while: the threads it
// keeps beside its window. The software GL driver starts a thread of its
// own for a moment as it loads, which sets itself on each CPU of the
// machine in turn to learn its caches: the driver's own choice, and not a
// thread that works for the viewer.
struct viewer_seen {
    bool stayed_up = false;
    std::vector<cpu_list> thread_cpus;  // each thread's CPUs
    std::vector<std::string> environment;
    std::string errors;
};

class ViewerThreadBinding : public testing::Test {
protected:
    // The viewer with no run to show, on the given CPUs with the given
    // variables, sampled every millisecond until its number of threads has
    // not changed for a few seconds, then ended.
    viewer_seen start_viewer_on(const cpu_list& cpus, const variable_settings& set)
    {
        QProcess process;
        process.setProcessEnvironment(environment_with(set));
        const cpu_set_t mask = didevod::test::cpu_mask_of(cpus);
        process.setChildProcessModifier([mask] { sched_setaffinity(0, sizeof mask, &mask); });
        process.start(QStringLiteral(DIDEVOD_VIEWER_EXECUTABLE), {});
        EXPECT_TRUE(process.waitForStarted());
        const qint64 pid = process.processId();

        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        auto last_change = start;
        viewer_seen seen;
        while (!process.waitForFinished(1) && clock::now() - last_change < std::chrono::seconds(3) &&
               clock::now() - start < std::chrono::seconds(60)) {
            std::vector<cpu_list> threads = didevod::test::thread_cpus_of_process(pid);
            if (threads.size() != seen.thread_cpus.size()) last_change = clock::now();
            seen.thread_cpus = std::move(threads);
        }
        seen.stayed_up = process.state() == QProcess::Running;
        if (seen.stayed_up) seen.environment = dump.ask(pid);
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
        seen.errors = process.readAllStandardError().toStdString();
        return seen;
    }

private:
    QProcessEnvironment environment_with(const variable_settings& set) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"OMP_NUM_THREADS", "OMP_PROC_BIND", "OMP_PLACES", "GOMP_CPU_AFFINITY"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
        // The software GL driver writes its shader cache on a thread that
        // gives itself every CPU of the machine, whatever the process's
        // mask: the driver's own choice, which the test leaves out.
        environment.insert(QStringLiteral("MESA_SHADER_CACHE_DISABLE"), QStringLiteral("true"));
        for (const auto& [name, value] : set) environment.insert(name, value);
        dump.add_to(environment);
        return environment;
    }

    didevod::test::TempDir home;
    didevod::test::environment_dump dump{home.path() / "environment"};
};

TEST_F(ViewerThreadBinding, TheBindingVariablesLeaveTheThreadsOnEveryCpuOfTheMask)
{
    const cpu_list mine = didevod::test::this_process_cpus();
    if (mine.size() < 2) GTEST_SKIP() << "needs two CPUs";
    const cpu_list two = didevod::test::last_two_cpus(mine);
    for (const variable_settings& set : didevod::test::openmp_binding_cases(mine)) {
        SCOPED_TRACE(didevod::test::settings_text(set) + " on CPUs " + cpu_text(two));
        const viewer_seen seen = start_viewer_on(two, set);
        ASSERT_TRUE(seen.stayed_up) << seen.errors;
        // At least the main thread, the display's event reader and the GL
        // renderer's: the viewer had made its window.
        EXPECT_GE(seen.thread_cpus.size(), 3u);
        for (const cpu_list& cpus : seen.thread_cpus) EXPECT_EQ(cpu_text(cpus), cpu_text(two));
        for (const std::string& entry : didevod::test::environment_entries(set))
            EXPECT_NE(std::find(seen.environment.begin(), seen.environment.end(), entry), seen.environment.end())
                << entry << " is in the environment of a program the viewer starts";
        EXPECT_EQ(std::count_if(seen.environment.begin(), seen.environment.end(),
                                [](const std::string& entry) { return entry.starts_with("OMP_NUM_THREADS="); }),
                  0)
            << "no thread count of the viewer's own";
    }
}

}  // namespace
