/*
 * Runs the table editor on top of the plain form. The grid is the working copy: CompleteRows
 * collects its usable rows, BuildTableRowList turns them into a row list, and ApplyTable sorts
 * that list and keeps it in storedTable_. Sorting on request takes the same path but loads the
 * list back into the grid. Cell checks and row changes go through validatedTable_, which wraps the
 * grid widget. Closing hides the editor and its helper windows, so the contents survive.
 */
#include "setup/file_reading_table_impl.h"

#include "setup/fr_table_x_grid_dlg_impl.h"
#include "setup/fr_table_y_vals_dlg_impl.h"
#include "setup/main_window_services.h"
#include "setup/table_plot.h"
#include "setup/validated_table.h"
#include "workspace/workspace_messages.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtGlobal>

#include <muParser.h>

#include <algorithm>

namespace {

// Where the grid dialogs go beside the editor.
constexpr int kDialogGap = 5;
// Vertical distance from the bottom of the X grid dialog to the top of the Y values dialog.
constexpr int kYValuesDialogDrop = 27;

// Shows the text thrown while a row list is built or sorted. Both callers catch it in the slot's
// call path, so it does not escape into Qt's event loop.
void ReportListFull(const char* text)
{
    workspace_messages::ShowWarning(QString::fromLatin1(text));
}

}  // namespace

// The column count is forced into 1 to 3, so 0 becomes 1 and 7 becomes 3. CreateMenus reads that
// member and mainWindow_, both of which are set before the body runs.
FileReadingTableImpl::FileReadingTableImpl(QWidget* parent, MainWindowServices& mainWindow, int numColumns,
                                           const QString& name, bool modal, Qt::WindowFlags flags)
    : FileReadingTable(parent, name, modal, flags),
      mainWindow_(mainWindow),
      numColumns_(std::clamp(numColumns, 1, 3)),
      parser_(std::make_unique<mu::Parser>())
{
    setWindowIcon(QIcon(mainWindow.GetApplicationIcon()));
    // Replaces the form's two columns before the wrapper is created around the grid.
    m_mainTable->setColumnCount(numColumns_);
    CreateMenus();
    validatedTable_ = new QTable_Enhanced(this, m_mainTable);
    storedTable_.SetNumColsAndClear(0);
    connect(m_mainTable->verticalHeader(), &QHeaderView::sectionClicked, this,
            &FileReadingTableImpl::HeaderRowChanged);
    // These widgets are hidden but still exist: ApplyTable goes on reading the interpolation
    // buttons, whose starting choice is linear.
    m_setYValuesBtn->hide();
    m_interpMethodButtonGroup->hide();
    m_xVarButtonGroup->hide();
    move(200, 40);
}

FileReadingTableImpl::~FileReadingTableImpl() = default;

void FileReadingTableImpl::CreateMenus()
{
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("table menu bar"));
    QMenu* file = menuBar_->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Import data..."), this, &FileReadingTableImpl::ImportTableData);
    file->addAction(QStringLiteral("&Export data..."), this, &FileReadingTableImpl::ExportTableData);
    QMenu* edit = menuBar_->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("&Insert Row"), this, &FileReadingTableImpl::InsertRow);
    edit->addAction(QStringLiteral("&Delete Rows"), this, &FileReadingTableImpl::DeleteSelectedRows);
    edit->addSeparator();
    edit->addAction(QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), this,
                    &FileReadingTableImpl::CopySelectionToBuffer);
    edit->addAction(QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), this,
                    &FileReadingTableImpl::PasteBufferToTable);
    edit->addAction(QStringLiteral("Clea&r"), this, &FileReadingTableImpl::ClearSelection);
    edit->addSeparator();
    edit->addAction(QStringLiteral("Clear &table"), this, &FileReadingTableImpl::ClearTable);
    // Decided once, at construction. A plot needs at least two columns, OpenGL and a plotter
    // factory; without any one of them the menu is left out.
    if (numColumns_ > 1 && mainWindow_.IsOpenGLAvailable() && mainWindow_.GetTablePlotterFactory() != nullptr) {
        QMenu* plot = menuBar_->addMenu(QStringLiteral("&Plot"));
        plot->addAction(QStringLiteral("&Table data"), this, &FileReadingTableImpl::PlotTableData);
    }
    FormLayout()->setMenuBar(menuBar_);
}

void FileReadingTableImpl::SetColumnLabel(int column, const QString& text)
{
    // A column outside the table is ignored. The grid owns the new header item and deletes the one
    // it replaces.
    if (HasColumn(column))
        m_mainTable->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
}

