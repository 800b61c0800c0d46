// Copy, paste and clearing of blocks of the table editor's grid. Blocks go
// through the application's one copy buffer, fetched from the main window
// at every use, so that they move between editors.

#include "setup/file_reading_table_impl.h"

#include "setup/main_window_services.h"
#include "setup/table_copy_buffer.h"
#include "setup/validated_table.h"
#include "workspace/workspace_messages.h"

#include <QTableWidget>

namespace {

// The grid's first selection; false when nothing is selected.
bool FirstSelection(const QTableWidget* table, QTableWidgetSelectionRange* range)
{
    // Qt returns one range for each separate block, so when several blocks are selected, the ones
    // after the first are ignored.
    const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
    if (ranges.isEmpty())
        return false;
    *range = ranges.first();
    return true;
}

}  // namespace

void FileReadingTableImpl::CopySelectionToBuffer()
{
    QTableWidgetSelectionRange selection;
    // Leaving before the buffer is touched keeps the last copied block available when nothing is
    // selected.
    if (!FirstSelection(m_mainTable, &selection))
        return;
    TableCopyBuffer& buffer = mainWindow_.GetTableCopyBuffer();
    // The old block goes first, then the buffer takes the exact size of the selection: rows 2 to 4
    // of columns 0 and 1 give 3 rows by 2 columns.
    buffer.ClearRows();
    QTableWidget* hidden = buffer.GetTable();
    hidden->setRowCount(selection.rowCount());
    hidden->setColumnCount(selection.columnCount());
    for (int i = 0; i < selection.rowCount(); ++i) {
        for (int j = 0; j < selection.columnCount(); ++j) {
            // The copy keeps the exact value behind the cell's text.
            const QTableWidgetItem* cell = m_mainTable->item(selection.topRow() + i, selection.leftColumn() + j);
            // A table item can belong to one table, hence the clone. A cell that was never filled
            // has no item; the empty one put in its place makes a later paste blank the target
            // cell.
            hidden->setItem(i, j, cell != nullptr ? cell->clone() : new QTableWidgetItem(QString()));
        }
    }
}

// The selection gives the upper left corner and a row count to check against; the area written has
// the buffer's size.
void FileReadingTableImpl::PasteBufferToTable()
{
    QTableWidgetSelectionRange selection;
    if (!FirstSelection(m_mainTable, &selection))
        return;
    const QTableWidget* hidden = mainWindow_.GetTableCopyBuffer().GetTable();
    const int bufferRows = hidden->rowCount();
    const int bufferColumns = hidden->columnCount();
    const int selectedRows = selection.rowCount();
    const int top = selection.topRow();
    const int left = selection.leftColumn();
    // The buffer must fit to the right of the first selected column: in a 3-column grid, two
    // buffer columns fit from column 1, three do not. The selection must span every row, a single
    // row or as many rows as the buffer.
    const bool fits = bufferColumns <= m_mainTable->columnCount() - left &&
                      (selectedRows == m_mainTable->rowCount() || selectedRows <= 1 || selectedRows == bufferRows);
    if (!fits) {
        workspace_messages::ShowWarning(
            QStringLiteral("Buffer size inconsistent with table selection.\n\n  Buffer size:  rows = ") +
            QString::number(bufferRows) + QStringLiteral("    columns = ") + QString::number(bufferColumns) +
            QStringLiteral("\n  Table selection:  rows = ") + QString::number(selectedRows) +
            QStringLiteral("    columns = ") + QString::number(selection.columnCount()));
        return;
    }
    // Held until the function returns, so it covers the growth of the grid as well as the cell
    // writes.
    const QTable_Enhanced::ProgramWrites quiet(*validatedTable_);
    // Every buffer row lands, however low in the grid the paste starts.
    validatedTable_->EnsureRows(top + bufferRows - 1);
    // Five buffer rows pasted at row 8 fill rows 8 to 12.
    for (int i = 0; i < bufferRows; ++i) {
        for (int j = 0; j < bufferColumns; ++j) {
            // Clones again, so the buffer can be pasted repeatedly. A position without an item
            // leaves the grid cell as it was.
            if (const QTableWidgetItem* cell = hidden->item(i, j))
                m_mainTable->setItem(top + i, left + j, cell->clone());
        }
    }
}

void FileReadingTableImpl::ClearSelection()
{
    QTableWidgetSelectionRange selection;
    if (!FirstSelection(m_mainTable, &selection))
        return;
    const QTable_Enhanced::ProgramWrites quiet(*validatedTable_);
    for (int row = selection.topRow(); row <= selection.bottomRow(); ++row) {
        for (int column = selection.leftColumn(); column <= selection.rightColumn(); ++column) {
            // Blanks the text but keeps the item and the row; a position without an item is
            // already empty.
            if (QTableWidgetItem* cell = m_mainTable->item(row, column))
                cell->setText(QString());
        }
    }
}
