/*
 * Keeps the list of plots a graph widget shows, and answers searches over it by plot id, data set
 * or column. A plot enters through AddPlot, AddPlotToList or BorrowPlot, and a borrowed one is
 * also recorded in a second list so that this widget does not delete it. Removal has two routes:
 * RemovePlot refuses a plot that a layer still shows, while DeletePlot takes it out of its layers
 * first. Before freeing a plot, both look for other widgets that list it without borrowing it,
 * since the last such widget does the deleting.
 */
#include "plot/graph_widget.h"

#include "plot/cascade.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/plot_data.h"
#include "plot/plot_message.h"
#include "plot/pointer_check.h"
#include "plot/unique_name.h"

namespace {

// Both overloads ask for equal, non-zero lengths: 3 and 3 pass, while 3 and 2 or 0 and 0 fail.
bool HasUsableArrays(const VPlotData* plot)
{
    const int xCount = plot->GetXValues().size();
    const int yCount = plot->GetYValues().size();
    return xCount > 0 && yCount > 0 && xCount == yCount;
}

bool HasUsableArrays(const DoubleArray& x, const DoubleArray& y)
{
    return !x.isEmpty() && !y.isEmpty() && x.size() == y.size();
}

}  // namespace

// The array check and the duplicate check run independently, so a listed plot with bad arrays
// brings up both messages. Only a plot that passes both is renamed and appended.
bool VGLGraphWidget::AddPlot(VPlotData* plot)
{
    if (!PLOT_POINTER_OK(plot)) {
        return false;
    }
    bool added = true;
    if (!HasUsableArrays(plot)) {
        ShowPlotMessage(QStringLiteral("Check for no data or unequal arrays.  Plot data not added."), this);
        added = false;
    }
    if (ContainsPlot(plot)) {
        ShowPlotMessage(QStringLiteral("This plot has already been added."), this);
        added = false;
    } else if (added) {
        SetUniquePlotName(plot);
        plots_.append(plot);
    }
    return added;
}

// Unlike AddPlot, this gives no message, does not look at the arrays and leaves the name alone, so
// it also suits plots that are not line plots.
bool VGLGraphWidget::AddPlotToList(PlotDataBase* plot)
{
    if (!PLOT_POINTER_OK(plot) || ContainsPlot(plot)) {
        return false;
    }
    plots_.append(plot);
    return true;
}

bool VGLGraphWidget::ContainsPlot(const PlotDataBase* plot) const
{
    // The list holds non-const pointers, so the search needs the cast; only addresses are compared
    // and the plot is not touched.
    return plots_.contains(const_cast<PlotDataBase*>(plot));
}

bool VGLGraphWidget::IsListedByAnotherWidget(const PlotDataBase* plot) const
{
    for (const VGLGraphWidget* widget : RegisteredWidgets()) {
        // A borrowed entry does not count, because a borrower never frees the plot. Counting it
        // would leave the plot with nobody to delete it.
        if (widget != this && widget->ContainsPlot(plot) && !widget->IsBorrowedPlot(plot)) {
            return true;
        }
    }
    return false;
}

bool VGLGraphWidget::IsPlotInLayers(const PlotDataBase* plot) const
{
    for (const VGraphLayer* layer : layers_) {
        if (layer->ContainsPlotId(plot->GetId())) {
            return true;
        }
    }
    return false;
}

// Returns false, with nothing changed, when the plot is not listed here or a layer still shows its
// id. Layers must therefore let go of the plot first.
bool VGLGraphWidget::RemovePlot(PlotDataBase* plot, bool deletePlot)
{
    if (!ContainsPlot(plot)) {
        return false;
    }
    const bool shared = IsListedByAnotherWidget(plot);
    if (IsPlotInLayers(plot)) {
        return false;
    }
    plots_.removeOne(plot);
    // For a borrowed plot deletePlot has no effect. The connection made in BorrowPlot is cut, so
    // the plot's later destruction no longer calls back into this widget.
    if (borrowedPlots_.removeOne(plot)) {
        disconnect(plot, &QObject::destroyed, this, nullptr);
    } else if (deletePlot && !shared) {
        delete plot;
    }
    return true;
}

