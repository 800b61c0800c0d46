// Rebuilding a saved graph's data from a template that carries it: data
// sets and their columns, line plots with their shaded regions, contour
// data sets and contour plots. The records come from files: whatever does
// not fit is skipped, and the graph stays as it was for that record.

#include "plot/graph_widget.h"

#include "plot/color_bar.h"
#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/contour_plot_3d.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "plot/graph_layer.h"
#include "plot/graph_layer_3d.h"
#include "plot/plot_data.h"
#include "plot/plot_message.h"
#include "plot/plot_template.h"
#include "plot/region_data.h"
#include "plot/shade_region_overlay.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Marks a record that belongs to no single graph; the set rebuilt from it gets the same value as
// its owner id.
constexpr int kSharedOwner = -1;
// A stored region with this tag goes to the cell regions even when it was saved in the ordinary
// region list.
constexpr int kCellRegionTag = 2;
// Layers with a higher type number are the ones tried as 3D layers.
constexpr int kLast2DLayerType = 5;

// A record of this graph, or a shared one not yet rebuilt.
template <typename Record>
bool IsRecordToRebuild(const Record& record, int graphNumber)
{
    // For graph 2, a record owned by 2 always qualifies, one owned by 3 never does, and a shared
    // one does until some graph marks it used.
    return record.ownerGraphNumber == graphNumber || (record.ownerGraphNumber == kSharedOwner && !record.used);
}

std::vector<int> ToInts(const QList<unsigned>& values)
{
    std::vector<int> ints;
    // The result has one entry per input value, so an out-of-range value does not shift those
    // after it.
    ints.reserve(std::size_t(values.size()));
    for (unsigned value : values) {
        // A count or index beyond int is out of range; -1 makes the region
        // refuse it.
        ints.push_back(value > unsigned(std::numeric_limits<int>::max()) ? -1 : int(value));
    }
    return ints;
}

RegionData::Arrays ToArrays(const QList<QList<double>>& lists)
{
    RegionData::Arrays arrays;
    for (const QList<double>& list : lists) {
        arrays.push_back(DoubleArray(std::vector<double>(list.begin(), list.end())));
    }
    return arrays;
}

DoubleArray FirstArray(const QList<QList<double>>& lists)
{
    // Mesh and polar regions take one flat array of values, so just the first stored list counts;
    // no list at all gives an empty array.
    return lists.isEmpty() ? DoubleArray() : DoubleArray(std::vector<double>(lists.first().begin(), lists.first().end()));
}

// A stored colour channel: clamped to [0, 1]; none when not a number.
std::optional<float> ColorChannel(float value)
{
    // Infinities are dropped as well, not clamped. The test must come first because clamp would
    // hand a NaN straight back. A finite 1.5 becomes 1.
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return std::clamp(value, 0.0f, 1.0f);
}

// The stored region with its colour made safe; none when a channel is not
// a number.
std::optional<ShadeRegion> UsableShade(const ShadeRegion& stored, int firstPlotId, int secondPlotId)
{
    const auto r = ColorChannel(stored.red);
    const auto g = ColorChannel(stored.green);
    const auto b = ColorChannel(stored.blue);
    const auto a = ColorChannel(stored.alpha);
    // One bad channel rejects the whole region; no replacement colour is made up.
    if (!r || !g || !b || !a) {
        return std::nullopt;
    }
    // The region is built on the new plot ids, since the stored ones belong to the graph as it was
    // saved.
    ShadeRegion region{firstPlotId, secondPlotId};
    region.SetColor(*r, *g, *b, *a);
    return region;
}

}  // namespace

