/*
 * Builds contour plots from raw arrays, a prepared region or an existing data set, and keeps their
 * value ranges, settings and colours in step. The plot holds the id of a data set, and its regions
 * are looked up through that id when needed. A region joining the set widens the data ranges,
 * these become the plotted ranges, and the colours are made from the plotted ranges. Node values
 * and cell values have separate ranges, and split mode decides which list of regions feeds which.
 * Threads may be reading the regions, so readers are stopped before a region is replaced or the
 * plot goes.
 */
#include "plot/contour_plot.h"

#include "plot/color_bar.h"
#include "plot/contour_data_set.h"
#include "plot/contour_draw_cache.h"
#include "plot/contour_raster.h"
#include "plot/contour_raster_job.h"
#include "plot/data_set_registry.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/off_thread_release.h"
#include "plot/plot_message.h"
#include "plot/plot_template.h"
#include "plot/prepared_contour.h"
#include "plot/pointer_check.h"
#include "plot/region_data.h"
#include "plot/selected_item.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Stands for an empty range: minima start here and maxima at its negative, so the first ordinary
// value replaces both.
constexpr double kLargest = std::numeric_limits<double>::max();
// A log scale over a range reaching 0 starts five decades below its maximum.
constexpr double kLogFloorRatio = 100000.0;
// The kind of a selected item that names a contour cell.
constexpr int kContourCellKind = 4;

}  // namespace

VContourPlot::VContourPlot(VGLGraphWidget* widget)
    : drawCache_(std::make_unique<ContourDrawCache>()), rasters_(std::make_unique<ContourRasterSlots>())
{
    if (PLOT_POINTER_OK(widget)) {
        widget->AddPlotToList(this);
    }
}

VContourPlot::VContourPlot(const QString& dataName, const QString& colorMapName, const DoubleArray& coordinates,
                           const std::vector<int>& cornerCounts, const DoubleArray& values,
                           const std::vector<int>& connectivity, VGLGraphWidget* widget, bool sharedNodes)
    : drawCache_(std::make_unique<ContourDrawCache>()), rasters_(std::make_unique<ContourRasterSlots>())
{
    // Runs before the region is checked, so a plot that turns out invalid is still registered with
    // its widget and has an empty data set.
    CommonStart(widget, colorMapName, nullptr);
    auto region = std::make_unique<RegionData>(coordinates, cornerCounts, values, connectivity, sharedNodes, 0);
    if (region->GetModelKind() == RegionData::Unusable || region->GetValueLocation() == RegionData::NoValues) {
        SetValid(false);
        return;
    }
    // Ownership of the region passes on here; on the early return above, the unique_ptr deletes
    // it.
    AddRegion(dataName, region.release());
    RecolorAll();
}

VContourPlot::VContourPlot(const QString& dataName, PreparedContour&& prepared, VGLGraphWidget* widget)
    : drawCache_(std::make_unique<ContourDrawCache>()), rasters_(std::make_unique<ContourRasterSlots>())
{
    const ContourColouring& colouredWith = prepared.colouring;
    // Set before CommonStart because a graph template applied there may override them;
    // RecolourIfChanged at the end notices the difference.
    logScale_ = colouredWith.logScale;
    reversedColors_ = colouredWith.reversedColors;
    CommonStart(widget, GetColorBarName(colouredWith.colorMapId), nullptr);
    RegionData* region = prepared.region.get();
    if (region == nullptr || region->GetModelKind() == RegionData::Unusable ||
        region->GetValueLocation() == RegionData::NoValues) {
        SetValid(false);
        return;
    }
    // The shape, cell index and image are filed under the region's id, so that the first paint
    // finds them.
    drawCache_->Adopt(region->GetRegionId(), std::move(prepared.shape));
    if (prepared.cellIndex) {
        drawCache_->AdoptCellIndex(region->GetRegionId(), std::move(*prepared.cellIndex));
    }
    if (prepared.raster) {
        rasters_->own.raster = std::make_shared<const ContourRaster>(std::move(*prepared.raster));
        rasters_->own.region = region->GetRegionId();
        // Marks the image as made with the present colours; it counts as outdated once the colours
        // are made again and the version moves on.
        rasters_->own.colours = coloursVersion_;
    }
    AddRegion(dataName, prepared.region.release());
    // AddRegion has just set the plotted ranges to the data's own. The ranges the prepared colours
    // were made with go back in their place, or the comparison below would see a change and colour
    // again for nothing.
    nodeRangeMin_ = colouredWith.nodeMin;
    nodeRangeMax_ = colouredWith.nodeMax;
    cellRangeMin_ = colouredWith.cellMin;
    cellRangeMax_ = colouredWith.cellMax;
    colouredWith_ = colouredWith;
    RecolourIfChanged();
}

