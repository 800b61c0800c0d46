#pragma once

// List and tree rows that stand for a plot of a graph. A row carries the
// plot's id (Qt::UserRole), never a pointer, so a plot deleted while its row
// is listed is simply not found again. A tree row without a plot (a layer's
// row) carries no id.

#include <QList>
#include <QListWidgetItem>
#include <QTreeWidgetItem>

class PlotDataBase;
class VGLGraphWidget;

// A row of a plot list, showing the text.
class PlotListBoxItem : public QListWidgetItem {
public:
    // Appended at the end of the list.
    PlotListBoxItem(const PlotDataBase* plot, QListWidget* list, const QString& text);
    // Inserted after the preceding row, or at the top when that is null.
    PlotListBoxItem(const PlotDataBase* plot, QListWidget* list, const QString& text, QListWidgetItem* preceding);
};

// A row of a plot tree with one text column.
class PlotListViewItem : public QTreeWidgetItem {
public:
    // A top-level row, placed first among the top-level rows.
    PlotListViewItem(const PlotDataBase* plot, QTreeWidget* tree, const QString& text);
    // A child row, placed first among the parent's children.
    PlotListViewItem(const PlotDataBase* plot, QTreeWidgetItem* parent, const QString& text);
    // A child row after the preceding row (first when that is null).
    PlotListViewItem(const PlotDataBase* plot, QTreeWidgetItem* parent, QTreeWidgetItem* preceding,
                     const QString& text);
};

// The id a row carries, or -1 for a row without a plot.
int PlotIdOfRow(const QListWidgetItem* row);
int PlotIdOfRow(const QTreeWidgetItem* row);
// The graph's plot the row stands for; null when the row has none or the
// plot has left the graph.
PlotDataBase* PlotOfRow(const VGLGraphWidget* graph, const QListWidgetItem* row);
PlotDataBase* PlotOfRow(const VGLGraphWidget* graph, const QTreeWidgetItem* row);

// The selected rows of the tree that carry a plot and are selectable and
// enabled, in tree order. The tree's selection model decides what is
// selected.
QList<QTreeWidgetItem*> PickedPlotRows(QTreeWidget* tree);
// Selects exactly the rows, without announcing the selection change.
void RestoreTreeSelection(QTreeWidget* tree, const QList<QTreeWidgetItem*>& rows);

// The plots of the rows that are still in the graph and of that kind, in
// row order.
template <typename Plot>
QList<Plot*> PlotsOfRows(const VGLGraphWidget* graph, const QList<QTreeWidgetItem*>& rows)
{
    QList<Plot*> plots;
    for (const QTreeWidgetItem* row : rows) {
        if (auto* plot = qobject_cast<Plot*>(PlotOfRow(graph, row))) {
            plots.append(plot);
        }
    }
    return plots;
}
