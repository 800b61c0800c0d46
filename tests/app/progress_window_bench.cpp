// Every pixel of a run's image reaches the progress monitor as one event
// while the engine waits for it: the cost per event must not grow with the
// number of pixels, and no event may paint at once.

#include "app/engine_events.h"
#include "app/progress_controller.h"
#include "app/progress_wgt_impl.h"
#include "app/simulation_run_info.h"
#include "setup/image_plane_display.h"
#include "tests/app/monitored_image_run.h"
#include "tests/app/test_application.h"
#include "tests/app/run_control_support.h"
#include "workspace/engine_input_record.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {


// Counts the paint events delivered anywhere while it is installed.
class PaintCounter : public QObject {
public:
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    long paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void PixelEventsThroughTheMonitor(benchmark::State& state)
{
    didevod::test::OffscreenTestApplication();
    const auto pixels = static_cast<int>(state.range(0));
    MonitoredImageRun run(pixels);
    ProgressWgtImpl& monitor = *run.monitor;
    monitor.DisplayInformationEvent(InformationEvent(18, QString(), pixels, -1, -1, -1.0));

    long paintsDuringEvents = 0;
    for (auto _ : state) {
        const PaintCounter counter;
        for (int pixel = 1; pixel <= pixels; ++pixel)
            monitor.DisplayInformationEvent(InformationEvent(24, QString(), pixel, -1, -1, 1e10 / pixel));
        paintsDuringEvents += counter.paints;
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["paints_during_events"] = static_cast<double>(paintsDuringEvents);
    if (paintsDuringEvents != 0)
        state.SkipWithError("an event painted at once");
    state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(PixelEventsThroughTheMonitor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
