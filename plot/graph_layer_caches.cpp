#include "plot/graph_layer.h"

#include "plot/color_bar.h"
#include "plot/contour_colouring.h"
#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/off_thread_release.h"
#include "plot/plot_data.h"
#include "plot/region_data.h"

#include <algorithm>

namespace {

// The most a cache keeps, in data-set bytes.
constexpr qint64 kCacheCapacity = 10000000;

bool HasLinePlotCache(int type)
{
    return type == 2 || type == 7;
}

bool HasContourCache(int type)
{
    return type == 5 || type == 9;
}

// The graph widget other than except that lists the plot, if any.
bool IsListedByAnotherGraph(const PlotDataBase* plot, const VGLGraphWidget* except)
{
    for (const VGLGraphWidget* widget : VGLGraphWidget::RegisteredWidgets()) {
        if (widget != except && widget->ContainsPlot(plot)) {
            return true;
        }
    }
    return false;
}

// The set of an entry the cache refused, when the entry owns it, is
// deleted; its regions, which may hold a large mesh, off the window's thread.
void DeleteRefused(std::unique_ptr<ContourCacheEntry> refused)
{
    const std::unique_ptr<DataSetBase> set(refused != nullptr ? refused->Release() : nullptr);
    if (auto* contours = dynamic_cast<ContourDataSet*>(set.get())) {
        const qint64 bytes = contours->GetDataSize();
        LetGoOffThread(contours->TakeRegions(), bytes);
    }
}

}  // namespace

void VGraphLayer::CreateCachesForType()
{
    if (HasLinePlotCache(type_) && linePlotCache_ == nullptr) {
        linePlotCache_ = std::make_unique<CostLimitedCache<LinePlotCache>>(kCacheCapacity);
    }
    if (HasContourCache(type_) && contourCache_ == nullptr) {
        contourCache_ = std::make_unique<CostLimitedCache<ContourCacheEntry>>(kCacheCapacity);
    }
}

VPlotData* VGraphLayer::GetCurrentCachedPlot() const
{
    return currentCachedPlot_;
}

void VGraphLayer::AddLinePlotCached(VPlotData* plot, bool clear, bool resetX, bool resetY)
{
    DataSetBase* set = plot != nullptr ? FindDataSetById(plot->GetDataSetId()) : nullptr;
    if (type_ == 2 && linePlotCache_ != nullptr && dynamic_cast<DataSet*>(set) != nullptr) {
        SwapCachedLinePlot(new LinePlotCache(plot, set), clear, resetX, resetY);
    }
}

void VGraphLayer::SwapCachedLinePlot(LinePlotCache* entry, bool clear, bool resetX, bool resetY)
{
    if (entry == nullptr || type_ != 2 || linePlotCache_ == nullptr) {
        return;
    }
    // The entry leaves the cache before anything may clear or evict it.
    std::unique_ptr<LinePlotCache> shown = linePlotCache_->TakeItem(entry);
    if (shown == nullptr) {
        shown.reset(entry);
    }
    VPlotData* plot = shown->GetPlot();
    DataSetBase* set = shown->GetDataSet();
    shown->Release();
    shown.reset();

    if (plot == currentCachedPlot_ && ContainsPlotId(plot->GetId())) {
        // Shown already.
        return;
    }
    if (clear) {
        linePlotCache_->Clear();
    }
    VPlotData* outgoing = currentCachedPlot_;
    const bool replacing = outgoing != nullptr && ContainsPlotId(outgoing->GetId());
    const LineData style = replacing ? outgoing->GetLineData() : LineData();
    if (replacing) {
        const QString key = outgoing->GetLegendText();
        RemovePlot(outgoing, true, false, false, false, false, false, false);
        ParkLinePlot(outgoing, key);
    }
    RegisterDataSet(set);
    graph_->GetToolBarLayer()->ClearReadout();
    if (replacing) {
        plot->SetLineData(style);
        if (clear) {
            RemovePlots(false, resetX, resetY, true, true, false, false);
        }
        AddLinePlot(plot, style.GetColor(), true, resetX, resetY, false);
    } else {
        AddLinePlot(plot, NoLineColor(), true, resetX, resetY, false);
    }
    currentCachedPlot_ = plot;
}

void VGraphLayer::ParkLinePlot(VPlotData* plot, const QString& key)
{
    if (!graph_->RemovePlot(plot, false) || IsListedByAnotherGraph(plot, graph_)) {
        // Still listed by a graph, which keeps it.
        return;
    }
    const int setId = plot->GetDataSetId();
    if (VGLGraphWidget::CountDataSetUsers(setId) > 0) {
        // Its data set is another plot's; the plot itself has no owner left.
        delete plot;
        return;
    }
    DataSetBase* set = FindDataSetById(setId);
    DeleteDataSetById(setId, false);
    const qint64 cost = set != nullptr ? set->GetDataSize() : 0;
    // Refused (the key is taken or the set is too large): deleted with its set.
    linePlotCache_->Insert(key, std::make_unique<LinePlotCache>(plot, set), cost);
}

