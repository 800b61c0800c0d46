#include "viewer/image_resolution.h"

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
#include <functional>
#include <limits>

namespace {

// What the layer's axes show on its graph: their ranges, and the size of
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
    if (width >= 1.0 && height >= 1.0) {
        view.pixelWidth = view.window.Width() / width;
        view.pixelHeight = view.window.Height() / height;
    }
    return view;
}

ImagePlaneBounds Joined(const ImagePlaneBounds& a, const ImagePlaneBounds& b)
{
    return {std::min(a.xLeast, b.xLeast), std::max(a.xMost, b.xMost), std::min(a.yLeast, b.yLeast),
            std::max(a.yMost, b.yMost)};
}

bool SameView(const ImageView& a, const ImageView& b)
{
    return a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight && a.window.xLeast == b.window.xLeast &&
           a.window.xMost == b.window.xMost && a.window.yLeast == b.window.yLeast && a.window.yMost == b.window.yMost;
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

// Cuts the plot's cells again for a view; false, the plot unchanged, when
// the view shows none.
using CellCutter = std::function<bool(VContourPlot& plot, const ImageView& view)>;

class ResolutionKeeper : public QObject {
public:
    ResolutionKeeper(VGLGraphWidget* graph, VContourPlot* plot, CellCutter cut)
        : QObject(graph), graph_(graph), plot_(plot), cut_(std::move(cut))
    {
        // Changes of the ranges and the size come in bursts (a rescale
        // fits the box afterwards): the cells are cut once they settle.
        redraw_.setSingleShot(true);
        redraw_.setInterval(0);
        connect(&redraw_, &QTimer::timeout, this, &ResolutionKeeper::Redraw);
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
        if (!view.AtResolution() || SameView(view, drawn_) || !cut_(*plot_, view))
            return;
        drawn_ = view;
        graph_->update();
        if (const VGraphLayer* lineout = plot_->GetLineoutLayer())
            lineout->GetGraph()->update();
    }

    VGLGraphWidget* graph_;
    QPointer<VContourPlot> plot_;
    CellCutter cut_;
    ImageView drawn_;
    QTimer redraw_;
};

}  // namespace

ImageView SeenView(const VGLGraphWidget& graph, const VContourPlot& plot)
{
    ImageView view = LayerView(*graph.GetActiveLayer());
    const VGraphLayer* lineout = plot.GetLineoutLayer();
    if (lineout == nullptr || !view.AtResolution())
        return view;
    const ImageView other = LayerView(*lineout);
    if (other.AtResolution())
        view = {std::min(view.pixelWidth, other.pixelWidth), std::min(view.pixelHeight, other.pixelHeight),
                Joined(view.window, other.window)};
    return view;
}

void KeepDiskAtSeenResolution(VGLGraphWidget* graph, VContourPlot* plot, std::shared_ptr<const DiskImage> disk)
{
    ColourWholeRange(plot, disk->values);
    plot->SetPointReader([disk](double x, double y, double* pixelX, double* pixelY, double* value) {
        const int pixel = DiskPixelAt(disk->grid, {x, y});
        if (pixel < 0)
            return false;
        const ImagePlanePoint centre = NominalPixelCentre(disk->grid, pixel);
        *pixelX = centre.x;
        *pixelY = centre.y;
        *value = disk->values[static_cast<std::size_t>(pixel)];
        return true;
    });
    new ResolutionKeeper(graph, plot, [disk](VContourPlot& shown, const ImageView& view) {
        QString problem;
        const std::optional<MeshCells> cells = DiskImageCells(disk, view, &problem);
        return cells && !cells->values.empty() &&
            shown.ReplaceMesh(DoubleArray(cells->coordinates), cells->cornerCounts, DoubleArray(cells->values),
                              cells->connectivity);
    });
}

void KeepRectangleAtSeenResolution(VGLGraphWidget* graph, VContourPlot* plot, std::shared_ptr<const CellGrid> image)
{
    ColourWholeRange(plot, image->values);
    plot->SetPointReader([image](double x, double y, double* pixelX, double* pixelY, double* value) {
        return CellAt(*image, x, y, pixelX, pixelY, value);
    });
    new ResolutionKeeper(graph, plot, [image](VContourPlot& shown, const ImageView& view) {
        const CellGrid cells = RectangleImageCells(image, view);
        return !cells.values.empty() &&
            shown.ReplaceGrid(DoubleArray(cells.xEdges), DoubleArray(cells.yEdges), DoubleArray(cells.values),
                              DoubleArray(cells.NodeMeans()));
    });
}
