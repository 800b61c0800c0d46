/*
 * Runs a worker that reads one series and then answers picks one after another, exchanging
 * requests and results with the asking side through single slots under one mutex. Ask fills the
 * waiting slot, NextRequest empties it, and the Hand methods fill the result slots, wake waiters
 * and call made_. The numbers from Ask, counted from 1, tell which pick a result answers.
 */
#include "viewer/population_thread.h"

#include "plot/started_thread.h"

namespace {

// The pick's curves whole, as their plots take them.
std::shared_ptr<const PopulationThread::Curves> MadeCurves(PickedCurves picked, std::uint64_t number,
                                                           const PopulationThread::Request& request)
{
    auto made = std::make_shared<PopulationThread::Curves>();
    made->number = number;
    made->request = request;
    made->title = picked.title;
    for (Curve& curve : picked.curves) {
        // Both are taken from the curve before the next statement moves it away.
        PointsDrawn<int> first = FirstDrawnPoints(curve);
        CurveColumns columns = CurveColumnsOf(curve);
        made->curves.push_back(
            {std::make_shared<const Curve>(std::move(curve)), std::move(columns), std::move(first)});
    }
    return made;
}

}  // namespace

PopulationThread::PopulationThread(Read read, std::function<void()> made) : made_(std::move(made))
{
    thread_ = StartThread([this, read = std::move(read)] { Run(read); });
    if (!thread_) {
        // With no curves function in the series, the view asks for no pick, which nothing would
        // answer. Here made_ is called from within the constructor.
        PopulationSeries refused;
        refused.problem = ThreadNotStartedText(QStringLiteral("reading"));
        HandSeries(std::make_shared<const PopulationSeries>(std::move(refused)));
    }
}

PopulationThread::~PopulationThread()
{
    {
        // Set under the lock although atomic: otherwise it could change between the worker's test
        // and its sleep, the notification would be lost and join would wait forever.
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_)
        thread_->join();
}

std::uint64_t PopulationThread::Ask(const Request& request)
{
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(mutex_);
        // Replaces a pick not yet taken up: if 2 and 3 are asked while 1 is being made, 2 is never
        // made.
        waiting_ = request;
        number = ++asked_;
    }
    changed_.notify_all();
    return number;
}

std::shared_ptr<const PopulationSeries> PopulationThread::TakeSeries()
{
    const std::lock_guard lock(mutex_);
    return std::exchange(series_, nullptr);
}

std::shared_ptr<const PopulationThread::Curves> PopulationThread::TakeCurves()
{
    const std::lock_guard lock(mutex_);
    return std::exchange(curves_, nullptr);
}

void PopulationThread::WaitUntilAnswered()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return seriesMade_ && answered_ == asked_; });
}

std::optional<std::pair<std::uint64_t, PopulationThread::Request>> PopulationThread::NextRequest()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stop_ || waiting_; });
    if (stop_)
        return std::nullopt;
    const Request request = *waiting_;
    waiting_.reset();
    // asked_ is this request's number, since Ask sets both under one lock.
    return std::pair{asked_, request};
}

void PopulationThread::HandSeries(std::shared_ptr<const PopulationSeries> series)
{
    {
        const std::lock_guard lock(mutex_);
        series_ = std::move(series);
        seriesMade_ = true;
    }
    changed_.notify_all();
    // Called without the lock, so that made_ may itself take the series.
    made_();
}

void PopulationThread::HandCurves(std::shared_ptr<const Curves> curves)
{
    {
        const std::lock_guard lock(mutex_);
        answered_ = curves->number;
        curves_ = std::move(curves);
    }
    changed_.notify_all();
    made_();
}

void PopulationThread::Run(const Read& read)
{
    auto series = std::make_shared<const PopulationSeries>(read(stop_));
    if (stop_)
        return;
    HandSeries(series);
    while (const auto next = NextRequest()) {
        const auto& [number, request] = *next;
        // Without a curves function the answer is empty but still handed on, so WaitUntilAnswered
        // can end.
        PickedCurves picked = series->curves ? series->curves(request.zone, request.choice) : PickedCurves{};
        std::shared_ptr<const Curves> made = MadeCurves(std::move(picked), number, request);
        if (stop_)
            return;
        HandCurves(std::move(made));
    }
}
