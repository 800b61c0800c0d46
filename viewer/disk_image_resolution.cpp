#include "viewer/disk_image_resolution.h"

#include "plot/axis.h"
#include "plot/contour_plot.h"
#include "plot/double_array.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// What the layer's axes show on its graph: their ranges, and the length of
// one of the screen's pixels in its axes box (none while the box has no
// size).
ImageView LayerView(const VGraphLayer& layer)
{
    const VGLGraphWidget& graph = *layer.GetGraph();
    const AxisData& x = layer.GetAxis(0)->GetAxisData();
    const AxisData& y = layer.GetAxis(1)->GetAxisData();
    ImageView view;
    view.window = {x.GetMin(), x.GetMax(), y.GetMin(), y.GetMax()};
    const double pixels = graph.devicePixelRatioF() / 100;
    const double width = graph.width() * graph.GetGraphSize().x() * pixels;
    const double height = graph.height() * graph.GetGraphSize().y() * pixels;
    if (width >= 1.0 && height >= 1.0)
        view.pixelLength = std::max(view.window.Width() / width, view.window.Height() / height);
    return view;
}

ImagePlaneBounds Joined(const ImagePlaneBounds& a, const ImagePlaneBounds& b)
{
    return {std::min(a.xLeast, b.xLeast), std::max(a.xMost, b.xMost), std::min(a.yLeast, b.yLeast),
            std::max(a.yMost, b.yMost)};
}

bool SameView(const ImageView& a, const ImageView& b)
{
    return a.pixelLength == b.pixelLength && a.window.xLeast == b.window.xLeast && a.window.xMost == b.window.xMost &&
           a.window.yLeast == b.window.yLeast && a.window.yMost == b.window.yMost;
}

// The plot's colours span the whole image's values, whichever of its
// pixels its cells show.
void ColourWholeRange(VContourPlot* plot, const std::vector<double>& values)
{
    double least = std::numeric_limits<double>::infinity();
    double most = -least;
    for (const double value : values)
        if (std::isfinite(value)) {
            least = std::min(least, value);
            most = std::max(most, value);
        }
    if (least > most)
        return;
    plot->SetValueRange(VContourPlot::kFlat, most, least, true);
    plot->SetValueRange(VContourPlot::kSmooth, most, least, true);
}

class DiskResolutionKeeper : public QObject {
public:
    DiskResolutionKeeper(VGLGraphWidget* graph, VContourPlot* plot, std::shared_ptr<const DiskImage> disk)
        : QObject(graph), graph_(graph), plot_(plot), disk_(std::move(disk))
    {
        ColourWholeRange(plot, disk_->values);
        // Changes of the ranges and the size come in bursts (a rescale
        // fits the box afterwards): the cells are cut once they settle.
        redraw_.setSingleShot(true);
        redraw_.setInterval(0);
        connect(&redraw_, &QTimer::timeout, this, &DiskResolutionKeeper::Redraw);
        connect(graph->GetActiveLayer(), &VGraphLayer::AxisDataChanged, &redraw_, qOverload<>(&QTimer::start));
        graph->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == graph_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            redraw_.start();
        return false;
    }

private:
    void Redraw()
    {
        if (plot_ == nullptr)
            return;
        const ImageView view = SeenView(*graph_, *plot_);
        if (!(view.pixelLength > 0.0) || SameView(view, drawn_))
            return;
        QString problem;
        const std::optional<MeshCells> cells = DiskImageCells(disk_, view, &problem);
        if (!cells || cells->values.empty())
            return;
        if (!plot_->ReplaceMesh(DoubleArray(cells->coordinates), cells->cornerCounts, DoubleArray(cells->values),
                                cells->connectivity))
            return;
        drawn_ = view;
        graph_->update();
        if (const VGraphLayer* lineout = plot_->GetLineoutLayer())
            lineout->GetGraph()->update();
    }

    VGLGraphWidget* graph_;
    QPointer<VContourPlot> plot_;
    std::shared_ptr<const DiskImage> disk_;
    ImageView drawn_;
    QTimer redraw_;
};

}  // namespace

ImageView SeenView(const VGLGraphWidget& graph, const VContourPlot& plot)
{
    ImageView view = LayerView(*graph.GetActiveLayer());
    const VGraphLayer* lineout = plot.GetLineoutLayer();
    if (lineout == nullptr || view.pixelLength <= 0.0)
        return view;
    const ImageView other = LayerView(*lineout);
    if (other.pixelLength > 0.0)
        view = {std::min(view.pixelLength, other.pixelLength), Joined(view.window, other.window)};
    return view;
}

void KeepDiskAtSeenResolution(VGLGraphWidget* graph, VContourPlot* plot, std::shared_ptr<const DiskImage> disk)
{
    new DiskResolutionKeeper(graph, plot, std::move(disk));
}
