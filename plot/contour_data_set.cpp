/*
 * Keeps the two region lists of a contour plot, names their regions as they join, and writes them
 * to a stream. Regions come in as raw pointers that the set then owns: they leave through
 * TakeRegions, or are deleted on replacement or with the set. Write looks up the plot that shows
 * the set at the time of the call, so the split flag and graph numbers come from that plot and not
 * from members here.
 */
#include "plot/contour_data_set.h"

#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/pointer_check.h"
#include "plot/region_data.h"
#include "plot/stream_helpers.h"
#include "plot/unique_name.h"

#include <QDataStream>

#include <utility>

namespace {

constexpr quint32 kContourDataSetTag = 0xE1E1E107;
constexpr qint32 kContourDataSetVersion = 102;

// Unnamed regions are numbered by their place in the list; named ones follow
// the library's naming rule.
QString UniqueRegionName(const QList<RegionData*>& list, const QString& wanted, const RegionData* self)
{
    if (wanted.isEmpty()) {
        return QStringLiteral("Region") + QString::number(list.size() + 1);
    }
    return MakeUniqueName(wanted, [&list, self](const QString& candidate) {
        for (const RegionData* region : list) {
            // The region itself is passed over, so that giving it the name it already has does not
            // count as a clash.
            if (region != self && region->GetName() == candidate) {
                return true;
            }
        }
        return false;
    });
}

}  // namespace

ContourDataSet::ContourDataSet(VGLGraphWidget* owner, const QString& text, const QString& fileName)
    : DataSetBase(owner, text, fileName)
{
    if (owner != nullptr) {
        owner->RefreshDataSetsDialog();
    }
}

ContourDataSet::~ContourDataSet()
{
    qDeleteAll(regions_);
    qDeleteAll(cellRegions_);
}

std::vector<std::unique_ptr<RegionData>> ContourDataSet::TakeRegions()
{
    std::vector<std::unique_ptr<RegionData>> taken;
    for (QList<RegionData*>* list : {&regions_, &cellRegions_}) {
        for (RegionData* region : std::as_const(*list)) {
            taken.emplace_back(region);
        }
        // The pointers now belong to the unique_ptrs; left in the list, they would be deleted a
        // second time by the destructor.
        list->clear();
    }
    return taken;
}

void ContourDataSet::AddRegion(RegionData* region)
{
    if (!PLOT_POINTER_OK(region)) {
        return;
    }
    region->SetName(UniqueRegionName(regions_, region->GetName(), region));
    regions_.append(region);
}

void ContourDataSet::AddCellRegion(RegionData* region)
{
    if (!PLOT_POINTER_OK(region)) {
        return;
    }
    region->SetName(UniqueRegionName(cellRegions_, region->GetName(), region));
    cellRegions_.append(region);
}

void ContourDataSet::RenameRegion(RegionData* region, const QString& name)
{
    if (PLOT_POINTER_OK(region)) {
        region->SetName(UniqueRegionName(regions_, name, region));
    }
}

void ContourDataSet::ReplaceRegion(int index, RegionData* region)
{
    if (!PLOT_POINTER_OK(region)) {
        return;
    }
    if (index < 0 || index >= regions_.size()) {
        // Ownership passed with the call, so a refused region is deleted here and the caller must
        // not use its pointer afterwards.
        delete region;
        return;
    }
    // The name is copied while the old region still exists. The exchange then puts the new pointer
    // in the list before the old region is deleted.
    region->SetName(regions_[index]->GetName());
    delete std::exchange(regions_[index], region);
}

qint64 ContourDataSet::GetDataSize() const
{
    qint64 size = 0;
    for (const RegionData* region : regions_) {
        size += region->GetDataSize();
    }
    return size;
}

void ContourDataSet::Write(QDataStream& stream, bool headerOnly, int number,
                           const QMap<int, int>& widgetNumbers) const
{
    stream << kContourDataSetTag << kContourDataSetVersion;
    DataSetBase::Write(stream, headerOnly, number, widgetNumbers);
    VGLGraphWidget* graph = nullptr;
    const VContourPlot* plot = VGLGraphWidget::FindContourPlotInAllGraphs(GetId(), &graph);
    const bool split = plot != nullptr && plot->IsSplitRegions();
    WriteFlag8(stream, split);
    stream << qint32(regions_.size());
    // Without a plot both numbers are -1, and graph, still null then, is not touched. A plot whose
    // widget is not in the map writes 0.
    stream << qint32(plot != nullptr ? widgetNumbers.value(graph->GetWidgetId(), 0) : -1);
    stream << qint32(plot != nullptr && plot->GetLayer() != nullptr ? plot->GetLayer()->GetLayerNumber() : -1);
    for (const RegionData* region : regions_) {
        region->Write(stream, headerOnly);
    }
    stream << qint32(cellRegions_.size());
    for (const RegionData* region : cellRegions_) {
        region->Write(stream, headerOnly);
    }
}