void VGLGraphWidget::BorrowPlot(PlotDataBase* plot)
{
    if (!PLOT_POINTER_OK(plot) || IsBorrowedPlot(plot)) {
        return;
    }
    AddPlotToList(plot);
    borrowedPlots_.append(plot);
    // Only the address is used: the plot is gone when this runs.
    connect(plot, &QObject::destroyed, this, [this, plot] {
        plots_.removeOne(plot);
        borrowedPlots_.removeOne(plot);
    });
}

void VGLGraphWidget::RemoveAllPlots()
{
    // RemovePlot shortens plots_, so the loop walks a copy. Plots still shown in a layer are
    // refused and stay in the list.
    const QList<PlotDataBase*> snapshot = plots_;
    for (PlotDataBase* plot : snapshot) {
        RemovePlot(plot, true);
    }
}

bool VGLGraphWidget::DeletePlot(PlotDataBase* plot, bool repaint, bool resetX, bool resetY)
{
    if (!PLOT_POINTER_OK(plot)) {
        return false;
    }
    if (IsBorrowedPlot(plot)) {
        // Only this graph lets it go; its owner keeps it in its own layer.
        for (VGraphLayer* shown : layers_) {
            // The ids must leave the layers first, or RemovePlot would find the plot in use and
            // refuse it.
            shown->RemovePlotId(plot);
        }
        return RemovePlot(plot, false);
    }
    VGraphLayer* layer = plot->GetLayer();
    auto* contour = qobject_cast<VContourPlot*>(plot);
    VGraphLayer* lineoutLayer = contour != nullptr ? contour->GetLineoutLayer() : nullptr;
    auto* linePlot = qobject_cast<VPlotData*>(plot);
    // A line plot in a cascade is handed over completely: the cascade's result is returned and
    // none of the steps below run.
    if (layer != nullptr && layer->IsCascade() && layer->GetCascade() != nullptr && linePlot != nullptr) {
        return layer->GetCascade()->RemovePlot(linePlot, repaint, resetX, resetY, true);
    }
    // Starts as true so that a plot without any layer still reaches the deletion below.
    bool removed = true;
    if (lineoutLayer != nullptr) {
        removed = lineoutLayer->RemovePlot(plot, true, false, false, false, false, false, false);
    }
    if (layer != nullptr) {
        removed = layer->RemovePlot(plot, repaint, resetX, resetY, false, false, false, false);
    }
    // The order matters: the plot leaves this list first, and is freed only if it was listed here
    // and no other widget owns an entry for it. A shared plot just disappears from this graph.
    if (removed && plots_.removeOne(plot) && !IsListedByAnotherWidget(plot)) {
        delete plot;
    }
    if (repaint) {
        UpdateAll();
    }
    return removed;
}

// With a column given, a plot matches if that column is its x or its y: column 4 matches both x 4,
// y 9 and x 1, y 4. Plots other than line plots match only when kAnyColumn is passed.
void VGLGraphWidget::RemovePlotsMatching(int dataSetId, int columnId, bool deletePlots)
{
    const QList<PlotDataBase*> snapshot = plots_;
    for (PlotDataBase* plot : snapshot) {
        if (plot->GetDataSetId() != dataSetId) {
            continue;
        }
        if (columnId != kAnyColumn) {
            const auto* linePlot = qobject_cast<const VPlotData*>(plot);
            if (linePlot == nullptr || (linePlot->GetXColumnId() != columnId && linePlot->GetYColumnId() != columnId)) {
                continue;
            }
        }
        // A plot in a layer has to go through that layer, since RemovePlot would refuse it.
        if (VGraphLayer* layer = plot->GetLayer()) {
            layer->RemovePlot(plot, false, false, false, deletePlots, false, true, true);
        } else {
            RemovePlot(plot, deletePlots);
        }
    }
}

void VGLGraphWidget::DeletePlotsOfDataSet(int dataSetId, bool deletePlots)
{
    RemovePlotsMatching(dataSetId, kAnyColumn, deletePlots);
}

void VGLGraphWidget::DeleteLinePlotsOfColumn(int dataSetId, int columnId, bool deletePlots)
{
    RemovePlotsMatching(dataSetId, columnId, deletePlots);
}

bool VGLGraphWidget::HasPlotsInLayers() const
{
    for (const PlotDataBase* plot : plots_) {
        // This asks each plot for its own layer pointer, whereas IsPlotInLayers searches this
        // widget's layers for the id.
        if (plot->GetLayer() != nullptr) {
            return true;
        }
    }
    return false;
}