VContourPlot::VContourPlot(const QString& dataName, const QString& colorMapName, const DoubleArray& positions,
                           const DoubleArray& values, VGLGraphWidget* widget, int sectors, double startAngle, int tag)
    : drawCache_(std::make_unique<ContourDrawCache>()), rasters_(std::make_unique<ContourRasterSlots>())
{
    CommonStart(widget, colorMapName, nullptr);
    // Must precede AddRegion, whose UpdateRange reads the flag to decide which region list
    // supplies node and cell ranges.
    splitRegions_ = tag != 0;
    auto region = std::make_unique<RegionData>(positions, values, sectors, startAngle, tag);
    if (region->GetModelKind() == RegionData::Unusable) {
        SetValid(false);
        return;
    }
    AddRegion(dataName, region.release());
    RecolorAll();
}

VContourPlot::VContourPlot(ContourDataSet* set, const QString& colorMapName, VGLGraphWidget* widget, bool split)
    : drawCache_(std::make_unique<ContourDrawCache>()), rasters_(std::make_unique<ContourRasterSlots>())
{
    CommonStart(widget, colorMapName, set);
    splitRegions_ = split;
    UpdateRange();
    TakeRangesFromData();
    AssignColors(true, true);
}

VContourPlot::~VContourPlot()
{
    // Threads that read the regions or the cache have to stop before the cache is taken apart.
    StopRegionReaders();
    drawCache_->LetGoOfBuffers();
    // Measured into a local first: the move in the next call empties drawCache_, and the order in
    // which arguments are evaluated is not fixed.
    const std::int64_t bytes = drawCache_->DrawingBytes();
    LetGoOffThread(std::move(drawCache_), bytes);
}

void VContourPlot::CommonStart(VGLGraphWidget* widget, const QString& colorMapName, ContourDataSet* set)
{
    // UpdateRange only widens, so the ranges must start empty. While a constructor runs, virtual
    // calls such as this one and RecolorAll reach this class's versions, not a derived class's
    // override.
    ResetRange();
    VPTemplate* graphTemplate = widget != nullptr ? widget->GetTemplate() : nullptr;
    // A template with contour settings for the layer wins over the colour map name passed in.
    // Without one, an empty name means "Default" and an unknown name gives map 0.
    if (graphTemplate == nullptr || !ApplyTemplate(*graphTemplate, widget)) {
        const int id = GetColorBarId(colorMapName.isEmpty() ? QStringLiteral("Default") : colorMapName);
        colorMapId_ = id < 0 ? 0 : id;
    }
    if (set != nullptr) {
        RegisterDataSet(set);
    } else {
        set = new ContourDataSet(widget, QString(), QString());
    }
    if (PLOT_POINTER_OK(widget)) {
        widget->AddPlotToList(this);
    }
    // The plot keeps the id, not the pointer, so GetContourDataSet searches again on each call and
    // can return null.
    SetDataSetId(set->GetId());
}

// Takes ownership of the region and deletes it when there is no set to receive it. Tag 2 puts it
// among the cell regions; in split mode with no other regions, the plot then has cell values but
// no node values.
void VContourPlot::AddRegion(const QString& dataName, RegionData* region)
{
    ContourDataSet* set = GetContourDataSet();
    if (set == nullptr) {
        delete region;
        return;
    }
    region->SetName(dataName);
    if (region->GetTag() == 2) {
        set->AddCellRegion(region);
    } else {
        set->AddRegion(region);
    }
    UpdateRange();
    TakeRangesFromData();
    SetDataName(dataName, false);
}

