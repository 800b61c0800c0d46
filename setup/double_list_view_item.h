#pragma once

// The rows of a one-column list view that shows a list of doubles: each row
// shows its entry's value in the 'g' format with 6 digits and points to the
// entry, which it does not own. The view is rebuilt after every change of
// the list, so no row outlives its entry.

#include "workspace/double_list_item.h"

#include <QTreeWidgetItem>

class QTreeWidget;

class LListDoubleListViewItem : public QTreeWidgetItem {
public:
    explicit LListDoubleListViewItem(DoubleListItem* entry);

    DoubleListItem* Entry() const { return entry_; }

private:
    DoubleListItem* entry_;
};

// Empties the view and shows the list's entries in list order, first on top.
void RebuildDoubleListView(QTreeWidget* view, DoubleList& list);

// Removes the entries of the selected rows from the list, then rebuilds the
// view; nothing changes without a selection.
void DeleteSelectedEntries(QTreeWidget* view, DoubleList& list);

// The look the lists of doubles share: no root decoration, several rows
// selectable, unsorted, header hidden, one left-aligned column 100 wide.
void SetUpDoubleListView(QTreeWidget* view);
