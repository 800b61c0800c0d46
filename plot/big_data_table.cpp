/*
 * Runs an editable table view over cells kept in model_, of which page_ shows one stretch of rows
 * at a time. Selections are handled in whole-table rows through CellSelection(), and a change of
 * selection updates which actions are enabled. A typical action reads its block from the selection
 * or the current cell, clears the selection, changes model_ and emits a signal naming the rows or
 * columns touched. Copy and cut fill copyBuffer_, which paste reads. VGraphDataTable builds on
 * this for tables with an X column, confirming before columns are deleted and sorting by whole
 * rows.
 */
#include "plot/big_data_table.h"

#include "plot/blocking_calls.h"
#include "plot/data_table_menus.h"
#include "plot/paged_selection_model.h"
#include "plot/plot_message.h"
#include "plot/selection_header.h"
#include "plot/set_data_dialog.h"
#include "plot/sparse_table_model.h"
#include "plot/table_copy_buffer.h"
#include "plot/table_page_model.h"

#include <QAction>
#include <QDoubleValidator>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The cell editor: the view's line edit, taking only input that can become
// a number.
class CellEditorDelegate : public QStyledItemDelegate {
public:
    CellEditorDelegate(QDoubleValidator* validator, QObject* parent)
        : QStyledItemDelegate(parent), validator_(validator)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setValidator(validator_);
        }
        return editor;
    }

    // A right press elsewhere in the table leaves the editor open.
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        // The base filter commits and closes the editor when it loses focus, so the event is kept
        // from it while the right button is down. mousePressEvent then gives the focus back.
        if (event->type() == QEvent::FocusOut && (QGuiApplication::mouseButtons() & Qt::RightButton)) {
            return false;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    QDoubleValidator* validator_;
};

// A column added at the end is labelled by the count it makes.
QString AddedColumnLabel(int columnCount)
{
    if (columnCount == 1) {
        return QStringLiteral("X");
    }
    if (columnCount == 2) {
        return QStringLiteral("Y");
    }
    // The third column is Y_1, the fourth Y_2.
    return QStringLiteral("Y_") + QString::number(columnCount - 2);
}

// The run of selected rows (or columns) of `total` that holds `current`:
// it reaches out from `current` while the neighbour is selected. A run
// known to be selected whole (the selection's block, first ... first +
// known - 1) that holds `current` is taken at once, so that a block of a
// million rows is not looked at row by row.
void SelectedRunAround(int current, int total, const std::function<bool(int)>& isSelected, int knownFirst,
                       int known, int* first, int* count)
{
    // With known rows 10 to 14 and current 12, the search starts at 9 and 15 instead of 11 and 13.
    // current itself is not tested, so the count is at least 1; a known of 0 turns the shortcut
    // off.
    const bool inKnown = current >= knownFirst && current < knownFirst + known;
    int low = inKnown ? knownFirst : current;
    int high = inKnown ? knownFirst + known - 1 : current;
    while (low > 0 && isSelected(low - 1)) {
        --low;
    }
    while (high + 1 < total && isSelected(high + 1)) {
        ++high;
    }
    *first = low;
    *count = high - low + 1;
}

// The block's cells as the copy buffer keeps them; none when the copy was
// cancelled.
std::optional<VTableCopyBuffer::CopiedBlock> CopiedCells(const CellTableModel& cells, const CellBlock& block)
{
    std::optional<std::vector<ColumnCells>> columns = cells.CopyBlock(block);
    if (!columns) {
        return std::nullopt;
    }
    return VTableCopyBuffer::CopiedBlock{block.rows, std::move(*columns)};
}

}  // namespace