// Works in passes that depend on each other: data sets, then line plots, then shaded regions, then
// contours. Stored ids are not reused, so each pass leaves a map from stored to new ids for the
// next: if stored set 7 comes back as set 3, plot records naming 7 are looked up under 3.
void VGLGraphWidget::RebuildDataFromSettings()
{
    // The cast also gives null when there is no template or it carries no data, and then nothing
    // is rebuilt or repainted.
    auto* stored = dynamic_cast<VPTemplateWData*>(template_);
    if (stored == nullptr) {
        return;
    }
    const int graphNumber = stored->Graph().graphNumber;
    QMap<int, int> newSetIds;
    for (DataSettings2D& record : stored->DataSets()) {
        if (!IsRecordToRebuild(record, graphNumber)) {
            continue;
        }
        auto* set = new DataSet(this, record.text, record.fileName);
        set->SetName(record.name, false);
        if (record.ownerGraphNumber == kSharedOwner) {
            set->SetOwnerWidgetId(kSharedOwner);
        }
        newSetIds.insert(record.dataSetId, set->GetId());
        for (const DataColumnSettings& column : record.columns) {
            // A column whose stored count disagrees with its values is left out, but the set is
            // still made. A plot record that finds no column of the name it asks for is skipped in
            // turn.
            if (column.valueCount == column.values.size()) {
                set->AddColumn(new DataColumn(DoubleArray(std::vector<double>(column.values.begin(), column.values.end())),
                                              column.name));
            }
        }
        // Keeps the next graph from building a shared set a second time.
        record.used = true;
    }
    const QList<ShadeRegionSettings>& shades = stored->Graph().shadeRegions;
    QMap<int, int> newPlotIds;
    for (const PlotIDSettings& record : stored->PlotIds()) {
        // The map holds only sets built during this call, so plots of a skipped set drop out here.
        if (record.ownerGraphNumber != graphNumber || !newSetIds.contains(record.dataSetId)) {
            continue;
        }
        auto* set = dynamic_cast<DataSet*>(FindDataSetById(newSetIds.value(record.dataSetId)));
        DataColumn* x = set != nullptr ? set->FindColumnByName(record.xColumnName) : nullptr;
        DataColumn* y = set != nullptr ? set->FindColumnByName(record.yColumnName) : nullptr;
        if (x == nullptr || y == nullptr) {
            continue;
        }
        set->SetColumnRole(x, 0);
        auto* plot = new VPlotData(set, x, y, this);
        VGraphLayer* layer = LayerOfNumber(record.layerNumber);
        // A layer number below 1 means the plot is kept in the graph without a layer. With number
        // 3 and no such layer, the plot is discarded.
        const bool layerWanted = record.layerNumber >= 1;
        if (!plot->IsValid() || (layerWanted && layer == nullptr)) {
            // RemovePlot acts on listed plots only and refuses those in a layer, so this relies on
            // the new plot being in the list and not yet in a layer.
            RemovePlot(plot, true);
            continue;
        }
        plot->SetName(record.plotName, true);
        if (layer != nullptr && !layer->AddLinePlot(plot, VGraphLayer::NoLineColor(), false, false, false, false)) {
            RemovePlot(plot, true);
            continue;
        }
        // Entered only once the plot has survived every check, so the shading pass can take a
        // missing id to mean a dropped plot.
        newPlotIds.insert(record.plotId, plot->GetId());
    }
    for (const ShadeRegionSettings& shade : shades) {
        // A region needs both of its plots; if either was dropped, the region is too.
        if (!newPlotIds.contains(shade.firstPlotId) || !newPlotIds.contains(shade.secondPlotId)) {
            continue;
        }
        const std::optional<ShadeRegion> region =
            UsableShade(shade, newPlotIds.value(shade.firstPlotId), newPlotIds.value(shade.secondPlotId));
        if (!region) {
            continue;
        }
        // Both plots are switched to keeping their vertices before the overlay receives the region
        // that names them.
        for (int id : {region->firstPlotId, region->secondPlotId}) {
            if (auto* plot = qobject_cast<VPlotData*>(FindPlot(id))) {
                plot->SetKeepVertices(true);
            }
        }
        shadeOverlay_->AddRegion(*region);
    }
    RebuildContoursFromSettings();
    // One repaint request at the end covers everything rebuilt above.
    update();
}

// Chooses between two storage layouts: mesh and polar regions have one flat node array with corner
// counts and connectivity, the others have lists of x and y arrays. Nothing is validated here; the
// caller must check the model kind for Unusable, and it owns the returned object.
RegionData* VGLGraphWidget::RebuildRegionFromSettings(const RegionSettings& settings)
{
    if (settings.modelKind == RegionData::Mesh || settings.modelKind == RegionData::Polar) {
        return new RegionData(DoubleArray(std::vector<double>(settings.nodeCoordinates.begin(),
                                                              settings.nodeCoordinates.end())),
                              ToInts(settings.cornerCounts), FirstArray(settings.cellValues),
                              FirstArray(settings.nodeValues), ToInts(settings.connectivity), settings.tag);
    }
    return new RegionData(ToArrays(settings.xArrays), ToArrays(settings.yArrays), ToArrays(settings.cellValues),
                          ToArrays(settings.nodeValues), settings.tag);
}

