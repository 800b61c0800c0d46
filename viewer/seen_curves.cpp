#include "viewer/seen_curves.h"

#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "plot/double_array.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/started_thread.h"
#include "plot/thread_handover.h"
#include "viewer/cutting_thread.h"
#include "viewer/seen_resolution_keeper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// The pixel columns across the widest screen.
constexpr int kWidestScreenColumns = 8192;

// The pixels across and up the image of a curve drawn from one, until its
// graph has it cut for itself: about those of a graph on a common screen.
// The image is drawn stretched to the graph's box meanwhile, right at no
// size but its own, and one of the widest screen's would hold 400 MB with
// its point grid for a picture no better.
constexpr int kFirstImageSide = 1024;

// The points of a plot's copy made in one step of the window's thread: a
// millisecond of copying.
constexpr std::size_t kPointsACopyStep = std::size_t(1) << 17;

CurveCopyStepMeter curveCopyStepMeter = nullptr;
std::atomic<FirstCutMeter> firstCutMeter = nullptr;

// Points first ... first + removed - 1 of a curve gave way to x and y.
struct ReplacedPoints {
    std::size_t first = 0;
    std::size_t removed = 0;
    std::vector<double> x;
    std::vector<double> y;
};
using Replacements = std::vector<std::shared_ptr<const ReplacedPoints>>;

// The plot's points that replaced others, as they are now.
std::shared_ptr<const ReplacedPoints> ReplacedPointsOf(const VPlotData& plot, int first, int removed, int inserted)
{
    const DoubleArray x = plot.GetXValues();
    const DoubleArray y = plot.GetYValues();
    auto replaced = std::make_shared<ReplacedPoints>();
    replaced->first = static_cast<std::size_t>(first);
    replaced->removed = static_cast<std::size_t>(removed);
    replaced->x.assign(x.Values().begin() + first, x.Values().begin() + first + inserted);
    replaced->y.assign(y.Values().begin() + first, y.Values().begin() + first + inserted);
    return replaced;
}

void Replace(std::vector<double>& values, std::size_t first, std::size_t removed, const std::vector<double>& by)
{
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(first);
    if (removed == by.size()) {
        std::copy(by.begin(), by.end(), at);
        return;
    }
    values.insert(values.erase(at, at + static_cast<std::ptrdiff_t>(removed)), by.begin(), by.end());
}

// The curve with the replacements made in their order.
std::shared_ptr<const Curve> WithReplacements(const Curve& curve, const Replacements& replacements)
{
    auto edited = std::make_shared<Curve>(curve);
    for (const auto& replaced : replacements) {
        Replace(edited->x, replaced->first, replaced->removed, replaced->x);
        Replace(edited->y, replaced->first, replaced->removed, replaced->y);
    }
    return edited;
}

// Keeps a curve's plot at the resolution its graph shows it at. The cuts
// are made of the keeper's own copy of the plot's points, which the cutting
// thread reads while the window's thread may change the plot's own (a data
// table's edit). Points replaced in the plot are copied as they are
// replaced, and the cutting thread makes them part of its copy; only a
// change of most values (a column's new values, a sort) copies every point,
// a step at a time between the window's other events, so that the copy of
// a curve of millions holds the window's thread no longer than a step. A
// change of the points while they are copied starts the copy again.
class CurveResolutionKeeper : public SeenResolutionKeeper {
public:
    // Null for no curve: the plot's points are copied first.
    CurveResolutionKeeper(VGLGraphWidget* graph, VPlotData* plot, std::shared_ptr<const Curve> curve)
        : SeenResolutionKeeper(graph),
          plot_(plot),
          curve_(std::move(curve)),
          count_(curve_ != nullptr ? curve_->x.size() : 0),
          copyWhole_(curve_ == nullptr || curve_->y.size() != count_)
    {
        // A plot taken out of its graph (a view's other pick) takes its keeper.
        connect(plot, &QObject::destroyed, this, &QObject::deleteLater);
        connect(plot, &VPlotData::PointsReplacedAt, this, &CurveResolutionKeeper::KeepReplaced);
        connect(plot, &VPlotData::SymbolIntervalChanged, this, &CurveResolutionKeeper::AskCutOnceSettled);
        connect(plot, &VPlotData::ValuesChanged, this, [this] {
            copyWhole_ = copyWhole_ || !replacing_;
            replacing_ = false;
            copy_.reset();
            curveChanged_ = true;
            latest_ = CurveResolution();
            AskCutOnceSettled();
        });
        AskCutOnceSettled();
    }

