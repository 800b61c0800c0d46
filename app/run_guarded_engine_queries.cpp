/*
 * Stands between the callers of engine queries and the engine, deciding for each query whether it
 * runs at once, runs as a read off the window's thread, or is refused. Queries of the simulation
 * file go through AskReading, which wraps them in Ask; the others call Ask directly. Ask makes the
 * decision to refuse, AskReading chooses the thread. A draw's work takes the same path through
 * Prepare, and a thread-local flag then lets the queries inside it pass straight to the engine.
 * The living objects share one list, whose last entry serves the draws.
 */
#include "app/run_guarded_engine_queries.h"

#include "app/message_helpers.h"
#include "app/run_active_warning.h"
#include "app/window_hydro_file_read.h"
#include "display/selection_draws.h"
#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/hydro_file_queries.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/state/engine_error.h"
#include "setup/hydro_file_info_record.h"

#include <QApplication>
#include <QThread>

#include <cstdint>
#include <vector>

namespace {

// While it lives, an engine error is not posted as the failure of a step:
// a query runs outside the steps of a run, returns its failure as its status
// and shows its own message.
class UnpostedEngineErrors {
public:
    // The destructor connects the standard posts rather than restoring an earlier hook, so nested
    // objects would turn posting on again when the inner one ends.
    UnpostedEngineErrors() { set_engine_error_post_hook(nullptr); }
    ~UnpostedEngineErrors() { connect_engine_error_posts(); }
    UnpostedEngineErrors(const UnpostedEngineErrors&) = delete;
    UnpostedEngineErrors& operator=(const UnpostedEngineErrors&) = delete;
};

// The same value as the refusal during a run; a stop is told apart by the
// SelectionDraws::MarkReadStopped call that goes with it.
constexpr int kStopped = 1;
constexpr std::int32_t kStopRequest = 2;  // as the read's Cancel requests

bool OnWindowThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !IsNoGuiMode() && application != nullptr && QThread::currentThread() == application->thread();
}

// Whether a read asked now would hold the window's thread: in a window, on
// its thread, outside the polled read of a start.
bool ReadsOnWindowThread()
{
    // With a polled read already set up, the query belongs to that read and runs in place instead
    // of opening another one.
    return OnWindowThread() && polled_reads() == nullptr;
}

// True on the thread of a draw's work while it runs: its queries are that
// read's, not a run's.
thread_local bool preparingDraw = false;

class PreparingDraw {
public:
    PreparingDraw() { preparingDraw = true; }
    ~PreparingDraw() { preparingDraw = false; }
    PreparingDraw(const PreparingDraw&) = delete;
    PreparingDraw& operator=(const PreparingDraw&) = delete;
};

// The objects that live, oldest first; made and ended on the window's thread.
std::vector<RunGuardedEngineQueries*>& LivingQueries()
{
    static std::vector<RunGuardedEngineQueries*> living;
    return living;
}

}  // namespace

RunGuardedEngineQueries::RunGuardedEngineQueries(EngineQueries& engine, std::function<bool()> simulationRunning)
    : engine_(engine), simulationRunning_(std::move(simulationRunning))
{
    LivingQueries().push_back(this);
    InstallNewestPreparer();
}

RunGuardedEngineQueries::~RunGuardedEngineQueries()
{
    // The list must lose this object before the preparer is chosen again, as the installed
    // callback holds a raw pointer to it. With A and B living, ending B installs A, while ending A
    // leaves B in charge.
    std::erase(LivingQueries(), this);
    InstallNewestPreparer();
}

void RunGuardedEngineQueries::InstallNewestPreparer()
{
    if (LivingQueries().empty()) {
        SelectionDraws::InstallPreparer({});
        return;
    }
    RunGuardedEngineQueries* newest = LivingQueries().back();
    // The second callback raises the abort request only while a window read is running, so a stop
    // that comes with no read under way leaves no request pending.
    SelectionDraws::InstallPreparer(
        [newest](const std::function<void()>& work) { return newest->Prepare(work); },
        [] {
            if (WindowReadsHydroFile())
                SetAbortRequest(kStopRequest);
        },
        // The work runs in the window read's polled reading: it looks at the
        // stop by the work done, as the read's own loops do.
        reading_stop_after);
}

bool RunGuardedEngineQueries::Prepare(const std::function<void()>& work)
{
    // The work counts as one query that returns 0. Any other status, from a stop or from the
    // refusal during a run, means that the draw's data is not complete, and gives false.
    return AskReading([&](EngineQueries&) {
               // Set inside the lambda because the flag is thread-local: it has to be raised on
               // the thread that runs the work, not on the one that asked.
               const PreparingDraw preparing;
               work();
               return 0;
           }) == 0;
}

