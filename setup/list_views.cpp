#include "setup/list_views.h"

#include "setup/form_widgets.h"

#include <QTreeWidget>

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

void SetListColumns(QTreeWidget* list, std::initializer_list<ListColumn> columns)
{
    QHeaderView* header = list->header();
    header->setStretchLastSection(true);
    int i = 0;
    for (const ListColumn& column : columns) {
        list->setColumnWidth(i, column.width);
        header->setSectionResizeMode(i, column.mode);
        list->headerItem()->setTextAlignment(i, column.alignment | Qt::AlignVCenter);
        ++i;
    }
}
