#pragma once

// The data-set windows of a graph: the list of the table data sets and
// their columns (DlgDatasets, one per graph, held by the View menu) and the
// table window of one data set (DlgViewTable).
//
// Both refer to data sets and columns by id and look them up in the
// registry on every use, so that a row or a window whose data set was
// deleted elsewhere does nothing instead of touching freed memory.

#include <QDialog>
#include <QMenu>
#include <QTreeWidgetItem>

#include <functional>

class DataColumn;
class DataSet;
class DataSetTableModel;
class QFrame;
class QGridLayout;
class QPushButton;
class QTreeWidget;
class VGLGraphWidget;
class VGraphDataTable;
class VPlotData;

// ---- The data-set list

// The form: the tree and the Close button, and stub slots that warn.
class DlgDatasetsBase : public QDialog {
    Q_OBJECT

public:
    DlgDatasetsBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    QTreeWidget* m_lstViewDatasets;
    QPushButton* m_closeButton;

public slots:
    // Right click at a global point; item null when none is under it.
    virtual void DoContextMenu(QTreeWidgetItem* item, const QPoint& point, int column);
    virtual void GetSelectedItem(QTreeWidgetItem* item);
    virtual void languageChange();
};

// One row of the tree: a data set (column id -1), or a column of the data
// set of its parent row.
class DatasetViewItem : public QTreeWidgetItem {
public:
    DatasetViewItem(QTreeWidget* tree, QTreeWidgetItem* after, const DataSet* set);
    DatasetViewItem(QTreeWidgetItem* parent, const DataColumn* column);

    int GetDataSetId() const { return m_dataSetId; }
    int GetColumnId() const { return m_columnId; }

private:
    int m_dataSetId = -1;
    int m_columnId = -1;
};

class DlgDatasets : public DlgDatasetsBase {
    Q_OBJECT

public:
    DlgDatasets(VGLGraphWidget* graph, const char* name, bool modal = false, Qt::WindowFlags flags = {});

    // A column's name with ": X", ": Y" or ": Z" for roles 0, 1 and 2.
    static QString ColumnLabel(const DataColumn* column);

    // Enables the actions for the selected row.
    virtual void UpdateActions();
    // Rebuilds the tree from the registry's table data sets (only those this
    // graph plots when the graph does not own its data sets).
    virtual void FillList();
    // "1", "2", ... one item a layer of the graph.
    virtual void FillLayerMenu();

    // The selected data set and column (null when none or gone).
    DataSet* GetSelectedDataSet() const;
    DataColumn* GetSelectedColumn() const;
    // The graph's line plot of the selected column against its data set's
    // X column, or null.
    VPlotData* FindColumnLinePlot() const;
    QMenu* GetLayerMenu() const { return m_layerMenu; }

    QAction* addPlotActive;
    QAction* editDsetName;
    QAction* editColName;
    QAction* deleteDset;
    QAction* deletePlot;
    QAction* removePlot;
    QAction* viewData;

public slots:
    void DoContextMenu(QTreeWidgetItem* item, const QPoint& point, int column) override;
    void GetSelectedItem(QTreeWidgetItem* item) override;
    virtual void EditDataSetName();
    virtual void EditColName();
    virtual void AddPlotToActiveLayer();
    // n counts layers from 1. The plot commands bring the actions up to
    // date afterwards.
    virtual void AddPlotToLayer(int n);
    virtual void SetAsXColumn();
    virtual void RemovePlot();
    virtual void DeletePlot();
    virtual void ViewData();
    virtual void DeleteDataset();

private:
    void CreateActions();
    void CreateMenuBar();
    QAction* NewAction(const QString& text, const char* name);
    // The texts of the column rows under the selected row's parent.
    void RefreshColumnLabels();

    VGLGraphWidget* m_graphWidget;
    int m_dataSetId = -1;
    int m_columnId = -1;
    bool m_isColumnRow = true;
    QTreeWidgetItem* m_selectedItem = nullptr;
    QMenu* m_layerMenu;
};

// "Dataset" of the list's menu bar: view, edit name, delete.
class MenuDataset : public QMenu {
    Q_OBJECT

public:
    MenuDataset(DlgDatasets* owner, QWidget* parent);

private:
    DlgDatasets* m_owner;
};

// "Plot Data" of the list's menu bar; brings its entries up to date when it
// opens.
class MenuDataColumn : public QMenu {
    Q_OBJECT

public:
    MenuDataColumn(DlgDatasets* owner, QWidget* parent);

public slots:
    void AboutToShow();

private:
    DlgDatasets* m_owner;
};

// ---- The table window of a data set

// The form: a frame for the table and the Close button.
class DlgViewTableBase : public QDialog {
    Q_OBJECT

public:
    DlgViewTableBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    QFrame* m_tableFrame;
    QGridLayout* m_tableFrameLayout;
    QPushButton* m_closeButton;

public slots:
    virtual void languageChange();
};

// Shows the data set's columns in an editable table whose cells are read
// from the columns as they are shown and stored into them as they are
// edited (data_set_table_model.h), and carries every change into the plots
// of every graph that shows the set (only those on the changed columns) and
// into its graph's data-set list; a changed set is marked so. A value shows
// with 6 significant digits but is kept in full; the missing value shows as
// an empty cell, and an empty cell or a text that is no number is stored as
// the missing value.
class DlgViewTable : public DlgViewTableBase {
    Q_OBJECT

public:
    // Registers itself as the set's table window.
    DlgViewTable(DataSet* set, VGLGraphWidget* graph, const char* name = nullptr, bool modal = false,
                 Qt::WindowFlags flags = {});

    // The data set shown, or null once it was deleted.
    DataSet* GetDataSet() const;
    VGraphDataTable* GetTable() const { return m_table; }
    // The graph it belongs to, whose menus and copy buffer it uses.
    VGLGraphWidget* GetGraphWidget() const { return m_graphWidget; }

    // Column i is labelled with DlgDatasets::ColumnLabel of data-set column i.
    virtual void RefreshHeaderLabels();

public slots:
    // A value edited in the table, already in its column (an edit that
    // leaves the value as it was is not announced): the plots of the
    // graphs on the column are told of the one row.
    void DataChanged(int row, int column);
    void UpdateRowsForDelete(int first, int count);
    void UpdateRowsForInsert(int first, int count);
    void UpdateRowsForAdd();
    void ChangeRowData(int first, int count);
    void UpdateColsForInsert(int first, int count);
    void UpdateColsForDelete(int first, int count);
    void ChangeColData(int first, int count);
    void SetColumnIsX(int column);

private:
    void FillTable();
    void ConnectTable();
    void CreateMenuBar();
    // The set is marked changed (DataSet::MarkChanged), and each graph
    // that shows it is told (tell) and repaints.
    void TellGraphsOfChange(const std::function<void(VGLGraphWidget& graph, int dataSetId)>& tell);
    // The plots of every graph on the listed columns recompute.
    void NotifyColumnsChanged(const QList<int>& columnIds);
    // The same when only rows first ... first + removed - 1 of the columns
    // gave way to `inserted` new ones: the plots are told which.
    void NotifyRowsReplaced(const QList<int>& columnIds, int first, int removed, int inserted);
    QList<int> CollectColumnIds(int first, int count) const;
    void RefillDataSetList();

    int m_dataSetId;
    VGLGraphWidget* m_graphWidget;
    DataSetTableModel* m_cells;  // the table's cells, owned by the table
    VGraphDataTable* m_table;
};