template <typename Query>
int RunGuardedEngineQueries::Ask(Query query, DuringWindowRead during)
{
    // The outer Ask has already made the checks and keeps engine error posts off until the work
    // ends. Going through them again here would let the inner guard reconnect the posts too early.
    if (preparingDraw)
        return query(engine_);
    // Tested before the running simulation, so that a query arriving through the window's events
    // during a read is not answered with the run-active warning.
    if (OnWindowThread() && WindowReadsHydroFile()) {
        if (during == DuringWindowRead::kAnswered)
            return query(engine_);
        SelectionDraws::MarkReadStopped();
        return kStopped;
    }
    if (simulationRunning_()) {
        ShowRunActiveWarning();
        return 1;
    }
    // Held until the query has returned, including the whole time AskReading waits for a read on
    // another thread.
    const UnpostedEngineErrors unposted;
    return query(engine_);
}

QString RunGuardedEngineQueries::EngineFileName()
{
    return QString::fromStdString(hydro_file_info().file_path);
}

template <typename Query>
int RunGuardedEngineQueries::AskReading(Query query, const std::function<QString()>& fileName)
{
    return Ask([&](EngineQueries& engine) {
        // Decided inside Ask, so a refused query never opens the read's dialog.
        if (!ReadsOnWindowThread())
            return query(engine);
        QWidget* asker = SelectionDraws::AskingWindow();
        // The file name is evaluated here, before the read starts. Without a window that draws,
        // the active window becomes the dialog's parent.
        const RunStartRead read = ReadHydroFileForWindow([&] { return query(engine); }, fileName(),
                                                         asker != nullptr ? asker : QApplication::activeWindow());
        // Even a read that finished counts as stopped when its draw's window is gone, and its
        // status is then dropped.
        if (!read.stopped && !SelectionDraws::WindowGone())
            return read.status;
        SelectionDraws::MarkReadStopped();
        return kStopped;
    });
}

int RunGuardedEngineQueries::GetHydroFileInfo(HydroFileInfoRecord& record)
{
    return AskReading([&](EngineQueries& engine) { return engine.GetHydroFileInfo(record); },
                      [&] {
                          const char* name = record.fileName;
                          // The length is bounded by the field's size, so a name that fills the
                          // field without a NUL is not read past its end.
                          return QString::fromLocal8Bit(name, qstrnlen(name, sizeof record.fileName));
                      });
}

int RunGuardedEngineQueries::GetNetCDFHydroData(int timeIndex, int variable, std::span<double> values)
{
    return AskReading([&](EngineQueries& engine) { return engine.GetNetCDFHydroData(timeIndex, variable, values); });
}

int RunGuardedEngineQueries::GetHydroGridData(int timeIndex, std::span<double> positions, int nodePositionReadMode,
                                              int numNodes)
{
    return AskReading([&](EngineQueries& engine) {
        return engine.GetHydroGridData(timeIndex, positions, nodePositionReadMode, numNodes);
    });
}

int RunGuardedEngineQueries::GetLspElecBinBounds(std::span<double> bounds)
{
    return AskReading([&](EngineQueries& engine) { return engine.GetLspElecBinBounds(bounds); });
}

int RunGuardedEngineQueries::GetLspPlotData(int timeIndex, int material, int variable, std::span<double> values)
{
    return AskReading([&](EngineQueries& engine) { return engine.GetLspPlotData(timeIndex, material, variable, values); });
}

int RunGuardedEngineQueries::GetLspHydroData(int timeIndex, int bin, std::span<double> values)
{
    return AskReading([&](EngineQueries& engine) { return engine.GetLspHydroData(timeIndex, bin, values); });
}

int RunGuardedEngineQueries::GetLspHotDataPerZone(int timeIndex, int zone, std::span<double> values)
{
    return AskReading([&](EngineQueries& engine) { return engine.GetLspHotDataPerZone(timeIndex, zone, values); });
}

int RunGuardedEngineQueries::StoreRunInputInEngine(const EngineInputRecord& record)
{
    return Ask([&](EngineQueries& engine) { return engine.StoreRunInputInEngine(record); });
}

int RunGuardedEngineQueries::PrepareEngineLOSGeometry(const EngineInputRecord& record)
{
    return Ask([&](EngineQueries& engine) { return engine.PrepareEngineLOSGeometry(record); });
}

int RunGuardedEngineQueries::GetEngineGridData(int los, int backlighterPoint, Vector3& start, Vector3& end,
                                               Vector3& detectorGridPoint)
{
    return Ask(
        [&](EngineQueries& engine) {
            // Geometry only, so it is answered even while a window read holds the engine's
            // readers.
            return engine.GetEngineGridData(los, backlighterPoint, start, end, detectorGridPoint);
        },
        DuringWindowRead::kAnswered);
}

int RunGuardedEngineQueries::GetCrystalDetectorVectors(Vector3& rowlandCentre, Vector3& crystalPoint, Vector3& curvatureCentre,
                                                       Vector3& backlighterPoint)
{
    return Ask(
        [&](EngineQueries& engine) {
            return engine.GetCrystalDetectorVectors(rowlandCentre, crystalPoint, curvatureCentre, backlighterPoint);
        },
        DuringWindowRead::kAnswered);
}