void VGLGraphWidget::RebuildContoursFromSettings()
{
    auto* stored = dynamic_cast<VPTemplateWData*>(template_);
    if (stored == nullptr) {
        return;
    }
    const int graphNumber = stored->Graph().graphNumber;
    for (ContourDataSettings& record : stored->ContourDataSets()) {
        if (!IsRecordToRebuild(record, graphNumber)) {
            continue;
        }
        // Every region must come out usable, or the record makes nothing.
        std::vector<std::unique_ptr<RegionData>> regions;
        // Smart pointers hold the regions until the whole record is known to be good, so a refused
        // record frees what was already built.
        std::vector<std::unique_ptr<RegionData>> cellRegions;
        bool usable = true;
        for (const RegionSettings& region : record.regions) {
            regions.emplace_back(RebuildRegionFromSettings(region));
            usable = usable && regions.back()->GetModelKind() != RegionData::Unusable;
        }
        for (const RegionSettings& region : record.cellRegions) {
            cellRegions.emplace_back(RebuildRegionFromSettings(region));
            usable = usable && cellRegions.back()->GetModelKind() != RegionData::Unusable;
        }
        // A record without any region is refused as well. It is not marked used, so a shared one
        // can be tried again by another graph.
        if (!usable || (regions.empty() && cellRegions.empty())) {
            ShowPlotMessage(QStringLiteral("Stored contour data \"") + record.name +
                                QStringLiteral("\" is not usable.  Contour plot not made."),
                            this);
            continue;
        }
        auto* set = new ContourDataSet(this, record.text, record.fileName);
        set->SetName(record.name, false);
        for (std::unique_ptr<RegionData>& region : regions) {
            // From here the set has to take over each region, as release() ends the smart
            // pointer's hold on it.
            if (region->GetTag() == kCellRegionTag) {
                set->AddCellRegion(region.release());
            } else {
                set->AddRegion(region.release());
            }
        }
        for (std::unique_ptr<RegionData>& region : cellRegions) {
            set->AddCellRegion(region.release());
        }
        if (record.ownerGraphNumber == kSharedOwner) {
            set->SetOwnerWidgetId(kSharedOwner);
        }
        // Set before the plot is made, so a shared record counts as used even if its plot finds no
        // place in this graph.
        record.used = true;
        // Without saved plot settings this stays null, and the plot is then made as a 2D one with
        // its initial look.
        const ContourSettings* settings = stored->HasItem(TemplateItem::kPlotSettings)
                                              ? stored->FindContourSettings(record.layerNumber)
                                              : nullptr;
        AddRebuiltContourPlot(set, record, settings);
    }
}

namespace {

// A stored contour look, applied in the order a contour plot takes it.
void ApplyContourSettings(VContourPlot& plot, const ContourSettings& settings)
{
    plot.SetVisible(settings.visible, false);
    plot.SetLegendWhenHidden(settings.legendWhenHidden, false);
    // Any other stored number is ignored and the plot keeps the shade model it has.
    if (settings.shadeModel == int(VContourPlot::kFlat) || settings.shadeModel == int(VContourPlot::kSmooth)) {
        plot.SetShadeModel(unsigned(settings.shadeModel));
    }
    plot.SetLogScale(settings.logScale);
    // A range is applied only when both ends are finite. Note that the maximum is passed before
    // the minimum.
    if (std::isfinite(settings.smoothMin) && std::isfinite(settings.smoothMax)) {
        plot.SetValueRange(VContourPlot::kSmooth, settings.smoothMax, settings.smoothMin, false);
    }
    if (std::isfinite(settings.flatMin) && std::isfinite(settings.flatMax)) {
        plot.SetValueRange(VContourPlot::kFlat, settings.flatMax, settings.flatMin, false);
    }
    const int id = GetColorBarId(settings.colorMapName.isEmpty() ? QStringLiteral("Default") : settings.colorMapName);
    // A negative id from the lookup is raised to 0, so the plot always gets a colour bar id of 0
    // or more.
    plot.SetColorBar(std::max(id, 0), false);
    plot.SetReversedColors(settings.reversed, false);
    bool nodes = false;
    bool cells = false;
    plot.GetValueAvailability(nodes, cells);
    // Colours come last, once the range, log scale and colour bar are in place, and are asked for
    // only where node or cell values are reported.
    plot.AssignColors(nodes, cells);
}

}  // namespace

void VGLGraphWidget::AddRebuiltContourPlot(ContourDataSet* set, const ContourDataSettings& record,
                                           const ContourSettings* settings)
{
    const bool threeD = settings != nullptr && settings->is3D;
    VGraphLayer* layer = LayerOfNumber(record.layerNumber);
    // Type 5 or lower gives null here without trying the cast.
    auto* layer3D = layer != nullptr && layer->GetLayerType() > kLast2DLayerType ? qobject_cast<VGraphLayer3D*>(layer)
                                                                                  : nullptr;
    VContourPlot* plot = threeD ? new VContourPlot3D(set, QString(), this, record.splitRegions)
                                : new VContourPlot(set, QString(), this, record.splitRegions);
    // A 3D plot needs a real 3D layer, while a 2D plot only needs the layer to exist.
    const bool placeable = threeD ? layer3D != nullptr : layer != nullptr;
    if (!plot->IsValid() || !placeable) {
        RemovePlot(plot, true);
        return;
    }
    // The look is applied before the plot joins its layer, so the layer receives it already set
    // up.
    if (settings != nullptr) {
        ApplyContourSettings(*plot, *settings);
    }
    const bool added = threeD ? layer3D->AddContourPlot3D(plot, true, false, false, false)
                              : layer->AddContourPlot(plot, true, false, false);
    if (!added) {
        RemovePlot(plot, true);
    }
}
