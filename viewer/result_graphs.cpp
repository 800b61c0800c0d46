#include "viewer/result_graphs.h"

#include "plot/axis.h"
#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_base.h"
#include "plot/data_set_registry.h"
#include "plot/disk_cell_raster.h"
#include "plot/disk_line_pixels.h"
#include "plot/double_array.h"
#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/region_data.h"
#include "plot/stop_looks.h"
#include "plot/vector3d.h"
#include "viewer/image_resolution.h"
#include "viewer/view_memory.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace {

constexpr int kLineLayer = 1;
constexpr int kContourLayer = 4;
constexpr int kLinearScale = 0;
constexpr int kLogScale = 1;
const QString kColorMap = QStringLiteral("Default");

// The owner of the viewer's data sets, which no graph widget's id is.
constexpr int kViewerDataSets = -2;

void OwnedByViewer(DataSetBase* set)
{
    if (set != nullptr)
        set->SetOwnerWidgetId(kViewerDataSets);
}

VGLGraphWidget* NewGraph(QWidget* parent, const GraphTitles& titles, int layerType)
{
    auto* graph = new VGLGraphWidget(parent, titles.x, titles.y, QStringLiteral("Z Axis"), layerType);
    graph->SetTitle(titles.graph);
    graph->SetDeleteUnusedDataSets(false);
    // Once the graph's plots are gone with it.
    QObject::connect(graph, &QObject::destroyed, [] { DeleteUnusedDataSetsOfWidget(kViewerDataSets); });
    return graph;
}

// The data set of a file's curve and its plots, each of which keeps the
// ranges of the curve's points: a graph that shows the curve after another
// takes them from there, where a look at each of millions of points held
// the window's thread.
struct FileCurve {
    int dataSetId = -1;
    int xColumnId = -1;
    int yColumnId = -1;
    QList<QPointer<VPlotData>> plots;

    // A plot of the curve that is still shown; null when none is.
    const VPlotData* ShownPlot() const
    {
        const auto shown = std::find_if(plots.cbegin(), plots.cend(),
                                        [](const QPointer<VPlotData>& plot) { return plot != nullptr; });
        return shown == plots.cend() ? nullptr : shown->data();
    }
};

// The data sets of the curves of files, by the file's path.
std::map<QString, FileCurve>& FileCurveSets()
{
    static std::map<QString, FileCurve> curves;
    return curves;
}

// The data set made for the curve of the file at `source` that a graph
// still shows; null when there is none.
FileCurve* ShownFileCurve(const QString& source)
{
    std::map<QString, FileCurve>& curves = FileCurveSets();
    const auto found = curves.find(source);
    if (found == curves.end())
        return nullptr;
    const auto* set = dynamic_cast<DataSet*>(FindDataSetById(found->second.dataSetId));
    if (set != nullptr && set->FindColumnById(found->second.xColumnId) != nullptr &&
        set->FindColumnById(found->second.yColumnId) != nullptr)
        return &found->second;
    // Gone with the last graph that showed it, or its columns deleted in a
    // table window.
    curves.erase(found);
    return nullptr;
}

// The colour legend of a contour stands right of the axes box, which is
// narrower than the library's default to leave it room.
const VVector3D kContourAxesSize(55, 70, 70);  // percent of the graph
constexpr int kLegendGap = 12;                 // pixels between the axes box and the legend

// The contour plot in the graph's layer, shown with the layer's axes and
// its colour legend, headed by the value's name, fitted to it.
void ShowContour(VGLGraphWidget* graph, VContourPlot* plot, const QString& valueName, bool logValues)
{
    plot->SetName(valueName, false);
    VGraphLayer* layer = graph->GetActiveLayer();
    if (!plot->IsValid() || !layer->AddContourPlot(plot, false, true, true)) {
        graph->RemovePlot(plot, true);
        return;
    }
    plot->SetMeshShown(false);
    if (logValues) {
        double max = 0.0;
        double min = 0.0;
        plot->GetDataRange(plot->GetShadeModel(), max, min);
        if (min > 0.0 && plot->SetLogScale(true))
            plot->RecolorAll();
    }
    graph->SetGraphSize(kContourAxesSize);
    layer->RescaleAll(true);
    graph->UpdateAll();
    // The legend's offset is from the axes box's top right corner to its own.
    if (const VGraphTextBox* legend = layer->GetLegend())
        layer->SetLegendOffset(QPoint(legend->width() + kLegendGap, -2));
    graph->UpdateAll();
}

// A title without its rich-text markup: "cm<sup>2</sup>" becomes "cm2".
QString PlainTitle(const QString& title)
{
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    return QString(title).remove(markup);
}