    // A cut of the curve running now ends within a few thousand points.
    ~CurveResolutionKeeper() override
    {
        *cutStop_ = true;
        CuttingThread::Instance().Settle(this, true);
    }

    // Also makes the rest of a copy under way at once.
    void WaitUntilCut()
    {
        SeenResolutionKeeper::WaitUntilCut();
        if (copy_) {
            while (copy_)
                CopyStep();
            SeenResolutionKeeper::WaitUntilCut();
        }
    }

private:
    // On the window's thread: the plot's points replaced, unless what is
    // known of the plot's points does not add up to them or most of them
    // were replaced.
    void KeepReplaced(int first, int removed, int inserted)
    {
        replacing_ = true;
        if (copyWhole_ || plot_ == nullptr)
            return;
        const auto count = static_cast<long long>(count_);
        // Half the points or more replaced are copied whole: the copy is
        // no larger, and the old one is let go.
        if (first < 0 || removed < 0 || inserted < 0 || first + removed > count ||
            count - removed + inserted != plot_->GetPairCount() || 2LL * inserted >= count) {
            copyWhole_ = true;
            return;
        }
        replaced_.push_back(ReplacedPointsOf(*plot_, first, removed, inserted));
        count_ = static_cast<std::size_t>(plot_->GetPairCount());
    }

    // On the window's thread.
    void AskCut() override
    {
        if (plot_ == nullptr)
            return;
        const CurveResolution resolution = PlotCurveResolution(*graph_, *plot_, false);
        if (resolution.columns <= 0 || resolution == latest_)
            return;
        if (copyWhole_) {
            // The cut is asked for once the copy is whole.
            StartCopy();
            return;
        }
        curveChanged_ = false;
        latest_ = resolution;
        const int asked = ++asked_;
        // The cut that runs is for a resolution no longer seen.
        *cutStop_ = true;
        cutStop_ = std::make_shared<std::atomic<bool>>(false);
        const bool cutting = CuttingThread::Instance().Ask(this, [this, curve = curve_, replaced = replaced_,
                                                                  resolution, asked, stop = cutStop_] {
            std::shared_ptr<const Curve> edited = replaced.empty() ? curve : WithReplacements(*curve, replaced);
            auto points =
                std::make_shared<PointsDrawn<int>>(DrawnPointsAtResolution(*edited, resolution, *stop));
            QueueHandedOver(this, [this, asked, points, curve, edited, applied = replaced.size()] {
                Adopt(curve, edited, applied);
                Place(asked, std::move(*points));
            });
        });
        // Without a thread to cut it, the curve stays as it is drawn until
        // the next resolution asks again.
        if (!cutting)
            latest_ = CurveResolution();
    }

    // On the window's thread: a copy of the plot's points begins, unless
    // one is under way.
    void StartCopy()
    {
        if (copy_)
            return;
        const auto count = static_cast<std::size_t>(plot_->GetPairCount());
        copy_.emplace();
        copy_->x.reserve(count);
        copy_->y.reserve(count);
        QTimer::singleShot(0, this, &CurveResolutionKeeper::CopyStep);
    }

    // On the window's thread: the next points of the copy; once it is
    // whole, it is the one cuts are made of, and the cut is asked for.
    void CopyStep()
    {
        if (!copy_ || plot_ == nullptr)
            return;
        const auto count = static_cast<std::size_t>(plot_->GetPairCount());
        const DoubleArray xs = plot_->GetXValues();
        const DoubleArray ys = plot_->GetYValues();
        const std::vector<double>& x = xs.Values();
        const std::vector<double>& y = ys.Values();
        const std::size_t done = copy_->x.size();
        if (done > count) {
            copy_.reset();
            StartCopy();
            return;
        }
        const std::size_t end = std::min(count, done + kPointsACopyStep);
        if (curveCopyStepMeter != nullptr)
            curveCopyStepMeter(end - done);
        const auto at = [](const std::vector<double>& values, std::size_t point) {
            return values.begin() + static_cast<std::ptrdiff_t>(point);
        };
        copy_->x.insert(copy_->x.end(), at(x, done), at(x, end));
        copy_->y.insert(copy_->y.end(), at(y, done), at(y, end));
        if (end < count) {
            QTimer::singleShot(0, this, &CurveResolutionKeeper::CopyStep);
            return;
        }
        curve_ = std::make_shared<const Curve>(std::move(*copy_));
        copy_.reset();
        count_ = curve_->x.size();
        replaced_.clear();
        copyWhole_ = false;
        AskCut();
    }

