#include "viewer/population_thread.h"

namespace {

// The curves at the resolution asked for.
std::shared_ptr<const PopulationThread::Curves> CutCurves(const PickedCurves& made, std::uint64_t number,
                                                          const PopulationThread::Request& request)
{
    auto cut = std::make_shared<PopulationThread::Curves>();
    cut->number = number;
    cut->request = request;
    cut->picked.title = made.title;
    for (const Curve& curve : made.curves) {
        cut->picked.curves.push_back(CurveAtResolution(curve, request.resolution));
        cut->whole = cut->whole && cut->picked.curves.back().x.size() == curve.x.size();
    }
    return cut;
}

}  // namespace

PopulationThread::PopulationThread(Read read, std::function<void()> made) : made_(std::move(made))
{
    thread_ = std::thread([this, read = std::move(read)] { Run(read); });
}

PopulationThread::~PopulationThread()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::uint64_t PopulationThread::Ask(const Request& request)
{
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(mutex_);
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
    std::optional<std::pair<std::size_t, std::size_t>> madePick;
    PickedCurves made;
    while (const auto next = NextRequest()) {
        const auto& [number, request] = *next;
        const std::pair pick{request.zone, request.choice};
        if (series->curves && madePick != pick) {
            made = series->curves(request.zone, request.choice);
            madePick = pick;
        }
        std::shared_ptr<const Curves> cut = CutCurves(made, number, request);
        if (stop_)
            return;
        HandCurves(std::move(cut));
    }
}
