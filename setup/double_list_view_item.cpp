/*
 * Fills a list view from a list of doubles and deletes entries through the selected rows, which
 * lead back to the list by pointer.
 */
#include "setup/double_list_view_item.h"

#include "setup/list_edit_guard.h"
#include "setup/number_entry.h"

#include <QTreeWidget>

LListDoubleListViewItem::LListDoubleListViewItem(DoubleListItem* entry) : entry_(entry)
{
    setText(0, DisplayedNumber(entry->value));
}

void RebuildDoubleListView(QTreeWidget* view, DoubleList& list)
{
    view->clear();
    // Going from the tail and inserting at the top gives list order: 1, 2, 3 appears as 3, then 2
    // 3, then 1 2 3.
    for (DoubleListItem* entry = list.tail(); entry != nullptr; entry = entry->prev)
        view->insertTopLevelItem(0, new LListDoubleListViewItem(entry));
}

void DeleteSelectedEntries(QTreeWidget* view, DoubleList& list)
{
    const QList<QTreeWidgetItem*> selected = view->selectedItems();
    if (selected.isEmpty())
        return;
    // The cast needs every row to be an LListDoubleListViewItem. Removed entries' rows stay in the
    // view until the rebuild below.
    RunListEdit([&] {
        for (QTreeWidgetItem* row : selected)
            list.RemoveItem(static_cast<LListDoubleListViewItem*>(row)->Entry());
    });
    RebuildDoubleListView(view, list);
}

void SetUpDoubleListView(QTreeWidget* view)
{
    view->setRootIsDecorated(false);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSortingEnabled(false);
    view->setAllColumnsShowFocus(true);
    view->setHeaderHidden(true);
    view->setColumnWidth(0, 100);
}