bool VContourPlot::ReplaceMesh(const DoubleArray& coordinates, const std::vector<int>& cornerCounts,
                               const DoubleArray& values, const std::vector<int>& connectivity, bool sharedNodes,
                               std::shared_ptr<const DiskCellRaster> raster)
{
    if (!ReplaceRegion(std::make_unique<RegionData>(coordinates, cornerCounts, values, connectivity, sharedNodes, 0),
                       RegionData::CellValues)) {
        return false;
    }
    // Follows the replacement because SetDiskRaster notes the id of the region now in the set. A
    // null raster clears the layout of the former mesh.
    SetDiskRaster(std::move(raster));
    return true;
}

void VContourPlot::SetDiskRaster(std::shared_ptr<const DiskCellRaster> raster)
{
    const ContourDataSet* set = GetContourDataSet();
    const bool oneRegion = set != nullptr && set->GetRegions().size() == 1;
    // A layout describes one region, so with none or several it is dropped and the id becomes 0.
    diskRaster_ = oneRegion ? std::move(raster) : nullptr;
    diskRasterRegion_ = oneRegion ? set->GetRegions().front()->GetRegionId() : 0;
}

bool VContourPlot::ReplaceGrid(const DoubleArray& xEdges, const DoubleArray& yEdges, const DoubleArray& cellValues,
                               const DoubleArray& nodeValues)
{
    return ReplaceRegion(std::make_unique<RegionData>(RegionData::Arrays{xEdges}, RegionData::Arrays{yEdges},
                                                      RegionData::Arrays{cellValues}, RegionData::Arrays{nodeValues}, 0),
                         RegionData::BothValues);
}

bool VContourPlot::ReadPoint(double x, double y, double* cellX, double* cellY, double* value) const
{
    // The test comes first because calling an empty std::function throws.
    return pointReader_ && pointReader_(x, y, cellX, cellY, value);
}

void VContourPlot::ReadPointUnderPick(const VGraphLayer& layer, const QPoint& pixel, double* x, double* y, double* z)
{
    const auto* plot = qobject_cast<const VContourPlot*>(layer.GetFirstPlot());
    if (plot == nullptr || !plot->pointReader_) {
        return;
    }
    // Starting from NaN keeps a coordinate that was not set from passing for a real position such
    // as 0.
    double pointX = std::nan("");
    double pointY = std::nan("");
    layer.PixelToData(pixel.x(), pixel.y(), &pointX, &pointY);
    plot->ReadPoint(pointX, pointY, x, y, z);
}

bool VContourPlot::ReplaceRegion(std::unique_ptr<RegionData> region, int valueLocation)
{
    ContourDataSet* set = GetContourDataSet();
    // Both checks come before anything is touched, so a refusal leaves the plot as it was and the
    // unique_ptr deletes the new region.
    if (set == nullptr || set->GetRegions().size() != 1 || !set->GetCellRegions().isEmpty()) {
        return false;
    }
    if (region->GetModelKind() == RegionData::Unusable || region->GetValueLocation() != valueLocation) {
        return false;
    }
    // Readers stop first, then the cache forgets the region while its id can still be read from
    // the set, and only then is the region replaced.
    StopRegionReaders();
    drawCache_->Forget(set->GetRegions().front()->GetRegionId());
    set->ReplaceRegion(0, region.release());
    // The plotted ranges are left alone, so a value keeps its colour. With 0 to 10 plotted, a mesh
    // reaching 15 widens the data range to 15 while the colours still span 0 to 10.
    UpdateRange();
    RecolorAll();
    VGraphLayer* layer = GetLayer();
    // A selected cell is held by its indices, which may name a different cell, or none, in the new
    // region.
    if (layer != nullptr && layer->GetGraph()->GetSelectedItem().GetKind() == kContourCellKind) {
        layer->GetGraph()->ClearSelection();
    }
    return true;
}

void VContourPlot::StopRegionReaders()
{
    rasters_->StopJobs();
    // Receivers need a direct connection: a queued slot would run after this returns, when the
    // region may already be gone.
    emit RegionsToChange();
}

// The pointer leads into the draw cache, so it must not be kept beyond RegionsToChange.
const ContourCellIndex* VContourPlot::FoundCellIndex(const RegionData& region) const
{
    const auto found = drawCache_->cellIndexes.find(region.GetRegionId());
    return found != drawCache_->cellIndexes.end() ? &found->second : nullptr;
}

