// A megapixel image's reports, made at the engine's rate on a thread of
// their own, reach the progress monitor while its thread runs its event
// loop: how long after the last report the monitor shows "Simulation
// completed.", the longest time its thread goes without returning to the
// event loop, and the peak of resident memory meanwhile.

#include "app/engine_events.h"
#include "app/progress_controller.h"
#include "app/progress_wgt_impl.h"
#include "app/simulation_run_info.h"
#include "setup/image_plane_display.h"
#include "tests/app/monitored_image_run.h"
#include "tests/app/run_control_support.h"
#include "tests/app/test_application.h"
#include "workspace/engine_input_record.h"

#include <QElapsedTimer>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {


// The peak of resident memory (kB) since the last reset.
long PeakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// What the engine reports for one pixel of a disk's image: the depth bar's
// reset and total, its segments, the line of sight's end, the pixel and the
// pixel count.
void ReportPixel(int pixel)
{
    constexpr int kSegments = 2;
    PostInfoMessage(12, "");
    PostInfoMessageInt(19, "", kSegments + 1);
    for (int segment = 1; segment <= kSegments; ++segment)
        PostInfoMessageInt(15, "", segment);
    PostInfoMessageInt(33, "", 1);
    PostInfoValues(24, "", pixel, -1, -1, 1e6 / pixel);
    PostInfoMessageInt(13, "", pixel);
}

bool LogShowsCompletion(const ProgressWgtImpl& monitor)
{
    return monitor.m_logTextEdit->toPlainText().endsWith(QStringLiteral("Simulation completed."));
}

// range(0): pixels; range(1): microseconds of engine work a pixel (46 for
// the 1001 x 1000 disk in batch).
void MegapixelReportsAtTheEnginesRate(benchmark::State& state)
{
    didevod::test::OffscreenTestApplication();
    const auto pixels = static_cast<int>(state.range(0));
    const std::chrono::microseconds perPixel(state.range(1));
    MonitoredImageRun run(pixels);
    ProgressWgtImpl& monitor = *run.monitor;

    double catchUpMs = 0.0;
    double longestHoldMs = 0.0;
    long peakKb = 0;
    for (auto _ : state) {
        ResetPeakResident();
        std::atomic<bool> reported{false};
        QElapsedTimer sinceLastReport;
        std::thread engineThread([&] {
            PostInfoMessageInt(18, "", pixels);
            PostInfoMessageInt(4, "Simulation started for time index ", 1);
            const auto start = std::chrono::steady_clock::now();
            for (int pixel = 1; pixel <= pixels; ++pixel) {
                ReportPixel(pixel);
                if (pixel % 1000 == 0)
                    std::this_thread::sleep_until(start + perPixel * pixel);
            }
            PostInfoMessage(3, "");
            sinceLastReport.start();
            reported = true;
        });
        // The event loop's turns: the longest gap between two is the longest hold.
        QElapsedTimer sinceTurn;
        sinceTurn.start();
        qint64 longestNs = 0;
        QTimer turns;
        QObject::connect(&turns, &QTimer::timeout, [&] {
            longestNs = std::max(longestNs, sinceTurn.nsecsElapsed());
            sinceTurn.restart();
        });
        turns.start(0);
        while (!(reported && LogShowsCompletion(monitor)))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        catchUpMs = static_cast<double>(sinceLastReport.nsecsElapsed()) / 1e6;
        turns.stop();
        engineThread.join();
        longestHoldMs = static_cast<double>(longestNs) / 1e6;
        peakKb = PeakResidentKb();
        monitor.AppendLog(QString());
    }
    state.counters["completed_after_last_report_ms"] = catchUpMs;
    state.counters["longest_hold_ms"] = longestHoldMs;
    state.counters["peak_resident_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["pixels_shown"] = static_cast<double>(run.image.pixels);
}
BENCHMARK(MegapixelReportsAtTheEnginesRate)
    ->Args({100000, 46})
    ->Args({1000000, 46})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