void FileReadingTableImpl::SetColumnLabelAndWidth(int column, const QString& text, int width)
{
    if (!HasColumn(column))
        return;
    SetColumnLabel(column, text);
    m_mainTable->setColumnWidth(column, width);
}

void FileReadingTableImpl::SetColumnFormat(int column, const QString& letter, int precision)
{
    validatedTable_->SetColumnFormat(column, letter, precision);
}

void FileReadingTableImpl::SetColumnRange(int column, double min, double max)
{
    validatedTable_->SetColumnRange(column, min, max);
}

void FileReadingTableImpl::HideCopyTableButtons()
{
    m_copyTableToBtn->hide();
    m_copyTableFromBtn->hide();
}

// Fetching the helper dialogs creates them if they do not exist yet, so the title reaches them
// even before they are first shown.
void FileReadingTableImpl::UpdateCaptions()
{
    setWindowTitle(title_);
    XGridDialog().setWindowTitle(title_);
    YValuesDialog().setWindowTitle(title_);
}

void FileReadingTableImpl::LoadTableRowList(const TableRowList& table)
{
    const QTable_Enhanced::ProgramWrites quiet(*validatedTable_);
    // Empties the cells first, so old values do not remain in columns that the new list does not
    // fill.
    m_mainTable->clearContents();
    m_mainTable->setRowCount(table.count());
    validatedTable_->EnsureRows(table.count());
    // The narrower side decides: a 2-column list leaves the third grid column blank, and columns
    // the grid lacks are dropped.
    const int columns = std::min(table.numCols(), numColumns_);
    int row = 0;
    for (const TableRow* item = table.head(); item != nullptr; item = item->next, ++row) {
        for (int column = 0; column < columns && column < item->numCols(); ++column)
            validatedTable_->SetCellValue(row, column, item->GetColumnVal(column));
    }
}

// The list is built even when validation fails; ok carries the verdict and the caller decides.
// ApplyTable refuses such a table, while sorting goes on.
TableRowList FileReadingTableImpl::BuildTableRowList(bool rangeCheck, bool* ok) const
{
    validatedTable_->ValidateCells(rangeCheck, ok);
    TableRowList table;
    table.SetNumColsAndClear(numColumns_);
    for (const std::vector<double>& row : CompleteRows())
        table.AddRow(numColumns_, row.data());
    return table;
}

// Incomplete rows are skipped, so positions shift: if grid rows 0 and 2 are complete, they become
// entries 0 and 1.
std::vector<std::vector<double>> FileReadingTableImpl::CompleteRows() const
{
    std::vector<std::vector<double>> rows;
    std::vector<double> values;
    for (int row = 0; row < m_mainTable->rowCount(); ++row) {
        if (validatedTable_->GetCompleteRow(row, &values))
            rows.push_back(values);
    }
    return rows;
}

// Returns 0 when the table was stored and 1 when a cell was refused or building the list threw.
int FileReadingTableImpl::ApplyTable()
{
    try {
        bool ok = false;
        TableRowList table = BuildTableRowList(true, &ok);
        if (!ok)
            return 1;
        // Sorts the list by its first column; the grid itself keeps the order the user typed.
        table.SortByColumn(0);
        // The flag is 0 for linear interpolation and 1 for logarithmic.
        table.setEditorFlag(m_linearInterpRadio->isChecked() ? 0 : 1);
        // Assigned last, so a refused or failed table leaves the previously stored one in place.
        storedTable_ = table;
        return 0;
    } catch (const char* text) {
        ReportListFull(text);
        return 1;
    }
}

void FileReadingTableImpl::OnSortXColumnBtn()
{
    try {
        // A range message does not stop the sort.
        bool ok = false;
        TableRowList table = BuildTableRowList(true, &ok);
        table.SortByColumn(0);
        // The grid is refilled from complete rows alone, so incomplete rows are not in it after a
        // sort.
        LoadTableRowList(table);
    } catch (const char* text) {
        ReportListFull(text);
    }
}

void FileReadingTableImpl::CloseTable()
{
    XGridDialog().hide();
    YValuesDialog().hide();
    // Hiding the editor also triggers hideEvent, which takes the plot window away.
    hide();
}

void FileReadingTableImpl::AppendXValues(const std::vector<double>& values)
{
    const QTable_Enhanced::ProgramWrites quiet(*validatedTable_);
    validatedTable_->AppendColumnValues(0, values);
}