ContourDataSet* VContourPlot::GetContourDataSet() const
{
    // Null both when no set has the id and when the set found is of another type; callers test for
    // it.
    return dynamic_cast<ContourDataSet*>(FindDataSetById(GetDataSetId()));
}

QList<RegionData*> VContourPlot::DrawnRegions() const
{
    const ContourDataSet* set = GetContourDataSet();
    if (set == nullptr) {
        return {};
    }
    return splitRegions_ && shadeModel_ == kFlat ? set->GetCellRegions() : set->GetRegions();
}

QList<const RegionData*> VContourPlot::HandedOnRegions(std::unique_ptr<RegionData>& made,
                                                       const std::atomic<bool>& stop) const
{
    if (HasWholeRegion()) {
        // The caller's `made` owns the region and the returned list merely points to it, so `made`
        // must live as long as the list is used.
        made = wholeRegion_.make(stop);
        return made != nullptr ? QList<const RegionData*>{made.get()} : QList<const RegionData*>{};
    }
    const QList<RegionData*> drawn = DrawnRegions();
    return {drawn.cbegin(), drawn.cend()};
}

qint64 VContourPlot::HandedOnCellCount() const
{
    if (HasWholeRegion()) {
        return wholeRegion_.columns * wholeRegion_.rows;
    }
    qint64 cells = 0;
    for (const RegionData* region : DrawnRegions()) {
        cells += ContourCellCount(*region);
    }
    return cells;
}

void VContourPlot::SetDataName(const QString& name, bool makeUnique)
{
    SetExtraFlag(makeUnique);
    if (ContourDataSet* set = GetContourDataSet()) {
        set->SetName(name, makeUnique);
    }
}

QString VContourPlot::GetLegendText() const
{
    const ContourDataSet* set = GetContourDataSet();
    return set != nullptr ? set->GetName() : QString();
}

void VContourPlot::GetSelectedValue(const SelectedItem* item, double* x, double* y, double* z) const
{
    if (item == nullptr || x == nullptr || y == nullptr || z == nullptr) {
        return;
    }
    const QList<RegionData*> regions = DrawnRegions();
    // An index into the regions drawn now, so in split mode the same item can mean another region
    // once the shading changes. Outside the list the outputs stay untouched.
    const int a = item->GetA();
    if (a >= 0 && a < regions.size()) {
        regions[a]->GetCell(*item, *x, *y, *z);
    }
}

// ---- Ranges ----

void VContourPlot::GetValueAvailability(bool& nodes, bool& cells) const
{
    // Without split mode a region serves both kinds, so both are reported without looking at the
    // set, even when it is empty.
    nodes = cells = true;
    if (!splitRegions_) {
        return;
    }
    const ContourDataSet* set = GetContourDataSet();
    nodes = set != nullptr && !set->GetRegions().isEmpty();
    cells = set != nullptr && !set->GetCellRegions().isEmpty();
}

void VContourPlot::UpdateRange()
{
    const ContourDataSet* set = GetContourDataSet();
    if (set == nullptr) {
        return;
    }
    bool nodes = false, cells = false;
    GetValueAvailability(nodes, cells);
    // Outside split mode the regions give extents, node range and cell range. Split with node
    // regions, they give extents and node range, and the cell regions below add the cell range.
    // Split without node regions, the cell regions give extents and cell range, and the z minimum
    // and maximum stay as they were.
    const bool withNodeValues = !(splitRegions_ && !nodes);
    const bool withCellRange = !(splitRegions_ && nodes);
    VVector3D& min = GetRangeMin();
    VVector3D& positive = GetRangeMinPositive();
    VVector3D& max = GetRangeMax();
    for (const RegionData* region : withNodeValues ? set->GetRegions() : set->GetCellRegions()) {
        const VVector3D rMin = region->GetMinimum();
        const VVector3D rPositive = region->GetPositiveMinimum();
        const VVector3D rMax = region->GetMaximum();
        min.Set(std::min(min.x(), rMin.x()), std::min(min.y(), rMin.y()),
                withNodeValues ? std::min(min.z(), rMin.z()) : min.z());
        max.Set(std::max(max.x(), rMax.x()), std::max(max.y(), rMax.y()),
                withNodeValues ? std::max(max.z(), rMax.z()) : max.z());
        positive.Set(std::min(positive.x(), rPositive.x()), std::min(positive.y(), rPositive.y()),
                     std::min(positive.z(), rPositive.z()));
        if (withCellRange) {
            double low = 0.0, high = 0.0;
            region->GetCellValueRange(low, high);
            cellDataMin_ = std::min(cellDataMin_, low);
            cellDataMax_ = std::max(cellDataMax_, high);
        }
    }
    // When the loop above already went over the cell regions, this repeats the same minima and
    // maxima and changes nothing.
    if (splitRegions_ && cells) {
        for (const RegionData* region : set->GetCellRegions()) {
            double low = 0.0, high = 0.0;
            region->GetCellValueRange(low, high);
            cellDataMin_ = std::min(cellDataMin_, low);
            cellDataMax_ = std::max(cellDataMax_, high);
        }
    }
}