// What a data set of the graph shows, in plain text, as data-set lists and
// exports name it: the graph's title, with the curve's name when the title
// does not hold it.
QString DataSetName(const VGLGraphWidget& graph, const QString& curveName = QString())
{
    const QString title = PlainTitle(graph.GetTitle());
    const QString curve = PlainTitle(curveName);
    return curve.isEmpty() || title.contains(curve) ? title : title + QStringLiteral(", ") + curve;
}

bool AllPositive(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return v > 0.0; });
}

// A line plot of the curve of the file at `source` on the data set made
// for a graph that shows it, named after the curve; null when there is none.
VPlotData* PlotOnFileCurveSet(VGLGraphWidget* graph, const Curve& curve, const QString& source)
{
    FileCurve* shown = source.isEmpty() ? nullptr : ShownFileCurve(source);
    if (shown == nullptr)
        return nullptr;
    auto* set = dynamic_cast<DataSet*>(FindDataSetById(shown->dataSetId));
    DataColumn* x = set->FindColumnById(shown->xColumnId);
    DataColumn* y = set->FindColumnById(shown->yColumnId);
    const VPlotData* kept = shown->ShownPlot();
    auto* plot = kept != nullptr ? new VPlotData(set, x, y, kept->KeptRanges(), graph) : new VPlotData(set, x, y, graph);
    // Drawn as the other graph draws the set until cut for this one: the
    // set's points may no longer be the file's (a table's change).
    if (kept != nullptr)
        plot->SetDrawnPoints(kept->GetDrawnPoints(), kept->GetDrawnBreaks(), kept->GetDrawnImage(),
                             kept->GetDrawnGrid());
    shown->plots.removeIf([](const QPointer<VPlotData>& gone) { return gone == nullptr; });
    shown->plots.append(plot);
    plot->SetName(curve.name, false);
    return plot;
}

// The curve as a line plot of the graph's layer, on the data set of the
// file's curve when a graph shows it already; null when the library refuses
// it.
VPlotData* AddLinePlot(VGLGraphWidget* graph, const Curve& curve, const CurveColumns& columns,
                       const QString& source = QString())
{
    VGraphLayer* layer = graph->GetActiveLayer();
    VPlotData* shared = PlotOnFileCurveSet(graph, curve, source);
    auto* plot = shared != nullptr ? shared : new VPlotData(curve.name, columns.x, columns.y, columns.ranges, graph);
    if (!plot->IsValid() || !layer->AddLinePlot(plot, VGraphLayer::NoLineColor(), false, false, false, true)) {
        graph->RemovePlot(plot, true);
        return nullptr;
    }
    if (shared != nullptr)
        return plot;
    DataSetBase* set = FindDataSetById(plot->GetDataSetId());
    OwnedByViewer(set);
    if (set != nullptr)
        set->SetName(DataSetName(*graph, curve.name), false);
    if (!source.isEmpty())
        FileCurveSets()[source] = {plot->GetDataSetId(), plot->GetXColumnId(), plot->GetYColumnId(), {plot}};
    // The data table, which Copy Graph and data export write, heads its x
    // column with the axis title.
    if (DataColumn* x = plot->GetColumn(plot->GetXColumnId()))
        x->SetName(PlainTitle(layer->GetAxisTitles().value(0)));
    return plot;
}

}  // namespace

CurveColumns CurveColumnsOf(const Curve& curve)
{
    CurveColumns columns{DoubleArray(curve.x), DoubleArray(curve.y), {}, AllPositive(curve.y)};
    columns.ranges = PointRangesOf(columns.x, columns.y);
    return columns;
}

VGLGraphWidget* MakeLineGraph(QWidget* parent, const GraphTitles& titles, const std::vector<Curve>& curves, bool logY)
{
    VGLGraphWidget* graph = NewGraph(parent, titles, kLineLayer);
    SetCurves(graph, curves, logY);
    return graph;
}

void SetCurves(VGLGraphWidget* graph, const std::vector<Curve>& curves, bool logY)
{
    std::vector<CurveColumns> columns;
    std::vector<CurveOfColumns> made;
    columns.reserve(curves.size());
    for (const Curve& curve : curves) {
        columns.push_back(CurveColumnsOf(curve));
        made.push_back({curve, columns.back()});
    }
    SetCurves(graph, made, logY);
}

std::vector<VPlotData*> SetCurves(VGLGraphWidget* graph, const std::vector<CurveOfColumns>& curves, bool logY)
{
    VGraphLayer* layer = graph->GetActiveLayer();
    layer->RemovePlots(false, false, false, true, true, false, false);
    bool positive = true;
    std::vector<VPlotData*> plots;
    for (const auto& [curve, columns] : curves) {
        plots.push_back(AddLinePlot(graph, curve, columns));
        if (plots.back() != nullptr)
            positive = positive && columns.allPositive;
    }
    // A logarithmic axis needs the plots' positive range: set after them,
    // then the rescale gives it its ticks.
    layer->GetAxis(1)->SetScaleType(logY && positive && !layer->IsEmpty() ? kLogScale : kLinearScale, false);
    layer->RescaleAll(true);
    graph->UpdateAll();
    return plots;
}

