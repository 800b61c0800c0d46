/*
 * Ties list and tree rows to plots by a number in each row's user data. The constructors store it,
 * PlotIdOfRow reads it back, and PlotOfRow asks the graph for that number at the moment of the
 * call, so no lookup result is kept between calls. List and tree differ in where the number sits
 * (a tree item keeps data per column, here column 0) and share the rest. PickedPlotRows and
 * RestoreTreeSelection deal in plain row pointers, which hold only while the tree keeps those
 * rows.
 */
#include "plot/plot_list_items.h"

#include "plot/graph_widget.h"
#include "plot/plot_data_base.h"

#include <QSet>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

namespace {

void StorePlotId(QListWidgetItem* row, const PlotDataBase* plot)
{
    if (plot != nullptr) {
        row->setData(Qt::UserRole, plot->GetId());
    }
}

void StorePlotId(QTreeWidgetItem* row, const PlotDataBase* plot)
{
    if (plot != nullptr) {
        row->setData(0, Qt::UserRole, plot->GetId());
    }
}

// The validity test comes first because toInt on an invalid QVariant gives 0, which FindInGraph
// would accept as a real id.
int IdOrNone(const QVariant& value)
{
    return value.isValid() ? value.toInt() : -1;
}

PlotDataBase* FindInGraph(const VGLGraphWidget* graph, int id)
{
    // The -1 of a row without a plot stops here and never reaches FindPlot.
    return graph != nullptr && id >= 0 ? graph->FindPlot(id) : nullptr;
}

}  // namespace

PlotListBoxItem::PlotListBoxItem(const PlotDataBase* plot, QListWidget* list, const QString& text)
    : QListWidgetItem(text, list)
{
    StorePlotId(this, plot);
}

PlotListBoxItem::PlotListBoxItem(const PlotDataBase* plot, QListWidget* list, const QString& text,
                                 QListWidgetItem* preceding)
    : QListWidgetItem(text)
{
    StorePlotId(this, plot);
    // With the preceding row at 2 the new one goes to 3. A preceding row from another list gives
    // row() -1, so the new row lands at 0.
    list->insertItem(preceding != nullptr ? list->row(preceding) + 1 : 0, this);
}

PlotListViewItem::PlotListViewItem(const PlotDataBase* plot, QTreeWidget* tree, const QString& text)
    : QTreeWidgetItem(QStringList(text))
{
    StorePlotId(this, plot);
    // Rows added one after another this way end up in reverse: A, then B, reads B, A.
    tree->insertTopLevelItem(0, this);
}

PlotListViewItem::PlotListViewItem(const PlotDataBase* plot, QTreeWidgetItem* parent, const QString& text)
    : QTreeWidgetItem(QStringList(text))
{
    StorePlotId(this, plot);
    parent->insertChild(0, this);
}

PlotListViewItem::PlotListViewItem(const PlotDataBase* plot, QTreeWidgetItem* parent, QTreeWidgetItem* preceding,
                                   const QString& text)
    : QTreeWidgetItem(QStringList(text))
{
    StorePlotId(this, plot);
    // indexOfChild gives -1 for a row that is not a direct child, which also puts the new row
    // first.
    parent->insertChild(preceding != nullptr ? parent->indexOfChild(preceding) + 1 : 0, this);
}

int PlotIdOfRow(const QListWidgetItem* row)
{
    return row != nullptr ? IdOrNone(row->data(Qt::UserRole)) : -1;
}

int PlotIdOfRow(const QTreeWidgetItem* row)
{
    return row != nullptr ? IdOrNone(row->data(0, Qt::UserRole)) : -1;
}

PlotDataBase* PlotOfRow(const VGLGraphWidget* graph, const QListWidgetItem* row)
{
    return FindInGraph(graph, PlotIdOfRow(row));
}

PlotDataBase* PlotOfRow(const VGLGraphWidget* graph, const QTreeWidgetItem* row)
{
    return FindInGraph(graph, PlotIdOfRow(row));
}

QList<QTreeWidgetItem*> PickedPlotRows(QTreeWidget* tree)
{
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    const QSet<const QTreeWidgetItem*> picked(selected.cbegin(), selected.cend());
    QList<QTreeWidgetItem*> rows;
    // Walking the whole tree is what gives tree order; the set keeps the membership test cheap for
    // each row visited.
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        const QTreeWidgetItem* row = *it;
        if (picked.contains(row) && (row->flags() & Qt::ItemIsSelectable) && !row->isDisabled() &&
            PlotIdOfRow(row) >= 0) {
            rows.append(*it);
        }
    }
    return rows;
}

void RestoreTreeSelection(QTreeWidget* tree, const QList<QTreeWidgetItem*>& rows)
{
    // Only the tree's own signals are blocked, until the function returns. The selection model is
    // a separate object and still tells the view, so the rows are repainted.
    const QSignalBlocker blocker(tree);
    tree->clearSelection();
    for (QTreeWidgetItem* row : rows) {
        row->setSelected(true);
    }
}