BigDataTable::BigDataTable(bool headerMenus, QWidget* parent, const char* name, CellTableModel* cells)
    : QTableView(parent),
      model_(cells != nullptr ? cells : new SparseTableModel(this)),
      page_(new TablePageModel(model_, this)),
      selection_(new PagedSelectionModel(page_, this)),
      rowBar_(new QScrollBar(Qt::Vertical, this)),
      validator_(new QDoubleValidator(this)),
      headerMenus_(headerMenus)
{
    setObjectName(QString::fromLatin1(name));
    // The table takes over cells passed in by the caller and deletes them with itself.
    model_->setParent(this);
    setModel(page_);
    // setModel has given the view a selection model of its own, and setSelectionModel does not
    // delete the one it replaces. It is deleted after the swap so that the view never points at a
    // dead object.
    QItemSelectionModel* viewsOwn = selectionModel();
    setSelectionModel(selection_);
    delete viewsOwn;
    // The column header's whole columns are the cells' whole columns.
    SelectionRangeHeader::Install(this, CellSelection());
    ConnectHeaderPresses();
    ConnectRowScrollBar();
    ConnectShownWidths();
    // The C locale makes the decimal mark a point whatever the system's settings, and with group
    // separators rejected 1,000 is not accepted as a number.
    QLocale numbers = QLocale::c();
    numbers.setNumberOptions(QLocale::RejectGroupSeparator);
    validator_->setLocale(numbers);
    setItemDelegate(new CellEditorDelegate(validator_, this));
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    // Mouse events on a header arrive at its viewport, so the filter has to sit there; eventFilter
    // compares against these same two objects.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    CreateActions();
    // Comes after CreateActions because EnableActions uses the action pointers.
    connect(CellSelection(), &QItemSelectionModel::selectionChanged, this, [this] { EnableActions(); });
    connect(model_, &CellTableModel::CellEdited, this, &BigDataTable::valueChanged);
}

BigDataTable::~BigDataTable() = default;

QAction* BigDataTable::NewAction(const QString& text, const char* name, const QKeySequence& shortcut,
                                 bool enabled)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setEnabled(enabled);
    return action;
}

void BigDataTable::CreateActions()
{
    // The two adding actions work without a selection and so start enabled. The others wait for
    // EnableActions, except paste, which waits for a copy or cut.
    addCols = NewAction(QStringLiteral("Add"), "addCols", {}, true);
    addRows = NewAction(QStringLiteral("Add"), "addRows", {}, true);
    copy = NewAction(QStringLiteral("Copy"), "copy", QKeySequence(Qt::CTRL | Qt::Key_C), false);
    cut = NewAction(QStringLiteral("Cut"), "cut", QKeySequence(Qt::CTRL | Qt::Key_X), false);
    deleteCols = NewAction(QStringLiteral("Delete"), "deleteCols", {}, false);
    deleteRows = NewAction(QStringLiteral("Delete"), "deleteRows", {}, false);
    insertCols = NewAction(QStringLiteral("Insert"), "insertCols", {}, false);
    insertRows = NewAction(QStringLiteral("Insert"), "insertRows", {}, false);
    paste = NewAction(QStringLiteral("Paste"), "paste", QKeySequence(Qt::CTRL | Qt::Key_V), false);
    setColData = NewAction(QStringLiteral("Set data..."), "setColData", {}, false);
    sortColData = NewAction(QStringLiteral("Sort"), "sortColData", {}, false);
    connect(addCols, &QAction::triggered, this, [this] { AddColumn(); });
    connect(addRows, &QAction::triggered, this, [this] { AddRow(); });
    connect(copy, &QAction::triggered, this, [this] { CopyData(); });
    connect(cut, &QAction::triggered, this, [this] { CutData(); });
    connect(deleteCols, &QAction::triggered, this, [this] { DeleteColumns(); });
    connect(deleteRows, &QAction::triggered, this, [this] { DeleteRows(); });
    connect(insertCols, &QAction::triggered, this, [this] { InsertColumn(); });
    connect(insertRows, &QAction::triggered, this, [this] { InsertRow(); });
    connect(paste, &QAction::triggered, this, [this] { PasteData(); });
    connect(setColData, &QAction::triggered, this, [this] { SetColumnData(); });
    connect(sortColData, &QAction::triggered, this, [this] { SortColumn(); });
}

// ---- Shape and cells

int BigDataTable::GetRowCount() const
{
    return model_->rowCount();
}

int BigDataTable::GetColumnCount() const
{
    return model_->columnCount();
}

void BigDataTable::ResetShape(int rows, int columns)
{
    // Cells of another kind keep their shape: the call then does nothing.
    if (auto* ownCells = qobject_cast<SparseTableModel*>(model_)) {
        ownCells->Reset(rows, columns);
    }
}

QString BigDataTable::GetCellText(int row, int column) const
{
    return CellDisplayText(model_->GetCell(row, column));
}

double BigDataTable::GetCellValue(int row, int column) const
{
    return CellValue(model_->GetCell(row, column));
}

void BigDataTable::SetCellValue(int row, int column, double value)
{
    model_->SetCell(row, column, value);
}

