// Rebuilding the two line-outs of a line-out window whenever its cross-hair
// moves: the line-out graphs are reset and get one curve per run of cells
// on each line, for every region of the contour plot, made off the
// window's thread (plot/lineout_job.h).

#include "plot/lineout_window.h"

#include "plot/axis.h"
#include "plot/contour_plot.h"
#include "plot/disk_cell_raster.h"
#include "plot/graph_layer.h"
#include "plot/lineout_job.h"
#include "plot/lineout_widget.h"
#include "plot/plot_message.h"
#include "plot/region_data.h"
#include "plot/started_thread.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kContourCellKind = 4;
const QString kValueAxisTitle = QStringLiteral("Z Axis Value");

// A line-out graph's value axis: y of the horizontal, x of the vertical one.
int ValueAxisIndex(bool horizontal)
{
    return horizontal ? 1 : 0;
}

// The cell the item names in the region, if it names one of its cells.
std::optional<std::pair<int, int>> CellOfRegion(const SelectedItem& item, int regionIndex)
{
    if (item.GetKind() != kContourCellKind || item.GetA() != regionIndex) {
        return std::nullopt;
    }
    return std::pair{item.GetB(), item.GetC()};
}

// The index of the cell between ascending edges that holds the value, the
// nearest cell outside them.
int CellIndexAt(const std::vector<double>& edges, double value)
{
    const auto above = std::upper_bound(edges.begin(), edges.end(), value);
    const auto index = static_cast<int>(above - edges.begin()) - 1;
    return std::clamp(index, 0, std::max(0, static_cast<int>(edges.size()) - 2));
}

// The drawn cells of a grid that the points of a line-out through the
// whole image lie in, named (row, column) as the plot's picks name them:
// `across` is the line's position, `along` the points' positions on it.
LineoutCells DrawnGridCellsAlong(const RegionData& drawn, bool horizontal, double across,
                                 const std::vector<double>& along)
{
    const std::vector<double>& columnEdges = drawn.GetXArrays().front().Values();
    const std::vector<double>& rowEdges = drawn.GetYArrays().front().Values();
    const int line = CellIndexAt(horizontal ? rowEdges : columnEdges, across);
    LineoutCells cells;
    cells.reserve(along.size());
    for (const double position : along) {
        const int cell = CellIndexAt(horizontal ? columnEdges : rowEdges, position);
        cells.emplace_back(horizontal ? line : cell, horizontal ? cell : line);
    }
    return cells;
}

// The drawn pieces of a disk that the points of a line-out through the
// whole disk lie in, named (piece, -1) as the plot's picks of mesh cells
// are: `across` is the line's position, `along` the points' positions on it.
LineoutCells DrawnDiskPiecesAlong(const DiskCellRaster& raster, bool horizontal, double across,
                                  const std::vector<double>& along)
{
    LineoutCells cells;
    cells.reserve(along.size());
    for (const double position : along) {
        const double x = horizontal ? position : across;
        const double y = horizontal ? across : position;
        const auto above = std::upper_bound(raster.radii.begin(), raster.radii.end(), std::hypot(x, y));
        const int row = static_cast<int>(above - raster.radii.begin()) - 1;
        const double slices = std::floor((std::atan2(y, x) - raster.firstAngle) / raster.sliceAngle);
        const int column = raster.columns > 0 ? static_cast<int>(std::fmod(slices, raster.columns) + raster.columns) %
                                                    raster.columns
                                              : 0;
        const bool inRaster = row >= 0 && row < raster.Rows() && raster.columns > 0;
        cells.emplace_back(inRaster ? raster.PieceAt(row, column) : DiskCellRaster::kNoPiece, -1);
    }
    return cells;
}

}  // namespace

