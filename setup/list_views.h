#pragma once

// The list views of the set-up pages: one row selected at a time, no tree
// decoration, the focus drawn across all columns, and columns of fixed
// widths, none narrower than its title, whose last one stretches.

#include <QHeaderView>

#include <initializer_list>

class QTreeWidget;
class QWidget;

struct ListColumn {
    int width;  // pixels
    QHeaderView::ResizeMode mode;
    Qt::Alignment alignment;  // of the header text
};

QTreeWidget* MakeListView(QWidget* parent, const char* name);
void SetListColumns(QTreeWidget* list, std::initializer_list<ListColumn> columns);
