// Rebuilding the two line-outs of a line-out window whenever its cross-hair
// moves: the line-out graphs are reset and get one curve per run of cells
// on each line, for every region of the contour plot.

#include "plot/lineout_window.h"

#include "plot/axis.h"
#include "plot/contour_plot.h"
#include "plot/disk_cell_raster.h"
#include "plot/graph_layer.h"
#include "plot/lineout_widget.h"
#include "plot/mesh_lineout_job.h"
#include "plot/plot_message.h"
#include "plot/region_data.h"
#include "plot/started_thread.h"
#include "plot/thread_handover.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kContourCellKind = 4;
const QString kValueAxisTitle = QStringLiteral("Z Axis Value");

// A line-out graph's value axis: y of the horizontal, x of the vertical one.
int ValueAxisIndex(bool horizontal)
{
    return horizontal ? 1 : 0;
}

bool IsCellOfRegion(const SelectedItem& item, int regionIndex)
{
    return item.GetKind() == kContourCellKind && item.GetA() == regionIndex;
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
    meshCurves_.reset();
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
    std::vector<MeshLineoutLine> meshLines;
    if (plot->GetWholeRegion().line && regions.size() == 1 &&
        (regions.front()->GetModelKind() == RegionData::Grid || plot->GetDiskRaster() != nullptr)) {
        BuildWholeLineouts(*plot, *regions.front());
    } else {
        for (int index = 0; index < regions.size(); ++index) {
            BuildRegionLineouts(crossHairItem_, *regions[index], index, meshLines);
        }
    }

    for (const Saved& graph : saved) {
        graph.graph->GetActiveLayer()->SetLegendOffset(graph.legendOffset);
    }
    FinishLineoutGraphs(logScale);
    StartMeshCurves(std::move(meshLines));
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

void VLineoutWindow::StartMeshCurves(std::vector<MeshLineoutLine> lines)
{
    if (lines.empty()) {
        return;
    }
    auto job = std::make_unique<MeshLineoutJob>(++meshCurveJobs_, std::move(lines));
    MeshLineoutJob* running = job.get();
    job->thread = StartThread([this, running] {
        const std::function<bool()> stop = [running] { return running->stop.load(); };
        auto made = std::make_shared<std::vector<MeshLineoutLine>>();
        for (const MeshLineoutLine& line : running->lines) {
            std::optional<std::vector<LineoutCurve>> curves = MeshLineoutCurves(line.hits, line.horizontal, stop);
            if (!curves) {
                return;
            }
            made->push_back({line.regionIndex, line.horizontal, {}, std::move(*curves)});
        }
        QueueHandedOver(this, [this, serial = running->serial, made, on = std::this_thread::get_id()] {
            TakeMeshCurves(serial, *made, on);
        });
    });
    if (!job->thread) {
        ShowPlotMessage(ThreadNotStartedText(QStringLiteral("line-out")), this);
        return;
    }
    meshCurves_ = std::move(job);
}

void VLineoutWindow::TakeMeshCurves(std::uint64_t serial, std::vector<MeshLineoutLine>& lines,
                                    std::thread::id madeOn)
{
    if (meshCurves_ == nullptr || meshCurves_->serial != serial || horizontalGraph_ == nullptr ||
        verticalGraph_ == nullptr) {
        return;
    }
    // Its thread has handed the curves over and is ending.
    meshCurves_.reset();
    meshCurvesMadeOn_ = madeOn;
    for (const MeshLineoutLine& line : lines) {
        for (const LineoutCurve& curve : line.curves) {
            AddLineoutPlot(line.horizontal, line.regionIndex, curve);
        }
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

void VLineoutWindow::BuildRegionLineouts(const SelectedItem& item, const RegionData& region, int regionIndex,
                                         std::vector<MeshLineoutLine>& meshLines)
{
    switch (region.GetModelKind()) {
    case RegionData::Grid:
        BuildRectilinearLineouts(item, region, regionIndex);
        break;
    case RegionData::Columns:
        BuildColumnLineouts(item, region, regionIndex);
        break;
    case RegionData::Strips:
        BuildRowLineouts(item, region, regionIndex);
        break;
    case RegionData::Mesh:
    case RegionData::Polar:
        meshLines.push_back(MeshLineHits(region, regionIndex, true));
        meshLines.push_back(MeshLineHits(region, regionIndex, false));
        break;
    default:
        break;
    }
}

LineoutCells VLineoutWindow::PickedCells(bool horizontal, int regionIndex)
{
    QList<SelectedItem> hits;
    contourGraph_->PickAlongLine(horizontal, hits, regionIndex);
    LineoutCells cells;
    for (const SelectedItem& hit : hits) {
        if (IsCellOfRegion(hit, regionIndex)) {
            cells.emplace_back(hit.GetB(), hit.GetC());
        }
    }
    return cells;
}

int VLineoutWindow::LineThroughCrossHair(const SelectedItem& item, const RegionData& region, int regionIndex,
                                         bool horizontal)
{
    // Kind 1 names (row, column); kind 2 (column, cell); kind 3 (row, cell).
    const bool lineIsOuter = horizontal ? region.GetModelKind() != RegionData::Columns
                                        : region.GetModelKind() == RegionData::Columns;
    const int lines = horizontal ? (region.GetModelKind() == RegionData::Columns ? 0 : region.GetRowCount())
                                 : (region.GetModelKind() == RegionData::Strips ? 0 : region.GetColumnCount());
    if (IsCellOfRegion(item, regionIndex)) {
        const int line = lineIsOuter ? item.GetB() : item.GetC();
        return line >= 0 && line < lines ? line : -1;
    }
    // The row through the cross-hair is found along the horizontal line,
    // the column along the vertical one; a bad index skips the hit.
    for (const auto& [outer, inner] : PickedCells(horizontal, regionIndex)) {
        const int line = lineIsOuter ? outer : inner;
        if (line >= 0 && line < lines) {
            return line;
        }
    }
    return -1;
}

void VLineoutWindow::BuildRectilinearLineouts(const SelectedItem& item, const RegionData& region, int regionIndex)
{
    const int row = LineThroughCrossHair(item, region, regionIndex, true);
    if (row >= 0) {
        AddLineoutPlot(true, regionIndex, CurveThroughCells(region, GridRowCells(region, row), true));
    }
    const int column = LineThroughCrossHair(item, region, regionIndex, false);
    if (column >= 0) {
        AddLineoutPlot(false, regionIndex, CurveThroughCells(region, GridColumnCells(region, column), false));
    }
}

void VLineoutWindow::BuildColumnLineouts(const SelectedItem& item, const RegionData& region, int regionIndex)
{
    const int column = LineThroughCrossHair(item, region, regionIndex, false);
    if (column >= 0) {
        AddLineoutPlot(false, regionIndex, CurveThroughCells(region, StripCells(region, column), false));
    }
    for (const LineoutCells& run : SplitIntoRuns(PickedCells(true, regionIndex))) {
        AddLineoutPlot(true, regionIndex, CurveThroughCells(region, run, true));
    }
}

void VLineoutWindow::BuildRowLineouts(const SelectedItem& item, const RegionData& region, int regionIndex)
{
    const int row = LineThroughCrossHair(item, region, regionIndex, true);
    if (row >= 0) {
        AddLineoutPlot(true, regionIndex, CurveThroughCells(region, StripCells(region, row), true));
    }
    for (const LineoutCells& run : SplitIntoRuns(PickedCells(false, regionIndex))) {
        AddLineoutPlot(false, regionIndex, CurveThroughCells(region, run, false));
    }
}

MeshLineoutLine VLineoutWindow::MeshLineHits(const RegionData& region, int regionIndex, bool horizontal)
{
    std::vector<int> cells;
    for (const auto& [cell, unused] : PickedCells(horizontal, regionIndex)) {
        cells.push_back(cell);
    }
    return {regionIndex, horizontal, MeshLineoutHits(region, cells), {}};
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
