#include "display/line_plot_resolution.h"

#include "plot/double_array.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/started_thread.h"
#include "plot/thread_handover.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace {

// The points drawn at the resolution, as VPlotData::SetDrawnPoints takes
// them.
PointsDrawn<int> DrawnPointsAtResolution(const CurvePoints& points, const CurveResolution& resolution,
                                         const CutStop& stop = CutStop())
{
    return DrawnPointsAtResolution(*points.x, *points.y, resolution, stop);
}

// The plot's points as they are now: its values changed since its cut.
CurvePoints PointsOf(const VPlotData& plot)
{
    const auto count = static_cast<std::ptrdiff_t>(plot.GetPairCount());
    const DoubleArray x = plot.GetXValues();
    const DoubleArray y = plot.GetYValues();
    return {std::make_shared<const std::vector<double>>(x.Values().begin(), x.Values().begin() + count),
            std::make_shared<const std::vector<double>>(y.Values().begin(), y.Values().begin() + count)};
}

// Keeps a plot at its graph's resolution. One cut runs at a time, on a
// thread of its own; a cut asked for meanwhile runs after it, at the
// resolution latest asked for, the one that runs stopped. A cut of values
// the plot no longer holds, or stopped, is not put in.
class ResolutionKeeper : public QObject {
public:
    ResolutionKeeper(VGLGraphWidget* graph, VPlotData* plot, CurvePoints points)
        : QObject(plot), graph_(graph), plot_(plot), points_(std::move(points))
    {
        recut_.setSingleShot(true);
        recut_.setInterval(0);
        connect(&recut_, &QTimer::timeout, this, &ResolutionKeeper::AskCut);
        connect(graph->GetActiveLayer(), &VGraphLayer::AxisDataChanged, &recut_, qOverload<>(&QTimer::start));
        connect(plot, &VPlotData::ValuesChanged, this, [this] {
            pointsChanged_ = true;
            ++values_;
            recut_.start();
        });
        connect(plot, &VPlotData::SymbolIntervalChanged, &recut_, qOverload<>(&QTimer::start));
        graph->installEventFilter(this);
    }

    // The cut that runs ends first, stopped: it reads the points this
    // keeper holds.
    ~ResolutionKeeper() override
    {
        *cutStop_ = true;
        JoinCutter();
    }

    ResolutionKeeper(const ResolutionKeeper&) = delete;
    ResolutionKeeper& operator=(const ResolutionKeeper&) = delete;

    // A cut is asked for once the window's thread is free.
    void AskCutSoon() { recut_.start(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == graph_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            recut_.start();
        return false;
    }

    // Makes the cut asked for, if any, and waits until the last one is in the plot.
    void WaitUntilCut()
    {
        if (recut_.isActive()) {
            recut_.stop();
            AskCut();
        }
        while (cutting_) {
            JoinCutter();
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        }
    }

private:
    void AskCut()
    {
        if (plot_ == nullptr)
            return;
        if (!graph_->GetActiveLayer()->ContainsPlotId(plot_->GetId())) {
            // Put aside (a window's earlier time): its points are taken
            // again from the plot if it is shown again.
            points_ = {};
            pointsChanged_ = true;
            return;
        }
        const CurveResolution resolution = PlotCurveResolution(*graph_, *plot_, false);
        if (resolution.columns <= 0 || (resolution == latest_ && !pointsChanged_))
            return;
        if (pointsChanged_)
            points_ = PointsOf(*plot_);
        pointsChanged_ = false;
        latest_ = resolution;
        if (cutting_) {
            *cutStop_ = true;
            cutAgain_ = true;
            return;
        }
        StartCut();
    }

    void StartCut()
    {
        JoinCutter();  // it has handed its points over
        const int values = values_;
        cutStop_ = std::make_shared<std::atomic<bool>>(false);
        std::optional<std::thread> cutter =
            StartThread([this, points = points_, resolution = latest_, values, stop = cutStop_] {
                auto drawn = std::make_shared<PointsDrawn<int>>(DrawnPointsAtResolution(points, resolution, *stop));
                QueueHandedOver(this, [this, drawn, values] { Place(std::move(*drawn), values); });
            });
        if (!cutter) {
            // No thread to be had: the plot is still drawn as it is seen.
            Place(DrawnPointsAtResolution(points_, latest_), values);
            return;
        }
        cutting_ = true;
        cutter_ = std::move(cutter);
    }

    void JoinCutter()
    {
        if (cutter_) {
            cutter_->join();
            cutter_.reset();
        }
    }

    void Place(PointsDrawn<int> drawn, int values)
    {
        cutting_ = false;
        if (plot_ != nullptr && values == values_ && !drawn.stopped) {
            plot_->SetDrawnPoints(std::move(drawn.points), std::move(drawn.breaks), std::move(drawn.image),
                                  std::move(drawn.grid));
            graph_->update();
        }
        if (cutAgain_) {
            cutAgain_ = false;
            StartCut();
        }
    }

    VGLGraphWidget* const graph_;  // the plot's graph, which outlives it
    QPointer<VPlotData> plot_;
    CurvePoints points_;          // the plot's points, unless pointsChanged_
    bool pointsChanged_ = false;  // the plot's values changed since points_ were taken
    int values_ = 0;              // the plot's values changed so many times
    CurveResolution latest_;      // the resolution last asked for
    bool cutting_ = false;
    bool cutAgain_ = false;  // at latest_, once the cut that runs ends
    // Set to end the cut that runs early.
    std::shared_ptr<std::atomic<bool>> cutStop_ = std::make_shared<std::atomic<bool>>(false);
    QTimer recut_;
    std::optional<std::thread> cutter_;
};

}  // namespace

std::optional<FirstCut> FirstCutAt(const DoubleArray& x, const DoubleArray& y, const CurveResolution& resolution,
                                   const CutStop& stop)
{
    if (x.size() != y.size() || x.size() <= resolution.columns)
        return std::nullopt;
    FirstCut cut{{std::make_shared<const std::vector<double>>(x.Values()),
                  std::make_shared<const std::vector<double>>(y.Values())},
                 {}};
    cut.drawn = DrawnPointsAtResolution(cut.points, resolution, stop);
    return cut;
}

void KeepAtGraphResolution(VGLGraphWidget* graph, VPlotData* plot, FirstCut cut)
{
    // A first cut made before the plot had its symbols' interval places
    // other symbols than the plot draws.
    const bool otherSymbols = cut.drawn.grid != nullptr &&
                              cut.drawn.grid->symbolInterval != SymbolCount::SymbolStep(plot->GetSymbolInterval());
    plot->SetDrawnPoints(std::move(cut.drawn.points), std::move(cut.drawn.breaks), std::move(cut.drawn.image),
                        std::move(cut.drawn.grid));
    auto* keeper = new ResolutionKeeper(graph, plot, std::move(cut.points));
    if (otherSymbols)
        keeper->AskCutSoon();
}

void WaitUntilCutAtGraphResolution(VPlotData& plot)
{
    for (QObject* child : plot.children())
        if (auto* keeper = dynamic_cast<ResolutionKeeper*>(child))
            keeper->WaitUntilCut();
}