// Creates both dialogs together, because the position of the second depends on the height of the
// first. The place is worked out once: an editor at x 200 that is 405 wide puts them at x 610, and
// they do not follow later moves.
void FileReadingTableImpl::CreateGridDialogs()
{
    xGridDialog_ = new FRTableXGridDlgImpl(this, mainWindow_);
    yValuesDialog_ = new FRTableYValsDlgImpl(this, mainWindow_);
    const int left = x() + width() + kDialogGap;
    xGridDialog_->move(left, y());
    yValuesDialog_->move(left, y() + xGridDialog_->height() + kYValuesDialogDrop);
}

FRTableXGridDlgImpl& FileReadingTableImpl::XGridDialog()
{
    if (xGridDialog_ == nullptr)
        CreateGridDialogs();
    // Applied at each access, not just at creation, so the flag also takes effect when it is set
    // after the dialog exists.
    if (xGridLogSpacing_)
        xGridDialog_->m_logSpacingRadio->setChecked(true);
    return *xGridDialog_;
}

FRTableYValsDlgImpl& FileReadingTableImpl::YValuesDialog()
{
    if (yValuesDialog_ == nullptr)
        CreateGridDialogs();
    return *yValuesDialog_;
}

void FileReadingTableImpl::InsertRow()
{
    validatedTable_->InsertRow();
}

void FileReadingTableImpl::DeleteSelectedRows()
{
    validatedTable_->RemoveSelectedRows();
}

void FileReadingTableImpl::ClearTable()
{
    validatedTable_->ClearAll();
}

// Clicking a row's header makes it the current row of the wrapper.
void FileReadingTableImpl::HeaderRowChanged(int row)
{
    validatedTable_->SetCurrentRow(row);
}

void FileReadingTableImpl::OnApplyBtn()
{
    // The result is not needed, because Apply leaves the editor open either way.
    ApplyTable();
}

void FileReadingTableImpl::OnOKBtn()
{
    const int result = ApplyTable();
    workspace_messages::ProcessPendingEvents();
    // Closes after success alone, so refused cells stay in view for correction.
    if (result == 0)
        CloseTable();
}

void FileReadingTableImpl::OnCancelBtn()
{
    // The stored table is left as it was. The edits also stay in the grid, since closing just
    // hides the window.
    CloseTable();
}

void FileReadingTableImpl::OnSetXGridBtn()
{
    FRTableXGridDlgImpl& dialog = XGridDialog();
    // The dialog may already be open behind another window; show alone would not bring it forward,
    // hence raise.
    dialog.show();
    dialog.raise();
}

void FileReadingTableImpl::OnSetYGridBtn()
{
    FRTableYValsDlgImpl& dialog = YValuesDialog();
    dialog.show();
    dialog.raise();
}

void FileReadingTableImpl::OnCopyTableToBtn()
{
    qWarning("FileReadingTableImpl::OnCopyTableToBtn() not yet implemented!");
}

void FileReadingTableImpl::OnCopyTableFromBtn()
{
    qWarning("FileReadingTableImpl::OnCopyTableFromBtn() not yet implemented!");
}

void FileReadingTableImpl::OnSelectTimeRadio()
{
    qWarning("FileReadingTableImpl::OnSelectTimeRadio() not yet implemented!");
}

void FileReadingTableImpl::OnSelectTemperatureRadio()
{
    qWarning("FileReadingTableImpl::OnSelectTemperatureRadio() not yet implemented!");
}

void FileReadingTableImpl::keyPressEvent(QKeyEvent* event)
{
    // Every other key stops here: Escape does not close the editor, and
    // Enter does not press OK.
    if (event->key() == Qt::Key_Delete)
        DeleteSelectedRows();
    else if (event->key() == Qt::Key_Insert)
        InsertRow();
    // Accepting keeps the key from travelling on to a parent widget. The base handler, where
    // QDialog acts on Escape and Enter, is deliberately not called.
    event->accept();
}

void FileReadingTableImpl::closeEvent(QCloseEvent* event)
{
    // The window's close button takes the same path as Cancel, so the helper dialogs do not stay
    // behind.
    CloseTable();
    event->accept();
}

void FileReadingTableImpl::hideEvent(QHideEvent* event)
{
    // Placed in the hide event so that the plot goes away however the editor is hidden, not just
    // through CloseTable. The pointer may be empty when nothing was plotted.
    if (plotWindow_)
        plotWindow_->Hide();
    FileReadingTable::hideEvent(event);
}