void VContourPlot::ResetRange()
{
    GetRangeMin().Set(kLargest, kLargest, kLargest);
    GetRangeMax().Set(-kLargest, -kLargest, -kLargest);
    cellDataMin_ = kLargest;
    cellDataMax_ = -kLargest;
}

// A kind without values keeps the empty range, its minimum above its maximum, so
// GetValueAvailability should be asked before a plotted range is used.
void VContourPlot::TakeRangesFromData()
{
    nodeRangeMin_ = GetRangeMin().z();
    nodeRangeMax_ = GetRangeMax().z();
    cellRangeMin_ = cellDataMin_;
    cellRangeMax_ = cellDataMax_;
}

void VContourPlot::ResetValueRanges()
{
    TakeRangesFromData();
    RecolorAll();
}

void VContourPlot::ResetAndUpdateRange()
{
    // Emptying the ranges first lets them shrink to the present data; UpdateRange alone would keep
    // former extremes.
    ResetRange();
    UpdateRange();
    ResetValueRanges();
}

void VContourPlot::GetDataRange(unsigned mode, double& max, double& min) const
{
    bool nodes = false, cells = false;
    GetValueAvailability(nodes, cells);
    // Smooth mode without node values falls through to the cell range. If that is missing too,
    // neither output is written, so callers should initialise both. Note that the maximum comes
    // first.
    if (nodes && mode == kSmooth) {
        max = nodeRangeMax_;
        min = nodeRangeMin_;
    } else if (cells) {
        max = cellRangeMax_;
        min = cellRangeMin_;
    }
}

void VContourPlot::GetCellDataRange(double& max, double& min) const
{
    max = cellDataMax_;
    min = cellDataMin_;
}

// ---- Colours and settings ----

ContourColouring VContourPlot::Colouring() const
{
    // The values go in by position, so their order must match what ContourColouring expects.
    return {colorMapId_, logScale_, reversedColors_, nodeRangeMin_, nodeRangeMax_, cellRangeMin_, cellRangeMax_};
}

void VContourPlot::RecolourIfChanged()
{
    // An empty optional differs from any settings, so colours not yet made, or made with mixed
    // settings, are made here too.
    if (colouredWith_ != Colouring()) {
        RecolorAll();
    }
}

void VContourPlot::RecolorAll()
{
    bool nodes = false, cells = false;
    GetValueAvailability(nodes, cells);
    AssignColors(nodes, cells);
}

bool VContourPlot::SetColorBar(int id, bool recolor)
{
    if (id == colorMapId_) {
        return false;
    }
    colorMapId_ = id;
    // With recolor false the signal still goes out but the cells keep their former colours until
    // the caller has them made.
    if (recolor) {
        RecolorAll();
    }
    emit ContourPropertiesChanged();
    return true;
}

bool VContourPlot::SetReversedColors(bool reversed, bool recolor)
{
    if (reversed == reversedColors_) {
        return false;
    }
    reversedColors_ = reversed;
    if (recolor) {
        RecolorAll();
    }
    emit ContourPropertiesChanged();
    return true;
}

void VContourPlot::SetMeshShown(bool shown)
{
    if (shown != meshShown_) {
        meshShown_ = shown;
        emit ContourPropertiesChanged();
    }
}

