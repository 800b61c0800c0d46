#include "viewer/image_resolution.h"

#include "plot/axis.h"
#include "plot/contour_plot.h"
#include "plot/double_array.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/thread_handover.h"
#include "viewer/cutting_thread.h"
#include "viewer/seen_resolution_keeper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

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

// The plot's cells cut again for a view, on the cutting thread, as what
// puts them in the plot on the window's thread; null when the view shows
// none, or once `stop` is set.
using CellsPlacer = std::function<bool(VContourPlot& plot)>;
using CellCutter = std::function<CellsPlacer(const ImageView& view, const std::atomic<bool>& stop)>;

// Keeps an image's plot at the resolution its graph shows it at. Cutting an
// image of millions of pixels takes long.
class ResolutionKeeper : public SeenResolutionKeeper {
public:
    ResolutionKeeper(VGLGraphWidget* graph, VContourPlot* plot, CellCutter cut)
        : SeenResolutionKeeper(graph), plot_(plot), cut_(std::move(cut))
    {
    }

    // A cut of the graph's running now ends within a few rows.
    ~ResolutionKeeper() override
    {
        stop_ = true;
        CuttingThread::Instance().Settle(this, true);
    }

private:
    // On the window's thread.
    void AskCut() override
    {
        if (plot_ == nullptr)
            return;
        const ImageView view = SeenView(*graph_, *plot_);
        if (!view.AtResolution() || SameView(view, latest_))
            return;
        latest_ = view;
        // Without a thread to cut it, the image stays as it is drawn until
        // the next view asks again.
        if (!CuttingThread::Instance().Ask(this, [this, view] { HandOver(view, cut_(view, stop_)); }))
            latest_ = ImageView();
    }

    // On the cutting thread: the cells of the view handed to the window's
    // thread, which puts them in the plot unless a later view was asked
    // for meanwhile.
    void HandOver(const ImageView& view, CellsPlacer place)
    {
        auto cells = std::make_shared<CellsPlacer>(std::move(place));
        QueueHandedOver(this, [this, view, cells] { Place(view, *cells); });
    }

    // On the window's thread.
    void Place(const ImageView& view, const CellsPlacer& place)
    {
        if (plot_ == nullptr || !place || !SameView(view, latest_) || !place(*plot_))
            return;
        graph_->update();
        if (const VGraphLayer* lineout = plot_->GetLineoutLayer())
            lineout->GetGraph()->update();
    }

    QPointer<VContourPlot> plot_;
    CellCutter cut_;
    ImageView latest_;  // the view last asked for
    std::atomic<bool> stop_ = false;  // set as the keeper goes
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
    new ResolutionKeeper(graph, plot, [disk](const ImageView& view, const std::atomic<bool>&) -> CellsPlacer {
        QString problem;
        auto cells = std::make_shared<std::optional<MeshCells>>(DiskImageCells(disk, view, &problem));
        if (!*cells || (*cells)->values.empty())
            return nullptr;
        return [cells](VContourPlot& shown) {
            const MeshCells& mesh = **cells;
            return shown.ReplaceMesh(DoubleArray(mesh.coordinates), mesh.cornerCounts, DoubleArray(mesh.values),
                                     mesh.connectivity, true, mesh.raster);
        };
    });
}

void KeepRectangleAtSeenResolution(VGLGraphWidget* graph, VContourPlot* plot, std::shared_ptr<const CellGrid> image)
{
    ColourWholeRange(plot, image->values);
    new ResolutionKeeper(graph, plot, [image](const ImageView& view, const std::atomic<bool>& stop) -> CellsPlacer {
        auto cells = std::make_shared<const CellGrid>(RectangleImageCells(image, view, stop));
        if (cells->values.empty())
            return nullptr;
        auto nodes = std::make_shared<const std::vector<double>>(cells->NodeMeans(stop));
        if (stop)
            return nullptr;
        return [cells, nodes](VContourPlot& shown) {
            return shown.ReplaceGrid(DoubleArray(cells->xEdges), DoubleArray(cells->yEdges),
                                     DoubleArray(cells->values), DoubleArray(*nodes));
        };
    });
}

void WaitUntilCutAtSeenResolution(VGLGraphWidget* graph)
{
    for (QObject* child : graph->children())
        if (auto* keeper = dynamic_cast<ResolutionKeeper*>(child))
            keeper->WaitUntilCut();
}
