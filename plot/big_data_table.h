#pragma once

// The plotting library's editable table of numbers, a small spreadsheet over
// a model of its cells (cell_table_model.h), by default a sparse store of
// its own (sparse_table_model.h): cell edits; rows and columns
// inserted, added and deleted; cut, copy and paste of whole rows or columns
// through the copy buffer of a graph; a column filled from an expression
// ("Set data..."); sort. Each command that changes the shape or many cells
// announces it with a signal carrying (first, count), so that an owner can
// carry it into its own data; a cell edited by the user is announced with
// valueChanged.
//
// The selection block is the first selected range; "whole rows" means it
// spans all columns, "whole columns" all rows. The current row's block is
// the current row with the fully selected rows directly above and below it
// (likewise for columns).
//
// The view shows the cells a page at a time (table_page_model.h), with a
// scroll bar of its own over all the cells' rows in place of the view's;
// rows, the selection, the current cell and every command are in the
// cells' rows. A table of no more rows than a page shows them all, with the
// view's own scroll bar.
//
// A column is as wide as the widest text it shows: the rows shown after a
// scroll, a page move or a change of the cells are measured before the
// frame that shows them is drawn, and a column narrower than one of their
// texts is widened to it (a column is never narrowed by itself, and one
// whose width the user dragged keeps it; a double click on its edge fits
// it to its texts, and from then on it is widened again).

#include "plot/cell_table_model.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

#include <vector>

class DlgSetData;
class PagedSelectionModel;
class QAction;
class QDoubleValidator;
class QHeaderView;
class QMenu;
class QScrollBar;
class TablePageModel;
class VTableCopyBuffer;

class BigDataTable : public QTableView {
    Q_OBJECT

public:
    // A first row, a row count, a first column and a column count.
    using Block = CellBlock;

    // The table keeps its cells in `cells` (taking it over) or, when null,
    // in a sparse store of its own.
    BigDataTable(bool headerMenus, QWidget* parent, const char* name, CellTableModel* cells = nullptr);
    ~BigDataTable() override;

    // ---- Shape and cells
    int GetRowCount() const;
    int GetColumnCount() const;
    // A new, empty shape of a table keeping its cells in its own store;
    // nothing for another model.
    void ResetShape(int rows, int columns);
    // The text the cell shows, and the number it stands for (the missing
    // value for no cell, an empty text or a text that is no number).
    QString GetCellText(int row, int column) const;
    double GetCellValue(int row, int column) const;
    // Stores the full double; shown with 6 significant digits.
    void SetCellValue(int row, int column, double value);
    // The text as if typed: a number becomes its double, anything else stays
    // text.
    void SetCellText(int row, int column, const QString& text);
    QString GetHeaderLabel(int column) const;
    void SetHeaderLabel(int column, const QString& label);
    // The cells, by their own rows; the view's model() is the page shown.
    CellTableModel* GetModel() const { return model_; }
    TablePageModel* GetPage() const { return page_; }
    // The scroll bar over all the cells' rows, shown while the cells have
    // more rows than a page.
    QScrollBar* GetRowScrollBar() const { return rowBar_; }

    // ---- Owner's settings
    virtual void SetHelpPath(const QString& path) { helpPath_ = path; }
    QString GetHelpPath() const { return helpPath_; }
    // The graph's shared buffer; without one there is no cut, copy or paste.
    void SetCopyBuffer(VTableCopyBuffer* buffer) { copyBuffer_ = buffer; }
    VTableCopyBuffer* GetCopyBuffer() const { return copyBuffer_; }
    void SetHeaderMenus(bool on) { headerMenus_ = on; }
    bool HasHeaderMenus() const { return headerMenus_; }

    // ---- Selection
    // The first selected range; all zero without a selection.
    Block GetSelectionBlock() const;
    // Selects the block as one range (replacing the selection).
    void SelectBlock(const Block& block);
    bool IsWholeRowBlock(const Block& block) const;
    bool IsWholeColumnBlock(const Block& block) const;
    int GetCurrentRow() const;
    int GetCurrentColumn() const;
    void SetCurrentCell(int row, int column);
    // The selection ends; the current cell stays.
    void ClearSelection();
    // Brings the cell into sight, moving the page to it first.
    void ShowCell(int row, int column);
    DlgSetData* GetSetDataDialog() const { return setDataDialog_; }

    // Box captioned "Plot" with the text, shown without waiting.
    virtual void ShowMessage(const QString& text);