void BigDataTable::SetCellText(int row, int column, const QString& text)
{
    model_->SetCell(row, column, CellFromText(text));
}

QString BigDataTable::GetHeaderLabel(int column) const
{
    return model_->GetHeaderLabel(column);
}

void BigDataTable::SetHeaderLabel(int column, const QString& label)
{
    model_->SetHeaderLabel(column, label);
}

// ---- Selection

BigDataTable::Block BigDataTable::GetSelectionBlock() const
{
    // Only the first range counts: a selection made of separate pieces is represented by one of
    // them, and an empty one gives a default Block. Rows 4 to 9 of columns 2 and 3 become 4, 6, 2,
    // 2.
    const QItemSelection selection = CellSelection()->selection();
    if (selection.isEmpty()) {
        return {};
    }
    const QItemSelectionRange& range = selection.first();
    return {range.top(), range.height(), range.left(), range.width()};
}

void BigDataTable::SelectBlock(const Block& block)
{
    const QModelIndex topLeft = model_->index(block.firstRow, block.firstColumn);
    // The corner is inclusive, hence the - 1: first row 4 with 6 rows ends at row 9. Both counts
    // must be at least 1 for the block to have a last cell.
    const QModelIndex bottomRight =
        model_->index(block.firstRow + block.rows - 1, block.firstColumn + block.columns - 1);
    CellSelection()->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
}

bool BigDataTable::IsWholeRowBlock(const Block& block) const
{
    // Needs no check of the first column, because a block as wide as the table starts at 0. A
    // block covering the whole table is a whole-column block as well.
    return block.rows > 0 && block.columns == GetColumnCount();
}

bool BigDataTable::IsWholeColumnBlock(const Block& block) const
{
    return block.columns > 0 && block.rows == GetRowCount();
}

int BigDataTable::GetCurrentRow() const
{
    // -1 when there is no current cell, which CurrentRowBlock tests for.
    return CellSelection()->currentIndex().row();
}

int BigDataTable::GetCurrentColumn() const
{
    return CellSelection()->currentIndex().column();
}

void BigDataTable::SetCurrentCell(int row, int column)
{
    // NoUpdate moves the current cell without altering the selection, so it can follow
    // SelectBlock.
    CellSelection()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
}

void BigDataTable::ClearSelection()
{
    CellSelection()->clearSelection();
}

void BigDataTable::selectAll()
{
    if (GetRowCount() > 0 && GetColumnCount() > 0) {
        SelectBlock({0, GetRowCount(), 0, GetColumnCount()});
    }
}

bool BigDataTable::IsRowWhollySelected(int row) const
{
    return IsSectionWhollySelected(CellSelection()->selection(), Qt::Vertical, row, GetColumnCount());
}

bool BigDataTable::IsColumnWhollySelected(int column) const
{
    return IsSectionWhollySelected(CellSelection()->selection(), Qt::Horizontal, column, GetRowCount());
}

void BigDataTable::CurrentRowBlock(int* first, int* count) const
{
    const int current = GetCurrentRow();
    // Without a current cell the selection's first block stands in, and callers give up on a count
    // of 0.
    if (current < 0) {
        const Block block = GetSelectionBlock();
        *first = block.firstRow;
        *count = block.rows;
        return;
    }
    const Block block = GetSelectionBlock();
    // Only a block that spans all columns is known to hold wholly selected rows; otherwise 0 is
    // passed and the neighbours are tested one by one.
    const bool wholeRows = IsWholeRowBlock(block);
    SelectedRunAround(current, GetRowCount(),
                      [this](int row) { return IsRowWhollySelected(row); },
                      block.firstRow, wholeRows ? block.rows : 0, first, count);
}

void BigDataTable::CurrentColumnBlock(int* first, int* count) const
{
    const int current = GetCurrentColumn();
    if (current < 0) {
        const Block block = GetSelectionBlock();
        *first = block.firstColumn;
        *count = block.columns;
        return;
    }
    const Block block = GetSelectionBlock();
    const bool wholeColumns = IsWholeColumnBlock(block);
    SelectedRunAround(current, GetColumnCount(),
                      [this](int column) { return IsColumnWhollySelected(column); },
                      block.firstColumn, wholeColumns ? block.columns : 0, first, count);
}

void BigDataTable::ShowMessage(const QString& text)
{
    ShowPlotMessageLater(text, this);
}