    // On the window's thread: the copy with the first `applied`
    // replacements made becomes the one later cuts are made of, unless it
    // was taken anew meanwhile.
    void Adopt(const std::shared_ptr<const Curve>& curve, std::shared_ptr<const Curve> edited, std::size_t applied)
    {
        if (applied == 0 || curve != curve_ || replaced_.size() < applied)
            return;
        curve_ = std::move(edited);
        replaced_.erase(replaced_.begin(), replaced_.begin() + static_cast<std::ptrdiff_t>(applied));
    }

    // On the window's thread, unless a later cut was asked for meanwhile
    // (of another resolution, or of changed points).
    void Place(int asked, PointsDrawn<int> drawn)
    {
        if (plot_ == nullptr || asked != asked_ || curveChanged_)
            return;
        plot_->SetDrawnPoints(std::move(drawn.points), std::move(drawn.breaks), std::move(drawn.image),
                              std::move(drawn.grid));
        graph_->update();
    }

    QPointer<VPlotData> plot_;
    std::shared_ptr<const Curve> curve_;  // the copy the cuts are made of, with replaced_; null before the first
    Replacements replaced_;               // points replaced in the plot since curve_ was taken
    std::size_t count_;                   // the plot's points, as curve_ with replaced_ holds them
    bool copyWhole_;                      // curve_ with replaced_ is not the plot's points
    std::optional<Curve> copy_;           // the copy of the plot's points under way
    bool replacing_ = false;              // ValuesChanged comes of replaced points
    bool curveChanged_ = false;           // the plot's points changed since the last cut was asked for
    CurveResolution latest_;              // the resolution last asked for
    int asked_ = 0;                       // the number of the cut last asked for
    // Set to end the cut last asked for early.
    std::shared_ptr<std::atomic<bool>> cutStop_ = std::make_shared<std::atomic<bool>>(false);
};

// Makes the curves asked for a graph, and cuts them for their first
// drawing, on the cutting thread, in the order asked for: the window's
// thread then only adds them, and the curve of millions of points is gone
// through off it.
class CurveMaking : public QObject {
public:
    explicit CurveMaking(VGLGraphWidget* graph) : QObject(graph) {}

    // The curve being made now is finished, its cut stopped within a few
    // thousand points; those waiting are dropped.
    ~CurveMaking() override
    {
        {
            const std::lock_guard lock(mutex_);
            waiting_.clear();
        }
        stop_ = true;
        CuttingThread::Instance().Settle(this, true);
    }

    // The graph's making, made with its first curve.
    static CurveMaking& Of(VGLGraphWidget* graph)
    {
        for (QObject* child : graph->children())
            if (auto* making = dynamic_cast<CurveMaking*>(child))
                return *making;
        return *new CurveMaking(graph);
    }

    void Ask(CurveMaker make, CurveMade made)
    {
        {
            const std::lock_guard lock(mutex_);
            waiting_.push_back({std::move(make), std::move(made)});
        }
        if (!CuttingThread::Instance().Ask(this, [this] { MakeWaiting(); }))
            RefuseWaiting();
    }

    void WaitUntilMade()
    {
        CuttingThread::Instance().Settle(this, false);
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }

private:
    struct Asked {
        CurveMaker make;
        CurveMade made;
    };

    // On the window's thread, when no thread could make them: each curve
    // waiting is told why it was not made, in the order asked for.
    void RefuseWaiting()
    {
        const QString refused = ThreadNotStartedText(QStringLiteral("drawing"));
        while (std::optional<Asked> asked = Next()) {
            auto made = std::make_shared<CurveMade>(std::move(asked->made));
            QueueHandedOver(this, [made, refused] { (*made)(std::nullopt, refused); });
        }
    }

