#pragma once

#include "setup/file_reading_table.h"
#include "workspace/table_row_list.h"

#include <memory>
#include <system_error>
#include <vector>

class FileColumnSelectorImpl;
class FRTableXGridDlgImpl;
class FRTableYValsDlgImpl;
class MainWindowServices;
class QAction;
class QMenuBar;
class QTable_Enhanced;
class TablePlotWindow;

namespace mu {
class Parser;
}

// What the x column of a table holds; it decides the plot's x scale and the
// heading of an exported file.
enum class TableTimeUnit { Seconds, Nanoseconds };

// The editor of a small numeric table of one to three columns, kept by the
// page that owns the table. The committed table stays apart from the grid
// the user types into: Apply or OK validates the grid and commits its
// complete rows, sorted by x. Around the grid: import of file columns,
// export as text, row insertion and deletion, copy and paste through the
// application's one copy buffer, x values on a grid, y values from a
// formula, sorting, and a plot.
class FileReadingTableImpl : public FileReadingTable {
    Q_OBJECT

public:
    FileReadingTableImpl(QWidget* parent, MainWindowServices& mainWindow, int numColumns,
                         const QString& name = QString(), bool modal = false, Qt::WindowFlags flags = {});
    ~FileReadingTableImpl() override;

    int NumColumns() const { return numColumns_; }
    void SetTableTitle(const QString& title) { title_ = title; }
    QString TableTitle() const { return title_; }
    void SetColumnLabel(int column, const QString& text);
    void SetColumnLabelAndWidth(int column, const QString& text, int width);
    void SetColumnFormat(int column, const QString& letter, int precision);
    void SetColumnRange(int column, double min, double max);
    // Seconds unless the owner's table holds nanoseconds.
    void SetTimeUnit(TableTimeUnit unit) { timeUnit_ = unit; }
    // While set, the x-grid dialog offers logarithmic spacing at every access.
    void SetXGridLogSpacing(bool on) { xGridLogSpacing_ = on; }
    void HideCopyTableButtons();
    // The title as caption of the editor and of its two grid dialogs.
    void UpdateCaptions();

    void SetTableRowList(const TableRowList& table) { storedTable_ = table; }
    TableRowList GetTableRowList() const { return storedTable_; }
    void ShowStoredTable() { LoadTableRowList(storedTable_); }
    // The grid shows the table's rows, followed by empty rows.
    void LoadTableRowList(const TableRowList& table);
    // 0 when the grid's complete rows were committed, sorted by x; 1 when
    // a value lies outside its column's range (nothing is committed).
    int ApplyTable();
    // Hides the editor with its grid dialogs.
    void CloseTable();
    // Writes the formula's value into column 1 of every row whose x is a
    // number, within [min, max] when applyToRange is set. False after the
    // parser's message when it refuses the formula; rows written before
    // keep their values.
    bool ApplyYExpression(const QString& expression, bool applyToRange, double min, double max);
    // Appends the values to column 0 below the last filled row.
    void AppendXValues(const std::vector<double>& values);
    // The complete rows of the grid in grid order, no range check.
    std::vector<std::vector<double>> CompleteRows() const;

    QTable_Enhanced& ValidatedTable() { return *validatedTable_; }
    // Made on first access, together.
    FRTableXGridDlgImpl& XGridDialog();
    FRTableYValsDlgImpl& YValuesDialog();
    // Null before the first import.
    FileColumnSelectorImpl* ColumnSelector() const { return columnSelector_; }

public slots:
    void ImportTableData();
    void ExportTableData();
    void InsertRow();
    void DeleteSelectedRows();
    void CopySelectionToBuffer();
    void PasteBufferToTable();
    void ClearSelection();
    void ClearTable();
    void PlotTableData();
    void HeaderRowChanged(int row);

    void OnApplyBtn() override;
    void OnOKBtn() override;
    void OnCancelBtn() override;
    void OnSortXColumnBtn() override;
    void OnSetXGridBtn() override;
    void OnSetYGridBtn() override;
    void OnCopyTableToBtn() override;
    void OnCopyTableFromBtn() override;
    void OnSelectTimeRadio() override;
    void OnSelectTemperatureRadio() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateMenus();
    void CreateGridDialogs();
    // The complete rows; with the range check on, ok is false after a range message.
    TableRowList BuildTableRowList(bool rangeCheck, bool* ok) const;
    // Writes the grid's complete rows to a text file; the system's reason
    // when it could not be written.
    std::error_code WriteTableFile(const QString& path) const;
    bool HasColumn(int column) const { return column >= 0 && column < numColumns_; }

    MainWindowServices& mainWindow_;
    const int numColumns_;
    QString title_;
    TableRowList storedTable_;
    TableTimeUnit timeUnit_ = TableTimeUnit::Seconds;
    bool xGridLogSpacing_ = false;
    QTable_Enhanced* validatedTable_;  // a child of the editor
    QMenuBar* menuBar_ = nullptr;
    FRTableXGridDlgImpl* xGridDialog_ = nullptr;  // children of the editor
    FRTableYValsDlgImpl* yValuesDialog_ = nullptr;
    FileColumnSelectorImpl* columnSelector_ = nullptr;
    std::unique_ptr<TablePlotWindow> plotWindow_;
    std::unique_ptr<mu::Parser> parser_;
    double parserX_ = 0.0;
};