// ---- Enabling

void BigDataTable::EnableActions()
{
    const Block block = GetSelectionBlock();
    const int wholeColumns = IsWholeColumnBlock(block) ? block.columns : 0;
    const int wholeRows = IsWholeRowBlock(block) ? block.rows : 0;
    // Copy and cut need whole rows or columns and a buffer to fill. Paste is left out here:
    // CopyData and CutData enable it and PasteData disables it.
    const bool clipboard = (wholeRows > 0 || wholeColumns > 0) && copyBuffer_ != nullptr;
    copy->setEnabled(clipboard);
    cut->setEnabled(clipboard);
    deleteRows->setEnabled(wholeRows > 0);
    insertRows->setEnabled(wholeRows > 0);
    deleteCols->setEnabled(wholeColumns > 0);
    insertCols->setEnabled(wholeColumns > 0);
    setColData->setEnabled(wholeColumns > 0);
    sortColData->setEnabled(wholeColumns > 0);
}

// ---- Rows

void BigDataTable::InsertRow()
{
    int first = 0;
    int count = 0;
    CurrentRowBlock(&first, &count);
    if (count <= 0) {
        return;
    }
    // The block has been read by now, so the selection can go; left in place it would cover cells
    // that the insertion shifts.
    ClearSelection();
    // As many rows go in as the block holds: with rows 5 to 7 selected, three new ones start at
    // row 5.
    if (!model_->InsertRows(first, count)) {
        return;
    }
    SetCurrentCell(first, 0);
    ShowCell(first, 0);
    emit RowsInserted(first, count);
    ClearSelection();
}

void BigDataTable::DeleteRows()
{
    int first = 0;
    int count = 0;
    CurrentRowBlock(&first, &count);
    if (count <= 0) {
        return;
    }
    ClearSelection();
    if (model_->RemoveRows(first, count)) {
        emit RowsDeleted(first, count);
    }
}

void BigDataTable::AddRow()
{
    const int row = GetRowCount();
    if (!model_->InsertRows(row, 1)) {
        return;
    }
    for (int column = 0; column < GetColumnCount(); ++column) {
        model_->SetCell(row, column, QString());
    }
    ShowCell(row, 0);
    emit RowAdded();
    ClearSelection();
}

// ---- Columns

void BigDataTable::AddColumn()
{
    const int column = GetColumnCount();
    if (!model_->InsertColumns(column, 1)) {
        return;
    }
    // The label goes by the count after the insertion: a new column at index 2 is the third and
    // becomes Y_1.
    model_->SetHeaderLabel(column, AddedColumnLabel(column + 1));
    ShowCell(0, column);
    emit ColumnsInserted(column, 1);
    ClearSelection();
}

void BigDataTable::InsertColumn()
{
    int first = 0;
    // A table with no columns has no block to go by, so one column is inserted at 0.
    int count = 1;
    if (GetColumnCount() > 0) {
        CurrentColumnBlock(&first, &count);
    }
    if (count <= 0) {
        return;
    }
    ClearSelection();
    // Read before the insertion because the labels continue from it. With columns X, Y, Y_1 and
    // Y_2, two columns inserted at 2 become Y_3 and Y_4, from 4 - 1 + 0 and 4 - 1 + 1.
    const int before = GetColumnCount();
    if (!model_->InsertColumns(first, count)) {
        return;
    }
    for (int column = first; column < first + count; ++column) {
        const QString label =
            first == 0 ? QStringLiteral("X") : QStringLiteral("Y_") + QString::number(before - 1 + column - first);
        model_->SetHeaderLabel(column, label);
    }
    SetCurrentCell(0, first);
    ShowCell(0, first);
    emit ColumnsInserted(first, count);
    ClearSelection();
}

void BigDataTable::DeleteColumns()
{
    int first = 0;
    int count = 0;
    CurrentColumnBlock(&first, &count);
    if (count <= 0) {
        return;
    }
    ClearSelection();
    model_->RemoveColumns(first, count);
    // The current cell goes to the column that moved into the gap, or to the last one when the end
    // was removed: of 5 columns, deleting 3 and 4 gives min(3, 2) = 2.
    const int current = std::min(first, GetColumnCount() - 1);
    SetCurrentCell(0, current);
    ShowCell(0, current);
    emit ColumnsDeleted(first, count);
    ClearSelection();
}

// ---- Cut, copy and paste