    // On the cutting thread: each curve is handed to the window's thread as
    // it is made, so they come there in the order asked for.
    void MakeWaiting()
    {
        while (std::optional<Asked> asked = Next()) {
            auto problem = std::make_shared<QString>();
            std::optional<Curve> curve = asked->make(problem.get());
            auto result = std::make_shared<std::optional<CurveWithFirstPoints>>();
            if (curve) {
                PointsDrawn<int> first = FirstDrawnPoints(*curve, FirstCutStop());
                if (const FirstCutMeter meter = firstCutMeter.load())
                    meter(first.pointsGoneThrough, true, stop_);
                // The graph has gone: its columns, seconds of copying at
                // ten million points, would hold its close for nothing.
                if (first.stopped)
                    return;
                CurveColumns columns = CurveColumnsOf(*curve);
                result->emplace(CurveWithFirstPoints{std::make_shared<const Curve>(std::move(*curve)),
                                                     std::move(columns), std::move(first)});
            }
            auto made = std::make_shared<CurveMade>(std::move(asked->made));
            QueueHandedOver(this, [made, result, problem] { (*made)(std::move(*result), *problem); });
        }
    }

    // The first cut's stop: the graph gone. A meter set is told of the
    // points gone through at each look.
    CutStop FirstCutStop() const
    {
        const FirstCutMeter meter = firstCutMeter.load();
        if (meter == nullptr)
            return CutStop(stop_);
        return CutStop([this, meter, told = std::size_t(0)](std::int64_t points) mutable {
            told += std::size_t(points);
            meter(told, false, stop_);
            return stop_.load(std::memory_order_relaxed);
        });
    }

    std::optional<Asked> Next()
    {
        const std::lock_guard lock(mutex_);
        if (waiting_.empty())
            return std::nullopt;
        Asked next = std::move(waiting_.front());
        waiting_.pop_front();
        return next;
    }

    std::mutex mutex_;
    std::deque<Asked> waiting_;
    std::atomic<bool> stop_ = false;  // the graph goes: the cut under way is not waited for
};

}  // namespace

PointsDrawn<int> FirstDrawnPoints(const Curve& curve, const CutStop& stop)
{
    CurveResolution wholeOnAWideScreen;
    wholeOnAWideScreen.columns = kWidestScreenColumns;
    wholeOnAWideScreen.mostImageSide = kFirstImageSide;
    return DrawnPointsAtResolution(curve, wholeOnAWideScreen, stop);
}

void KeepCurveAtSeenResolution(VGLGraphWidget* graph, VPlotData* plot, std::shared_ptr<const Curve> curve,
                               PointsDrawn<int> first)
{
    // A data set changed in a table window that another graph shows holds
    // the user's values, not the curve's: the plot keeps the points drawn
    // that it took from the other graph's plot, and its cuts are made of a
    // copy of its own points.
    const auto* set = dynamic_cast<const DataSet*>(FindDataSetById(plot->GetDataSetId()));
    if (set != nullptr && set->IsChanged()) {
        new CurveResolutionKeeper(graph, plot, nullptr);
        return;
    }
    plot->SetDrawnPoints(std::move(first.points), std::move(first.breaks), std::move(first.image),
                         std::move(first.grid));
    new CurveResolutionKeeper(graph, plot, std::move(curve));
}

void MakeCurveOffWindowThread(VGLGraphWidget* graph, CurveMaker make, CurveMade made)
{
    CurveMaking::Of(graph).Ask(std::move(make), std::move(made));
}

void SetFirstCutMeter(FirstCutMeter meter)
{
    firstCutMeter = meter;
}

void SetCurveCopyStepMeter(CurveCopyStepMeter meter)
{
    curveCopyStepMeter = meter;
}

void WaitUntilCurvesCut(VGLGraphWidget* graph)
{
    for (QObject* child : graph->children())
        if (auto* making = dynamic_cast<CurveMaking*>(child))
            making->WaitUntilMade();
    for (QObject* child : graph->children())
        if (auto* keeper = dynamic_cast<CurveResolutionKeeper*>(child))
            keeper->WaitUntilCut();
}
