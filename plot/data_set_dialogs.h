#pragma once

// The data-set windows of a graph: the list of its data sets and their
// columns (DlgDatasets, one per graph, held by the View menu) and the table
// window of one data set (DlgViewTable).

#include <QDialog>

class DataSet;
class VGLGraphWidget;

class DlgDatasets : public QDialog {
    Q_OBJECT

public:
    DlgDatasets(VGLGraphWidget* graph, const char* name);

    // Fills the list again with the graph's registered data sets.
    virtual void FillList();

private:
    VGLGraphWidget* graph_;
};

class DlgViewTable : public QDialog {
    Q_OBJECT

public:
    // Registers itself as the set's table window.
    DlgViewTable(DataSet* set, VGLGraphWidget* graph, const char* name = nullptr, bool modal = false,
                 Qt::WindowFlags flags = {});

    DataSet* GetDataSet() const { return set_; }

private:
    DataSet* set_;
};