void VLineoutWindow::SetupLineoutPlots(SelectedItem* item)
{
    if (item != nullptr) {
        item->CopyTo(crossHairItem_);
    }
    if (contourGraph_ == nullptr || horizontalGraph_ == nullptr || verticalGraph_ == nullptr) {
        return;
    }
    VGraphLayer* contourLayer = contourGraph_->GetActiveLayer();
    auto* plot = contourLayer != nullptr ? qobject_cast<VContourPlot*>(contourLayer->GetFirstPlot()) : nullptr;
    if (plot == nullptr) {
        return;
    }
    // The curves of the place before are not wanted any more.
    StopRegionCurves();
    lineoutsMade_ = true;
    const bool logScale = plot->IsLogScale();
    const QList<RegionData*> regions = plot->DrawnRegions();

    struct Saved {
        VLineoutWidget* graph;
        bool horizontal;
        QPoint legendOffset;
        AxisData valueAxis;
    };
    Saved saved[] = {{horizontalGraph_, true, {}, {}}, {verticalGraph_, false, {}, {}}};
    for (Saved& graph : saved) {
        const VGraphLayer* layer = graph.graph->GetActiveLayer();
        graph.legendOffset = layer->GetLegendOffset();
        graph.valueAxis = layer->GetAxis(ValueAxisIndex(graph.horizontal))->GetAxisData();
        graph.graph->ResetLayers();
    }
    const QStringList titles = contourLayer->GetAxisTitles();
    horizontalGraph_->GetActiveLayer()->SetXAxisTitle(titles.value(0));
    horizontalGraph_->GetActiveLayer()->SetYAxisTitle(kValueAxisTitle);
    verticalGraph_->GetActiveLayer()->SetYAxisTitle(titles.value(1));
    verticalGraph_->GetActiveLayer()->SetXAxisTitle(kValueAxisTitle);
    for (const Saved& graph : saved) {
        if (!graph.graph->GetAutoRescale()) {
            graph.graph->GetActiveLayer()->GetAxis(ValueAxisIndex(graph.horizontal))->SetAxisData(graph.valueAxis);
        }
    }
    ConnectCrossHairKeeping(contourLayer);
    ConnectCrossHairKeeping(horizontalGraph_->GetActiveLayer());
    ConnectCrossHairKeeping(verticalGraph_->GetActiveLayer());

    // A disk's whole line-out names the drawn pieces its points lie in
    // through the layout of those pieces.
    const bool whole = plot->GetWholeRegion().line && regions.size() == 1 &&
                       (regions.front()->GetModelKind() == RegionData::Grid || plot->GetDiskRaster() != nullptr);
    if (whole) {
        BuildWholeLineouts(*plot, *regions.front());
    }

    for (const Saved& graph : saved) {
        graph.graph->GetActiveLayer()->SetLegendOffset(graph.legendOffset);
    }
    FinishLineoutGraphs(logScale);
    if (!whole) {
        StartRegionCurves(*plot, regions);
    }
}

void VLineoutWindow::FinishLineoutGraphs(bool logScale)
{
    const struct {
        VLineoutWidget* graph;
        bool horizontal;
    } graphs[] = {{horizontalGraph_, true}, {verticalGraph_, false}};
    for (const auto& graph : graphs) {
        graph.graph->GetActiveLayer()->SetLegendShown(false);
    }
    LinkLineoutAxes();
    for (const auto& graph : graphs) {
        VGraphLayer* layer = graph.graph->GetActiveLayer();
        VAxis* valueAxis = layer->GetAxis(ValueAxisIndex(graph.horizontal));
        if (logScale) {
            valueAxis->SetScaleType(1, false);
            valueAxis->AlignFirstTick();
        }
        if (graph.graph->GetAutoRescale()) {
            layer->Rescale(false, !graph.horizontal, graph.horizontal, false, false);
        }
    }
    VGLGraphWidget::UpdateAllVisibleGraphs();
}