    // The commands, named as their menus show them: "Add" (addCols,
    // addRows), "Copy", "Cut", "Delete" (deleteCols, deleteRows), "Insert"
    // (insertCols, insertRows), "Paste", "Set data...", "Sort".
    QAction* addCols = nullptr;
    QAction* addRows = nullptr;
    QAction* copy = nullptr;
    QAction* cut = nullptr;
    QAction* deleteCols = nullptr;
    QAction* deleteRows = nullptr;
    QAction* insertCols = nullptr;
    QAction* insertRows = nullptr;
    QAction* paste = nullptr;
    QAction* setColData = nullptr;
    QAction* sortColData = nullptr;

public slots:
    // Every cell of the cells.
    void selectAll() override;
    virtual void CutData();
    virtual void CopyData();
    virtual void PasteData();
    virtual void InsertRow();
    virtual void DeleteRows();
    virtual void AddRow();
    virtual void InsertColumn();
    virtual void AddColumn();
    virtual void DeleteColumns();
    virtual void SetColumnData();
    virtual void SortColumn();
    virtual void NewColumnData(int column);
    virtual void EnableActions();

signals:
    // A cell edited by the user (as its model counts edits, CellEdited).
    void valueChanged(int row, int column);
    void RowsDeleted(int startRow, int numRows);
    void RowsInserted(int startRow, int numRows);
    void RowAdded();
    void RowDataChanged(int startRow, int numRows);
    void ColumnsDeleted(int startCol, int numCols);
    void ColumnsInserted(int startCol, int numCols);
    void ColumnDataChanged(int startCol, int numCols);

protected:
    // Right presses on the headers open the header menus when they are on.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A right press in the cells while a cell is being edited is ignored.
    void mousePressEvent(QMouseEvent* event) override;
    // Moves up and down the cells leave the page for the next one.
    void keyPressEvent(QKeyEvent* event) override;
    // The cells from the last cell selected without extending to the one at
    // the rectangle's moving corner, in the cells' rows.
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    // The scroll bar over the cells' rows takes the measures of the view's;
    // the columns are widened to the cells a new size shows.
    void updateGeometries() override;
    // Wide enough for the widest of the rows the view measures about those
    // shown, of a sample spread over all the cells' rows, and of the rows
    // of the column's smallest and largest number.
    int sizeHintForColumn(int column) const override;
    // Selects the row (column) under the press, makes it current and runs
    // the row (column) header menu at the press.
    virtual void ShowHeaderMenu(QMouseEvent* event, QHeaderView* header);
    virtual QMenu* NewColumnHeaderMenu();
    // Sorts a column ascending, moving whole rows or only its cells; false
    // when cancelled.
    bool SortColumnCells(int column, bool wholeRows);
    // Whether every cell of the row (column) is selected, answered from the
    // selection's ranges rather than cell by cell.
    bool IsRowWhollySelected(int row) const;
    bool IsColumnWhollySelected(int column) const;
    // The current row's (column's) block: first and count.
    void CurrentRowBlock(int* first, int* count) const;
    void CurrentColumnBlock(int* first, int* count) const;
    // A command of the table, child of the table.
    QAction* NewAction(const QString& text, const char* name, const QKeySequence& shortcut, bool enabled);

private:
    void CreateActions();
    QItemSelectionModel* CellSelection() const;
    // The header presses select whole rows (columns) of the cells.
    void ConnectHeaderPresses();
    void SelectSections(Qt::Orientation orientation, int pageSection, bool pressed);
    // The scroll bar over the cells' rows, and the page following it.
    void ConnectRowScrollBar();
    void ShowPagedScrollBars();
    void FitRowScrollBar();
    void ViewScrolled(int pageRow);
    void ScrollToRow(int row);
    void MovePage(int first);
    // The cell a vertical move of the keyboard goes to, in the cells' rows;
    // invalid for other keys.
    QModelIndex VerticalMoveTarget(const QKeyEvent* event) const;
    void MoveCurrentByKey(const QModelIndex& target, const QKeyEvent* event);
    // Widths: a column is widened to the widest text it shows, unless the
    // user set its width by dragging its edge; never narrowed. A double
    // click on the edge fits the column, which is widened again from then.
    void ConnectShownWidths();
    void FollowColumnHeaderHold(const QObject* watched, const QEvent* event);
    bool IsColumnUserSized(int column) const;
    // The widths are fitted once a burst of changes has ended, and before
    // the window the table is in draws its next frame.
    void FitShownWidthsLater();
    void WatchWindowRepaints();
    void SettleWidthsBeforeRepaint(const QObject* watched, const QEvent* event);
    void SettlePendingWidths();
    void WidenColumnsToShownRows();
    // The width the widest text of the cells' rows needs in the column,
    // margins and grid included; 0 for no rows.
    int WidthOfWidest(int column, const std::vector<int>& rows) const;

    CellTableModel* model_;
    TablePageModel* page_;
    PagedSelectionModel* selection_;
    QScrollBar* rowBar_;
    // Where a selection extended by Shift starts, in the cells' rows.
    QPersistentModelIndex anchor_;
    int sectionAnchor_ = 0;
    bool followingScroll_ = false;
    // Per column, whether the user set its width; a drag of a column's
    // edge is a resize while the left button is held on the column header.
    std::vector<bool> userSizedColumns_;
    bool leftHeldOnColumnHeader_ = false;
    bool shownWidthFitPending_ = false;
    // The window whose repaints the table watches for a pending fit.
    QPointer<QWidget> repaintedWindow_;
    QDoubleValidator* validator_;
    VTableCopyBuffer* copyBuffer_ = nullptr;
    DlgSetData* setDataDialog_ = nullptr;
    QString helpPath_;
    bool headerMenus_;
};

// The table of a data set's table window: knows the set's X column, adds
// "Set as X", sorts whole rows by the first column and asks before deleting
// columns.
class VGraphDataTable : public BigDataTable {
    Q_OBJECT

public:
    VGraphDataTable(bool headerMenus, QWidget* parent, const char* name, CellTableModel* cells = nullptr);

    void SetXColumn(int column) { xColumn_ = column; }
    int GetXColumn() const { return xColumn_; }

    QAction* setAsX = nullptr;

public slots:
    // "Delete Columns?" first; only Yes deletes.
    void DeleteColumns() override;
    // Whole rows by column 0, ascending; the selection stays.
    void SortColumn() override;
    // Also: "Set as X" is enabled unless the X column is fully selected,
    // when column Insert is disabled as well.
    void EnableActions() override;
    virtual void SetColumnAsX();

signals:
    void ColumnIsX(int colNum);

protected:
    QMenu* NewColumnHeaderMenu() override;

private:
    int xColumn_ = -1;
};
