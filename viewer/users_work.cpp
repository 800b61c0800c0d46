/*
 * Decides from the live widgets whether deleting views would lose something the user did. The
 * graphs of a view are gathered first and looked through for visible line-out windows and changed
 * data sets, while table windows are sought directly among the view's descendants. Nothing is
 * cached, so an answer holds for the moment of the call. Only the last function puts a question to
 * the user.
 */
#include "viewer/users_work.h"

#include "plot/blocking_calls.h"
#include "plot/contour_plot.h"
#include "plot/data_set.h"
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/lineout_window.h"
#include "plot/plot_data_base.h"

#include <QMessageBox>
#include <QWidget>

#include <algorithm>

namespace {

// The view itself when it is a graph, and the graphs within it.
QList<const VGLGraphWidget*> GraphsIn(const QWidget* view)
{
    QList<const VGLGraphWidget*> graphs;
    if (const auto* graph = qobject_cast<const VGLGraphWidget*>(view))
        graphs.append(graph);
    // findChildren goes through the descendants at every depth but leaves out the view itself,
    // hence the separate test above.
    for (const VGLGraphWidget* inside : view->findChildren<VGLGraphWidget*>())
        graphs.append(inside);
    return graphs;
}

bool HasOpenLineoutWindow(const VGLGraphWidget& graph)
{
    const VGraphLayer* layer = graph.GetActiveLayer();
    // Only the first plot of the active layer is considered; the window is looked up with null
    // when there is no layer or that plot is no contour plot.
    const auto* plot = layer != nullptr ? qobject_cast<const VContourPlot*>(layer->GetFirstPlot()) : nullptr;
    const VLineoutWindow* window = VLineoutWindow::FindWindowOf(plot);
    return window != nullptr && window->isVisible();
}

// A table window is a child of the graph it was opened from.
bool HasOpenTableWindow(const QWidget& view)
{
    const QList<DlgViewTable*> windows = view.findChildren<DlgViewTable*>();
    return std::any_of(windows.begin(), windows.end(), [](const DlgViewTable* window) { return window->isVisible(); });
}

// The names of the changed data sets that the graphs of the view show,
// added to `names` once each.
void AddChangedDataSetNames(const QWidget& view, QStringList& names)
{
    for (const VGLGraphWidget* graph : GraphsIn(&view))
        for (const PlotDataBase* plot : graph->GetPlots()) {
            // Several plots may show one data set, so its name is looked for before it is added;
            // an id that leads to no DataSet is passed over.
            const auto* set = dynamic_cast<const DataSet*>(FindDataSetById(plot->GetDataSetId()));
            if (set != nullptr && set->IsChanged() && !names.contains(set->GetName()))
                names.append(set->GetName());
        }
}

}  // namespace

bool HoldsUsersWork(const QWidget* view)
{
    if (view == nullptr)
        return false;
    const QList<const VGLGraphWidget*> graphs = GraphsIn(view);
    if (std::any_of(graphs.begin(), graphs.end(),
                    [](const VGLGraphWidget* graph) { return HasOpenLineoutWindow(*graph); }))
        return true;
    QStringList changed;
    AddChangedDataSetNames(*view, changed);
    // A visible table window counts even when no value was changed in it.
    return !changed.isEmpty() || HasOpenTableWindow(*view);
}

QStringList ChangedDataSetNames(const std::vector<const QWidget*>& views)
{
    QStringList changed;
    for (const QWidget* view : views)
        AddChangedDataSetNames(*view, changed);
    return changed;
}

bool MayLetChangedDataGo(QWidget* parent, const std::vector<const QWidget*>& views)
{
    // Open windows alone raise no question here, unlike in HoldsUsersWork: only changed data does.
    const QStringList changed = ChangedDataSetNames(views);
    if (changed.isEmpty())
        return true;
    return AskPlotYes(parent, QStringLiteral("Discard Changed Data?"),
                      QStringLiteral("The data of %1 were changed in a data table, and the changes are kept "
                                     "nowhere else. Discard them?")
                          .arg(changed.join(QStringLiteral(", "))),
                      QMessageBox::Yes | QMessageBox::No);
}