void VContourPlot::SetShadeModel(unsigned mode)
{
    bool nodes = false, cells = false;
    GetValueAvailability(nodes, cells);
    if ((mode == kSmooth && !nodes) || (mode == kFlat && !cells) || mode == shadeModel_) {
        return;
    }
    // No colours are made here: RecolorAll colours each kind that is available, so those for the
    // other shading already exist.
    shadeModel_ = mode;
    emit ContourPropertiesChanged();
}

bool VContourPlot::SetValueRange(unsigned mode, double max, double min, bool recolor)
{
    bool nodes = false, cells = false;
    GetValueAvailability(nodes, cells);
    const bool nodeTarget = nodes && mode == kSmooth;
    // Smooth mode without node values sets the cell range instead; the call is refused when the
    // cells have no values either, or for flat mode without cells.
    if (!nodeTarget && !cells) {
        return false;
    }
    double& targetMax = nodeTarget ? nodeRangeMax_ : cellRangeMax_;
    double& targetMin = nodeTarget ? nodeRangeMin_ : cellRangeMin_;
    const bool changed = targetMax != max || targetMin != min;
    targetMax = max;
    targetMin = min;
    if (recolor) {
        if (!changed) {
            return false;
        }
        // The ranges are independent, so only the kind whose range moved is coloured again.
        AssignColors(nodeTarget, !nodeTarget);
    }
    if (changed) {
        emit ContourPropertiesChanged();
    }
    return changed;
}

bool VContourPlot::SetLogScale(bool log)
{
    bool nodes = false, cells = false;
    GetValueAvailability(nodes, cells);
    // Checked for both kinds before any range changes, since the floor below is a fraction of the
    // maximum and must come out above 0.
    if (log && ((nodes && nodeRangeMax_ <= 0.0) || (cells && cellRangeMax_ <= 0.0))) {
        VGraphLayer* layer = GetLayer();
        ShowPlotMessage(QStringLiteral("Maximum plotted value set <= 0, cannot be shown on a log scale."),
                        layer != nullptr ? layer->GetGraph() : nullptr);
        logScale_ = false;
        return false;
    }
    bool changed = logScale_ != log;
    logScale_ = log;
    // The ranges change silently here; one signal follows for everything.
    QSignalBlocker blocker(this);
    if (nodes) {
        // A maximum of 500 with a minimum of 0 gives 500 / 100000 = 0.005 as the new minimum. A
        // positive minimum is kept, and turning the log scale off later does not bring the 0 back.
        const double min = log && nodeRangeMin_ <= 0.0 ? nodeRangeMax_ / kLogFloorRatio : nodeRangeMin_;
        // The call stands left of || so that it runs even when `changed` is already true; the
        // other way round it would be skipped.
        changed = SetValueRange(kSmooth, nodeRangeMax_, min, false) || changed;
    }
    if (cells) {
        const double min = log && cellRangeMin_ <= 0.0 ? cellRangeMax_ / kLogFloorRatio : cellRangeMin_;
        changed = SetValueRange(kFlat, cellRangeMax_, min, false) || changed;
    }
    // Must come before the emit below, which would otherwise be swallowed as well.
    blocker.unblock();
    if (changed) {
        AssignColors(nodes, cells);
        emit ContourPropertiesChanged();
    }
    return changed;
}

void VContourPlot::TakeDisplaySettings(const VContourPlot& other, bool withValueRanges)
{
    meshShown_ = other.meshShown_;
    logScale_ = other.logScale_;
    reversedColors_ = other.reversedColors_;
    colorMapId_ = other.colorMapId_;
    // Goes through the setter because this plot may lack the values the other's shading needs; it
    // then keeps its own mode. The fields around it are copied without a signal.
    SetShadeModel(other.shadeModel_);
    if (withValueRanges) {
        nodeRangeMin_ = other.nodeRangeMin_;
        nodeRangeMax_ = other.nodeRangeMax_;
        cellRangeMin_ = other.cellRangeMin_;
        cellRangeMax_ = other.cellRangeMax_;
    }
    // Mesh visibility and shading are not part of the compared settings, so a difference in those
    // alone makes no new colours.
    RecolourIfChanged();
}