void BigDataTable::CopyData()
{
    if (copyBuffer_ == nullptr) {
        return;
    }
    const Block block = GetSelectionBlock();
    std::optional<VTableCopyBuffer::CopiedBlock> copied = CopiedCells(*model_, block);
    // A cancelled copy leaves the buffer and the selection as they were.
    if (!copied) {
        return;
    }
    copyBuffer_->SetCopiedBlock(std::move(*copied));
    ClearSelection();
    if (block.rows > 0 || block.columns > 0) {
        paste->setEnabled(true);
    }
}

void BigDataTable::CutData()
{
    if (copyBuffer_ == nullptr) {
        return;
    }
    const Block block = GetSelectionBlock();
    // From here on cut names the copied cells and hides the action of the same name.
    std::optional<std::vector<ColumnCells>> cut = model_->CutBlock(block);
    if (!cut) {
        return;
    }
    ClearSelection();
    copyBuffer_->SetCopiedBlock({block.rows, std::move(*cut)});
    if (block.rows > 0 || block.columns > 0) {
        paste->setEnabled(true);
    }
    // A block covering the whole table is reported as rows, since that test comes first.
    if (IsWholeRowBlock(block)) {
        emit RowDataChanged(block.firstRow, block.rows);
    } else {
        emit ColumnDataChanged(block.firstColumn, block.columns);
    }
}

void BigDataTable::PasteData()
{
    // Disabled until the next copy or cut, even when this paste is refused.
    paste->setEnabled(false);
    if (copyBuffer_ == nullptr) {
        return;
    }
    const VTableCopyBuffer::CopiedBlock& buffer = copyBuffer_->GetCopiedBlock();
    const int bufferRows = buffer.rows;
    const int bufferColumns = int(buffer.columns.size());
    const Block block = GetSelectionBlock();
    // The rows must match exactly, while the columns only have to fit from the block's first
    // column on. In a table of 5 columns, a buffer of 2 fits at column 3, as 3 + 2 = 5, but not at
    // column 4.
    if (block.rows != bufferRows || GetColumnCount() < bufferColumns ||
        block.firstColumn + bufferColumns > GetColumnCount()) {
        ShowMessage(QStringLiteral("Buffer size inconsistent with table selection.\n\n") +
                    QStringLiteral("  Buffer size:  rows = ") + QString::number(bufferRows) +
                    QStringLiteral("    columns = ") + QString::number(bufferColumns) +
                    QStringLiteral("\n  Table selection:  rows = ") + QString::number(block.rows) +
                    QStringLiteral("    columns = ") + QString::number(block.columns));
        return;
    }
    if (bufferRows == 0 || bufferColumns == 0) {
        return;
    }
    if (!model_->PasteBlock(block.firstColumn, block.firstRow, buffer.columns)) {
        return;
    }
    ClearSelection();
    if (GetColumnCount() == bufferColumns) {
        emit RowDataChanged(block.firstRow, bufferRows);
    } else {
        emit ColumnDataChanged(block.firstColumn, bufferColumns);
    }
    ClearSelection();
}

// ---- Sort and set data

bool BigDataTable::SortColumnCells(int column, bool wholeRows)
{
    return model_->SortByColumn(column, wholeRows);
}

void BigDataTable::SortColumn()
{
    const int column = GetCurrentColumn();
    if (column < 0) {
        return;
    }
    // false sorts this column's cells alone and leaves the other columns in place, so one column
    // is reported.
    if (SortColumnCells(column, false)) {
        emit ColumnDataChanged(column, 1);
    }
    ClearSelection();
}

void BigDataTable::SetColumnData()
{
    if (setDataDialog_ != nullptr) {
        // The dialog is made once and kept, so later calls refresh just its label for the current
        // column.
        setDataDialog_->SetColumnLabel(GetHeaderLabel(GetCurrentColumn()));
    } else {
        setDataDialog_ = new DlgSetData(this, "Set Data Dialog", true);
        if (parentWidget() != nullptr && !parentWidget()->windowIcon().isNull()) {
            setDataDialog_->setWindowIcon(parentWidget()->windowIcon());
        }
        connect(setDataDialog_, &DlgSetData::ColumnDataSet, this, [this](int column) { NewColumnData(column); });
    }
    setDataDialog_->show();
}

void BigDataTable::NewColumnData(int column)
{
    emit ColumnDataChanged(column, 1);
    ClearSelection();
}

