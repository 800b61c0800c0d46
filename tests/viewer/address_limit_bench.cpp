// The viewer started as a user starts it on the shipped sphere_disk_filters
// run, under a limit on the address space (`ulimit -v`, in kB as ulimit
// takes it; 0: no limit), four times a limit, each watched for
// kLimitWatchSeconds: how many starts ended by a signal ("crashes"), ended with
// "Memory allocation error." and status 3 ("refusals"), or still showed the
// run at the end ("shown"); and the largest peak address space of a start
// (VmPeak, "address_peak_MB").
//
// Measured on 8 CPUs at a load of 45-50, each start watched 15 s (before:
// the viewer as it was, started the same way by hand, 1-3 starts a limit;
// after: this benchmark, 4 starts a limit):
//   limit      before                                  after
//   none       shown, peak 2.4 GB                      shown 4, peak 2.3 GB
//   1000000    held at the limit (996 MB) 3 of 3, a    shown 4, peak 597 MB (the
//              paint waiting for a pool thread that    room asked for included;
//              could not start; the issue saw signal   570 MB held)
//              11 in 5 of 6
//   700000     signal 11                               shown 4, peak 597 MB
//   500000     signal 11                               refusals 4
//   300000     no OpenGL, status 1                     no OpenGL, status 1 (none counted)
//
// The graphs draw with OpenGL: run on an X display, in software,
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
//     build/tests/viewer/viewer_bench --benchmark_filter=ViewerUnderAddressLimit

#include "tests/viewer/engine_runs.h"

#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <sys/resource.h>

using namespace didevod::test;

namespace {

constexpr int kLimitWatchSeconds = 15;
constexpr int kStartsPerLimit = 4;

// The peak address space of the process `pid` in megabytes (VmPeak).
double AddressPeakMegabytes(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmPeak:", 0) == 0)
            return std::stod(line.substr(7)) / 1024.0;
    return 0.0;
}

struct LimitedStart {
    bool crashed = false;
    bool refused = false;
    bool shown = false;
    double addressPeakMegabytes = 0.0;
};

LimitedStart StartViewerUnderLimit(const QString& run, long limitKilobytes)
{
    QProcess viewer;
    viewer.setProcessChannelMode(QProcess::MergedChannels);
    viewer.setChildProcessModifier([limitKilobytes] {
        if (limitKilobytes == 0)
            return;
        const rlimit limit{static_cast<rlim_t>(limitKilobytes) * 1024, static_cast<rlim_t>(limitKilobytes) * 1024};
        setrlimit(RLIMIT_AS, &limit);
    });
    viewer.start(QStringLiteral(DIDEVOD_VIEWER_EXECUTABLE), {run});
    LimitedStart start;
    if (!viewer.waitForFinished(kLimitWatchSeconds * 1000)) {
        start.shown = viewer.state() == QProcess::Running;
        start.addressPeakMegabytes = AddressPeakMegabytes(viewer.processId());
        viewer.kill();
        viewer.waitForFinished();
        return start;
    }
    start.crashed = viewer.exitStatus() == QProcess::CrashExit;
    start.refused = !start.crashed && viewer.exitCode() == 3 &&
                    viewer.readAll().contains("Memory allocation error.");
    return start;
}

void ViewerUnderAddressLimit(benchmark::State& state)
{
    const QString run = Q(RunDirectoryOf(SphereDiskFiltersRun()));
    int crashes = 0, refusals = 0, shown = 0;
    double addressPeak = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < kStartsPerLimit; ++i) {
            const LimitedStart start = StartViewerUnderLimit(run, static_cast<long>(state.range(0)));
            crashes += start.crashed;
            refusals += start.refused;
            shown += start.shown;
            addressPeak = std::max(addressPeak, start.addressPeakMegabytes);
        }
    }
    state.counters["crashes"] = crashes;
    state.counters["refusals"] = refusals;
    state.counters["shown"] = shown;
    state.counters["address_peak_MB"] = addressPeak;
}

}  // namespace

BENCHMARK(ViewerUnderAddressLimit)
    ->Arg(0)
    ->Arg(1000000)
    ->Arg(700000)
    ->Arg(500000)
    ->Arg(300000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