LinePlotCache* VGraphLayer::FindCachedLinePlot(const QString& key)
{
    return linePlotCache_ != nullptr ? linePlotCache_->Find(key) : nullptr;
}

VPlotData* VGraphLayer::GetCachedLinePlot(const QString& key)
{
    const LinePlotCache* entry = FindCachedLinePlot(key);
    return entry != nullptr ? entry->GetPlot() : nullptr;
}

VContourPlot* VGraphLayer::GetContourPlot(const QString& key, const QString& colorMapName)
{
    if (contourCache_ == nullptr || contourCache_->Find(key) == nullptr) {
        return nullptr;
    }
    std::unique_ptr<ContourCacheEntry> entry = contourCache_->Take(key);
    DataSetBase* set = entry->GetDataSet();
    if (set == nullptr) {
        // The set was another owner's, who has deleted it.
        return nullptr;
    }
    const qint64 cost = set->GetDataSize();
    const bool owned = entry->Release() != nullptr;
    if (owned) {
        RegisterDataSet(set);
    }
    VContourPlot* plot = MakeContourPlot(set, colorMapName);
    if (plot != nullptr && plot->IsValid()) {
        return plot;
    }
    if (plot != nullptr) {
        graph_->RemovePlot(plot, true);
    }
    if (owned) {
        UnregisterDataSet(set, false);
    }
    contourCache_->Insert(key, std::make_unique<ContourCacheEntry>(set), cost);
    return nullptr;
}

void VGraphLayer::RemovePlotAndData(VContourPlot* plot)
{
    if (plot == nullptr) {
        return;
    }
    VGraphLayer* lineoutLayer = plot->GetLineoutLayer();
    RemovePlot(plot, false, false, false, false, false, true, false);
    graph_->RemovePlot(plot, false);
    if (lineoutLayer != nullptr) {
        lineoutLayer->GetGraph()->RemovePlot(plot, false);
    }
    const QString key = plot->GetLegendText();
    const int setId = plot->GetDataSetId();
    delete plot;
    DataSetBase* set = FindDataSetById(setId);
    if (set == nullptr || contourCache_ == nullptr) {
        return;
    }
    if (VGLGraphWidget::CountDataSetUsers(setId) == 0) {
        DeleteDataSetById(setId, false);
    }
    const ContourCacheEntry* cached = contourCache_->Find(key);
    if (cached != nullptr && cached->GetDataSetId() == setId) {
        return;
    }
    // The newer set under a key replaces the older. A set the cache cannot
    // keep goes with its refused entry when nothing else owns it.
    contourCache_->Take(key);
    DeleteRefused(contourCache_->Insert(key, std::make_unique<ContourCacheEntry>(set), set->GetDataSize()));
}

VContourPlot* VGraphLayer::MakeContourPlot(DataSetBase* set, const QString& colorMapName)
{
    auto* contours = dynamic_cast<ContourDataSet*>(set);
    return contours != nullptr ? new VContourPlot(contours, colorMapName, graph_, false) : nullptr;
}

void VGraphLayer::ReplaceContourPlot(VContourPlot* plot, bool resetX, bool resetY)
{
    if (plot == nullptr || type_ != 5) {
        return;
    }
    auto* shown = qobject_cast<VContourPlot*>(GetFirstPlot());
    if (shown == nullptr) {
        AddContourPlot(plot, true, resetX, resetY);
        return;
    }
    plot->TakeDisplaySettings(*shown, !autoscaleIntensity_);
    // A line-out window of the shown plot goes with it: the new plot is not
    // put in that window's graph, which is deleted once control returns.
    RemovePlotAndData(shown);
    graph_->GetToolBarLayer()->ClearReadout();
    AddContourPlot(plot, true, resetX, resetY);
}

NextContourColouring VGraphLayer::NextContourColouringOf(const QString& colorMapName) const
{
    NextContourColouring next;
    const auto* shown = type_ == 5 ? qobject_cast<const VContourPlot*>(GetFirstPlot()) : nullptr;
    if (shown != nullptr) {
        next.colouring = shown->Colouring();
        next.rangesKept = !autoscaleIntensity_;
    } else {
        next.colouring.colorMapId = std::max(GetColorBarId(colorMapName), 0);
    }
    next.map = GetColorBar(next.colouring.colorMapId);
    return next;
}

void VGraphLayer::ClearCache()
{
    if (type_ == 5 && contourCache_ != nullptr) {
        contourCache_->Clear();
    }
    if (type_ == 2 && linePlotCache_ != nullptr) {
        linePlotCache_->Clear();
        currentCachedPlot_ = nullptr;
    }
}