PlotDataBase* VGLGraphWidget::FindPlot(int plotId) const
{
    for (PlotDataBase* plot : plots_) {
        if (plot->GetId() == plotId) {
            return plot;
        }
    }
    return nullptr;
}

VPlotData* VGLGraphWidget::FindLinePlot(int dataSetId, int xColumnId, int yColumnId) const
{
    for (PlotDataBase* plot : plots_) {
        auto* linePlot = qobject_cast<VPlotData*>(plot);
        // The column roles count: a plot with x 1 and y 2 is not found by asking for x 2 and y 1.
        // Of several matches, the first in the list wins.
        if (linePlot != nullptr && linePlot->GetDataSetId() == dataSetId && linePlot->GetXColumnId() == xColumnId &&
            linePlot->GetYColumnId() == yColumnId) {
            return linePlot;
        }
    }
    return nullptr;
}

VContourPlot* VGLGraphWidget::FindContourPlot(int dataSetId) const
{
    for (PlotDataBase* plot : plots_) {
        auto* contour = qobject_cast<VContourPlot*>(plot);
        if (contour != nullptr && contour->GetDataSetId() == dataSetId) {
            return contour;
        }
    }
    return nullptr;
}

int VGLGraphWidget::CountPlotsUsingDataSet(int dataSetId) const
{
    int count = 0;
    for (const PlotDataBase* plot : plots_) {
        if (plot->GetDataSetId() == dataSetId) {
            ++count;
        }
    }
    return count;
}

// Adds to what the caller passes in and clears neither argument. Starting from empty and 0, line
// plots of sets 4, 4 and 7 give the ids 4 and 7 and a count of 3.
void VGLGraphWidget::ListLinePlotDataSets(QList<int>& ids, int& count) const
{
    for (PlotDataBase* plot : plots_) {
        if (qobject_cast<VPlotData*>(plot) == nullptr) {
            continue;
        }
        ++count;
        if (!ids.contains(plot->GetDataSetId())) {
            ids.append(plot->GetDataSetId());
        }
    }
}

QList<VPlotData*> VGLGraphWidget::LinePlotsOfColumns(int dataSetId, const QList<int>& columnIds) const
{
    QList<VPlotData*> found;
    for (PlotDataBase* plot : plots_) {
        auto* linePlot = qobject_cast<VPlotData*>(plot);
        if (linePlot != nullptr && linePlot->GetDataSetId() == dataSetId &&
            (columnIds.contains(linePlot->GetXColumnId()) || columnIds.contains(linePlot->GetYColumnId()))) {
            found.append(linePlot);
        }
    }
    return found;
}

void VGLGraphWidget::NotifyColumnsChanged(int dataSetId, const QList<int>& columnIds)
{
    for (VPlotData* plot : LinePlotsOfColumns(dataSetId, columnIds)) {
        plot->DataChanged();
    }
}

void VGLGraphWidget::NotifyPointsReplaced(int dataSetId, const QList<int>& columnIds, int first, int removed,
                                          int inserted)
{
    for (VPlotData* plot : LinePlotsOfColumns(dataSetId, columnIds)) {
        plot->PointsReplaced(first, removed, inserted);
    }
}

void VGLGraphWidget::SetLinePlotValues(VPlotData* plot, const DoubleArray& x, const DoubleArray& y)
{
    if (!PLOT_POINTER_OK(plot)) {
        return;
    }
    // Checked before either array is set, so a refused call leaves the plot with its old values.
    if (!HasUsableArrays(x, y)) {
        ShowPlotMessage(QStringLiteral("Check for no data or unequal arrays.  Plot data not changed."), this);
        return;
    }
    plot->SetXValues(x);
    plot->SetYValues(y);
}

void VGLGraphWidget::SetUniquePlotName(PlotDataBase* plot)
{
    MakeUniquePlotName(plot);
}

QString VGLGraphWidget::MakeUniquePlotName(PlotDataBase* plot)
{
    const QString name = MakeUniqueName(plot->GetName(), [this, plot](const QString& candidate) {
        for (const PlotDataBase* other : plots_) {
            // The plot itself is skipped; otherwise the current name of a listed plot would count
            // as taken by its own entry.
            if (other != plot && other->GetName() == candidate) {
                return true;
            }
        }
        return false;
    });
    plot->SetName(name, true);
    return name;
}