PlotDataBase* AddCurve(VGLGraphWidget* graph, const Curve& curve, const CurveColumns& columns, bool logY,
                       const QString& source)
{
    // Switching on a curve after the others draws only it, while the axes stay.
    const VGLGraphWidget::PlotAppending appending(graph);
    VGraphLayer* layer = graph->GetActiveLayer();
    const bool first = layer->IsEmpty();
    VPlotData* plot = AddLinePlot(graph, curve, columns, source);
    if (plot != nullptr && first && logY && columns.allPositive)
        layer->GetAxis(1)->SetScaleType(kLogScale, false);
    layer->RescaleAll(true);
    graph->UpdateAll();
    return plot;
}

namespace {

std::unique_ptr<RegionData> CellRegion(const CellGrid& cells, const std::vector<double>& nodeMeans)
{
    return std::make_unique<RegionData>(RegionData::Arrays{DoubleArray(cells.xEdges)},
                                        RegionData::Arrays{DoubleArray(cells.yEdges)},
                                        RegionData::Arrays{DoubleArray(cells.values)},
                                        RegionData::Arrays{DoubleArray(nodeMeans)}, 0);
}

std::unique_ptr<RegionData> CellRegion(const CellGrid& cells)
{
    return CellRegion(cells, cells.NodeMeans());
}

// What leaves the view of an image or a map, drawn in full or cut: its
// values as its file gives them, each at the file's position, never the
// cells drawn.
VContourPlot::WholeRegion WholeRegionOf(const std::shared_ptr<const CellGrid>& image, const QString& valueName)
{
    VContourPlot::WholeRegion whole;
    whole.make = [image, valueName](const std::atomic<bool>& stop) -> std::unique_ptr<RegionData> {
        std::vector<double> nodeMeans = image->NodeMeans(stop);
        if (stop)
            return nullptr;
        std::unique_ptr<RegionData> region = CellRegion(*image, nodeMeans);
        region->SetName(valueName);
        return region;
    };
    whole.line = [image](double x, double y, bool horizontal, std::vector<double>* centres,
                         std::vector<double>* values) { return CellLine(*image, x, y, horizontal, centres, values); };
    whole.columns = static_cast<qint64>(image->xCentres.size());
    whole.rows = static_cast<qint64>(image->yCentres.size());
    whole.point = [image](qint64 column, qint64 row) {
        const auto i = static_cast<std::size_t>(column);
        const auto j = static_cast<std::size_t>(row);
        return VContourPlot::WholeRegion::Point{image->xCentres[i], image->yCentres[j],
                                                image->values[j * image->Columns() + i]};
    };
    return whole;
}

// What leaves the view of a disk, drawn in full or cut: its pixels as its
// file gives them, a point each at its position, never the pieces drawn.
VContourPlot::WholeRegion WholePixelsOf(const std::shared_ptr<const DiskImage>& disk, const QString& valueName)
{
    VContourPlot::WholeRegion whole;
    whole.make = [disk, valueName](const std::atomic<bool>& stop) -> std::unique_ptr<RegionData> {
        std::vector<double> coordinates;
        coordinates.reserve(3 * disk->positions.size());
        StopLooks looks(stop);
        for (const ImagePlanePoint& position : disk->positions) {
            if (looks.Stopped())
                return nullptr;
            coordinates.insert(coordinates.end(), {position.x, position.y, 0.0});
        }
        const DoubleArray values(disk->values);
        auto region = std::make_unique<RegionData>(DoubleArray(coordinates), std::vector<int>(disk->values.size(), 1),
                                                   values, values, std::vector<int>{}, 0);
        region->SetName(valueName);
        return region;
    };
    whole.line = [disk](double x, double y, bool horizontal, std::vector<double>* centres,
                        std::vector<double>* values) {
        centres->clear();
        values->clear();
        for (const DiskLinePixel& crossed : DiskPixelsAlongLine(disk->grid, horizontal ? y : x, horizontal)) {
            if (static_cast<std::size_t>(crossed.pixel) >= disk->values.size())
                continue;
            centres->push_back(crossed.position);
            values->push_back(disk->values[static_cast<std::size_t>(crossed.pixel)]);
        }
        return !centres->empty();
    };
    whole.columns = static_cast<qint64>(disk->values.size());
    whole.rows = 1;
    whole.point = [disk](qint64 k, qint64) {
        const auto at = static_cast<std::size_t>(k);
        return VContourPlot::WholeRegion::Point{disk->positions[at].x, disk->positions[at].y, disk->values[at]};
    };
    return whole;
}

// The bytes of the cells' values and edges, and of the whole image they
// are cut from.
std::size_t CellGridBytes(const CellGrid& cells)
{
    return BytesOf(cells.xEdges) + BytesOf(cells.yEdges) + BytesOf(cells.values) + BytesOf(cells.xCentres) +
           BytesOf(cells.yCentres) + (cells.whole != nullptr ? CellGridBytes(*cells.whole) : 0);
}

// The bytes of a region made of the cells (CellRegion): their edges, their
// values and the means at their nodes.
std::size_t CellRegionBytes(const CellGrid& cells)
{
    return BytesOf(cells.xEdges) + BytesOf(cells.yEdges) + 2 * BytesOf(cells.values);
}

std::size_t DiskBytes(const DiskImage& disk)
{
    return BytesOf(disk.values) + BytesOf(disk.positions);
}

// The disk's cells as its plot keeps them, their raster, and the disks
// they are cut from.
std::size_t MeshCellsBytes(const MeshCells& cells)
{
    std::size_t bytes = BytesOf(cells.coordinates) + BytesOf(cells.cornerCounts) + BytesOf(cells.connectivity) +
                        2 * BytesOf(cells.values);
    if (cells.raster != nullptr)
        bytes += BytesOf(cells.raster->radii) + BytesOf(cells.raster->pieces);
    if (cells.pixels != nullptr)
        bytes += DiskBytes(*cells.pixels);
    if (cells.disk != nullptr && cells.disk != cells.pixels)
        bytes += DiskBytes(*cells.disk);
    return bytes;
}

}  // namespace