void VLineoutWindow::StartRegionCurves(const VContourPlot& plot, const QList<RegionData*>& regions)
{
    const std::optional<LineoutStrips> strips = contourGraph_->CrossHairStrips();
    if (regions.isEmpty() || !strips) {
        return;
    }
    std::vector<RegionLineoutSource> sources;
    for (int index = 0; index < regions.size(); ++index) {
        const RegionData& region = *regions[index];
        sources.push_back({&region, index, plot.FoundCellIndex(region), CellOfRegion(crossHairItem_, index)});
    }
    auto job = std::make_unique<LineoutJob>(++curveJobs_, std::move(sources), *strips);
    const bool started =
        StartLineoutJob(*job, this, [this](std::uint64_t serial, std::vector<RegionLineout>& curves,
                                           std::thread::id madeOn) { TakeRegionCurves(serial, curves, madeOn); });
    if (!started) {
        ShowPlotMessage(ThreadNotStartedText(QStringLiteral("line-out")), this);
        return;
    }
    curves_ = std::move(job);
}

void VLineoutWindow::StopRegionCurves()
{
    curves_.reset();
}

void VLineoutWindow::FollowNewRegions()
{
    StopRegionCurves();
    if (!lineoutsMade_ || rebuildDue_) {
        return;
    }
    // The plot changes its regions after announcing it, on this thread.
    rebuildDue_ = true;
    QMetaObject::invokeMethod(this, &VLineoutWindow::RebuildAtCrossHair, Qt::QueuedConnection);
}

void VLineoutWindow::RebuildAtCrossHair()
{
    rebuildDue_ = false;
    // A plot that went takes the window with it.
    if (plot_ == nullptr || contourGraph_ == nullptr) {
        return;
    }
    contourGraph_->PickAtCursor();
    SetupLineoutPlots(&contourGraph_->GetSelectedItem());
}

void VLineoutWindow::TakeRegionCurves(std::uint64_t serial, std::vector<RegionLineout>& curves,
                                      std::thread::id madeOn)
{
    if (curves_ == nullptr || curves_->serial != serial || horizontalGraph_ == nullptr ||
        verticalGraph_ == nullptr) {
        return;
    }
    // Its thread has handed the curves over and is ending.
    curves_.reset();
    curvesMadeOn_ = madeOn;
    for (const RegionLineout& made : curves) {
        AddLineoutPlot(made.horizontal, made.regionIndex, made.curve);
    }
    FinishLineoutGraphs(plot_ != nullptr && plot_->IsLogScale());
}

void VLineoutWindow::BuildWholeLineouts(const VContourPlot& plot, const RegionData& drawn)
{
    double x = std::nan("");
    double y = std::nan("");
    const QPoint pixel = contourGraph_->GetCrossHairPixel();
    contourGraph_->GetActiveLayer()->PixelToData(pixel.x(), pixel.y(), &x, &y);
    for (const bool horizontal : {true, false}) {
        LineoutCurve curve;
        std::vector<double>& centres = horizontal ? curve.x : curve.y;
        std::vector<double>& values = horizontal ? curve.y : curve.x;
        if (plot.GetWholeRegion().line(x, y, horizontal, &centres, &values)) {
            const double across = horizontal ? y : x;
            const DiskCellRaster* raster = plot.GetDiskRaster();
            curve.cells = raster != nullptr ? DrawnDiskPiecesAlong(*raster, horizontal, across, centres)
                                            : DrawnGridCellsAlong(drawn, horizontal, across, centres);
            AddLineoutPlot(horizontal, 0, curve);
        }
    }
}

void VLineoutWindow::AddLineoutPlot(bool horizontal, int regionIndex, const LineoutCurve& curve)
{
    if (curve.x.empty()) {
        return;
    }
    VLineoutWidget* graph = horizontal ? horizontalGraph_.data() : verticalGraph_.data();
    auto* plot = new VLineoutPlotData(regionIndex, curve.cells, QStringLiteral("Region ") + QString::number(regionIndex),
                                      DoubleArray(curve.x), DoubleArray(curve.y), graph);
    plot->SetName(QString(), false);
    graph->GetActiveLayer()->AddLinePlot(plot, VGraphLayer::NoLineColor(), false, false, false, false);
    plot->SetLineData(graph->GetLineData());
}
