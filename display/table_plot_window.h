#pragma once

// The plot windows of the set-up tables: a top-level window beside the
// table editor with a graph of the table's lines and the graph's menu bar.

#include "setup/table_plot.h"

class GraphTablePlotterFactory : public TablePlotterFactory {
public:
    std::unique_ptr<TablePlotWindow> Create(QWidget* editor, const QPixmap& icon) override;
};
