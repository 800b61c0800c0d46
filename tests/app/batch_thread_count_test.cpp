// A batch run starts no more engine threads than the CPUs it is given, as
// taskset or a batch system gives them, or OMP_NUM_THREADS allows: besides
// the main thread and the run's thread, one worker per further CPU.

#include "tests/support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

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

class BatchThreadCount : public testing::Test {
protected:
    void SetUp() override
    {
        const fs::path examples = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
        fs::copy(examples / "atomic_data", dir.path() / "atomic_data", fs::copy_options::recursive);
        fs::copy(examples / "data", dir.path() / "data", fs::copy_options::recursive);
        fs::copy_file(examples / "exodus_1d_nonlocal.spw", dir.path() / "nonlocal.spw");
    }

    // The most threads the non-local example's run had, sampled until it
    // ended (the engine's workers stay until the process ends).
    int most_threads(const std::function<void()>& in_child, const char* omp_num_threads)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "OMP_NUM_THREADS"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(dir.path().string()));
        environment.insert(QStringLiteral("VUV_ZOZEVUDATA_DIR"),
                           QString::fromStdString((dir.path() / "atomic_data").string()));
        if (omp_num_threads != nullptr)
            environment.insert(QStringLiteral("OMP_NUM_THREADS"), QString::fromLatin1(omp_num_threads));
        QProcess process;
        process.setProcessEnvironment(environment);
        if (in_child) process.setChildProcessModifier(in_child);
        const fs::path out = dir.path() / ("out" + std::to_string(++runs));
        fs::create_directories(out);
        process.start(QStringLiteral(DIDEVOD_EXECUTABLE),
                      {"-b", "-i", QString::fromStdString((dir.path() / "nonlocal.spw").string()), "-o", "r", "-d",
                       QString::fromStdString(out.string())});
        EXPECT_TRUE(process.waitForStarted());
        const qint64 pid = process.processId();
        int most = 0;
        while (!process.waitForFinished(1)) most = std::max(most, threads_of(pid));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
        return most;
    }

    didevod::test::TempDir dir;
    int runs = 0;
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