// ---- Mouse and header menus

bool BigDataTable::eventFilter(QObject* watched, QEvent* event)
{
    SettleWidthsBeforeRepaint(watched, event);
    FollowColumnHeaderHold(watched, event);
    if (headerMenus_ && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        QHeaderView* header = nullptr;
        if (watched == verticalHeader()->viewport()) {
            header = verticalHeader();
        } else if (watched == horizontalHeader()->viewport()) {
            header = horizontalHeader();
        }
        if (header != nullptr && press->button() == Qt::RightButton) {
            ShowHeaderMenu(press, header);
            // Reported as handled, so the header does not act on the press with a selection of its
            // own.
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void BigDataTable::ShowHeaderMenu(QMouseEvent* event, QHeaderView* header)
{
    const int section = header->logicalIndexAt(event->position().toPoint());
    if (section < 0) {
        return;
    }
    std::unique_ptr<QMenu> menu;
    if (header == verticalHeader()) {
        // Rows in the vertical header count from the page's start: section 3 on a page that begins
        // at row 1000000 is row 1000003. Columns are not paged, so a horizontal section is the
        // column itself.
        const int row = page_->FirstRow() + section;
        // Selecting ahead of the menu's creation brings the actions up to date through
        // selectionChanged and gives them the pressed row to work on.
        SelectBlock({row, 1, 0, GetColumnCount()});
        SetCurrentCell(row, 0);
        menu = std::make_unique<MenuVertHeader>(this, this, nullptr);
    } else {
        SelectBlock({0, GetRowCount(), section, 1});
        SetCurrentCell(0, section);
        menu.reset(NewColumnHeaderMenu());
    }
    RunPlotMenu(*menu, event->globalPosition().toPoint());
}

QMenu* BigDataTable::NewColumnHeaderMenu()
{
    return new MenuHorizHeader(this, this, nullptr);
}

void BigDataTable::mousePressEvent(QMouseEvent* event)
{
    // Passed to the base class, the press would move the current cell and could close the open
    // editor. Together with CellEditorDelegate::eventFilter this keeps a half-typed value in
    // place.
    if (event->button() == Qt::RightButton && state() == QAbstractItemView::EditingState) {
        if (QWidget* editor = indexWidget(currentIndex())) {
            editor->setFocus();
        }
        event->ignore();
        return;
    }
    QTableView::mousePressEvent(event);
}

// ---- The data set's table

VGraphDataTable::VGraphDataTable(bool headerMenus, QWidget* parent, const char* name, CellTableModel* cells)
    : BigDataTable(headerMenus, parent, name, cells)
{
    setAsX = NewAction(QStringLiteral("Set as X"), "setAsX", {}, false);
    connect(setAsX, &QAction::triggered, this, [this] { SetColumnAsX(); });
}

void VGraphDataTable::DeleteColumns()
{
    if (AskPlotYes(this, QStringLiteral("Delete Columns?"),
                   QStringLiteral("This will delete all plots associated with this data.  Continue?"),
                   QMessageBox::Yes | QMessageBox::Cancel)) {
        BigDataTable::DeleteColumns();
    }
}

void VGraphDataTable::SortColumn()
{
    if (GetColumnCount() == 0) {
        return;
    }
    // Column 0 is the key and whole rows move with it, which keeps the values of a row together;
    // hence all columns are reported, unlike the base method's one.
    if (SortColumnCells(0, true)) {
        emit ColumnDataChanged(0, GetColumnCount());
    }
}

void VGraphDataTable::EnableActions()
{
    // Has to run first: it may enable insertCols, which the branch below turns off again.
    BigDataTable::EnableActions();
    // A negative xColumn_ counts as no X column, so setAsX stays available as long as the table
    // has columns.
    const bool xSelected = xColumn_ >= 0 && IsColumnWhollySelected(xColumn_);
    if (GetColumnCount() > 0 && !xSelected) {
        setAsX->setEnabled(true);
    } else {
        setAsX->setEnabled(false);
        insertCols->setEnabled(false);
    }
}

void VGraphDataTable::SetColumnAsX()
{
    const int column = GetCurrentColumn();
    if (column >= 0) {
        emit ColumnIsX(column);
    }
}

QMenu* VGraphDataTable::NewColumnHeaderMenu()
{
    return new VMenuGraphHorizHeader(this, this, nullptr);
}