CellRegionAhead MakeCellRegionAhead(const CellGrid& cells, const std::atomic<bool>& stop)
{
    const std::vector<double> nodeMeans = cells.NodeMeans(stop);
    if (stop)
        return nullptr;
    return std::make_shared<std::unique_ptr<RegionData>>(CellRegion(cells, nodeMeans));
}

VGLGraphWidget* MakeCellContourGraph(QWidget* parent, const GraphTitles& titles, const CellGrid& cells,
                                     const QString& valueName, bool logValues, const CellRegionAhead& ahead)
{
    VGLGraphWidget* graph = NewGraph(parent, titles, kContourLayer);
    auto* set = new ContourDataSet(graph, valueName, QString());
    OwnedByViewer(set);
    std::unique_ptr<RegionData> region = ahead != nullptr && *ahead != nullptr ? std::move(*ahead) : CellRegion(cells);
    region->SetName(valueName);
    set->AddRegion(region.release());
    auto* plot = new VContourPlot(set, kColorMap, graph, false);
    set->SetName(DataSetName(*graph), false);
    plot->SetShadeModel(VContourPlot::kFlat);
    if (plot->IsValid()) {
        const bool inFull = cells.whole == nullptr;
        const auto file = inFull ? std::make_shared<const CellGrid>(cells) : cells.whole;
        plot->SetWholeRegion(WholeRegionOf(file, valueName));
        // A picked point reads the file's value under it, at the file's position.
        plot->SetPointReader([file](double x, double y, double* cellX, double* cellY, double* value) {
            return CellAt(*file, x, y, cellX, cellY, value);
        });
        if (!inFull)
            KeepRectangleAtSeenResolution(graph, plot, cells.whole);
        AddHeldBytes(graph, CellRegionBytes(cells) + CellGridBytes(*file));
    }
    ShowContour(graph, plot, valueName, logValues);
    return graph;
}

VGLGraphWidget* MakeMeshContourGraph(QWidget* parent, const GraphTitles& titles, const MeshCells& cells,
                                     const QString& valueName)
{
    VGLGraphWidget* graph = NewGraph(parent, titles, kContourLayer);
    // Neighbouring pieces share the corners between them: smooth shading
    // blends each corner from the pieces around it.
    auto* plot = new VContourPlot(valueName, kColorMap, DoubleArray(cells.coordinates), cells.cornerCounts,
                                  DoubleArray(cells.values), cells.connectivity, graph, true);
    plot->SetDataName(DataSetName(*graph), false);
    OwnedByViewer(FindDataSetById(plot->GetDataSetId()));
    plot->SetShadeModel(VContourPlot::kFlat);
    plot->SetDiskRaster(cells.raster);
    if (cells.pixels != nullptr && plot->IsValid())
        plot->SetWholeRegion(WholePixelsOf(cells.pixels, valueName));
    if (cells.disk != nullptr && plot->IsValid())
        KeepDiskAtSeenResolution(graph, plot, cells.disk);
    AddHeldBytes(graph, MeshCellsBytes(cells));
    ShowContour(graph, plot, valueName, false);
    return graph;
}

QString RichUnit(const QString& unit)
{
    static const QRegularExpression power(QStringLiteral(R"(\^(-?\d+))"));
    QString rich = unit;
    return rich.replace(power, QStringLiteral("<sup>\\1</sup>"));
}
