/*
 * Creates flat, single-selection tree widgets whose rows cannot be edited in place or sorted by
 * the user, and sets up their columns.
 */
#include "setup/list_views.h"

#include "setup/form_widgets.h"

#include <QTreeWidget>

#include <algorithm>

QTreeWidget* MakeListView(QWidget* parent, const char* name)
{
    QTreeWidget* list = Named(new QTreeWidget(parent), name);
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSortingEnabled(false);
    return list;
}

// Set the header titles first, because the minimum widths are measured from them. Entries apply
// from column 0 on, and the last visible column stretches beyond its given width.
void SetListColumns(QTreeWidget* list, std::initializer_list<ListColumn> columns)
{
    QHeaderView* header = list->header();
    header->setStretchLastSection(true);
    int i = 0;
    for (const ListColumn& column : columns) {
        // A column is never narrower than its title.
        list->setColumnWidth(i, std::max(column.width, header->sectionSizeHint(i)));
        header->setSectionResizeMode(i, column.mode);
        list->headerItem()->setTextAlignment(i, column.alignment | Qt::AlignVCenter);
        ++i;
    }
}
