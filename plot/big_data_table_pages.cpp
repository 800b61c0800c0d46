// The table's moves over cells of more rows than a page: its scroll bar
// over all the rows, the page following it, selections and keyboard moves
// reaching past the page's edges.

#include "plot/big_data_table.h"

#include "plot/paged_selection_model.h"
#include "plot/table_page_model.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace {

// The cells from one corner to the other, in either order.
QItemSelection CellsBetween(const QAbstractItemModel* cells, const QModelIndex& from, const QModelIndex& to)
{
    return QItemSelection(cells->index(std::min(from.row(), to.row()), std::min(from.column(), to.column())),
                          cells->index(std::max(from.row(), to.row()), std::max(from.column(), to.column())));
}

}  // namespace

QItemSelectionModel* BigDataTable::CellSelection() const
{
    return selection_->Cells();
}

// ---- Header presses

void BigDataTable::ConnectHeaderPresses()
{
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        // The view's own selection of a header's sections covers the page's
        // rows only.
        disconnect(header, &QHeaderView::sectionPressed, nullptr, nullptr);
        disconnect(header, &QHeaderView::sectionEntered, nullptr, nullptr);
        const Qt::Orientation orientation = header->orientation();
        connect(header, &QHeaderView::sectionPressed, this,
                [this, orientation](int section) { SelectSections(orientation, section, true); });
        connect(header, &QHeaderView::sectionEntered, this,
                [this, orientation](int section) { SelectSections(orientation, section, false); });
    }
}

// As the view selects whole rows (columns) from its headers: a press starts
// at its section unless it extends, a drag reaches from the press.
void BigDataTable::SelectSections(Qt::Orientation orientation, int pageSection, bool pressed)
{
    const bool rows = orientation == Qt::Vertical;
    const int section = rows ? page_->FirstRow() + pageSection : pageSection;
    const int sections = rows ? GetRowCount() : GetColumnCount();
    if (section < 0 || section >= sections) {
        return;
    }
    const QModelIndex shown = rows ? page_->index(pageSection, std::max(0, columnAt(0)))
                                   : page_->index(std::max(0, rowAt(0)), pageSection);
    QItemSelectionModel::SelectionFlags command = selectionCommand(shown);
    const QModelIndex cell = page_->ToCells(shown);
    CellSelection()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    if (pressed && !(command & QItemSelectionModel::Current)) {
        sectionAnchor_ = section;
    }
    if (command.testFlag(QItemSelectionModel::Toggle)) {
        const bool whole = rows ? IsRowWhollySelected(section) : IsColumnWhollySelected(section);
        command &= ~QItemSelectionModel::Toggle;
        command |= whole ? QItemSelectionModel::Deselect : QItemSelectionModel::Select;
    }
    const int first = std::min(sectionAnchor_, section);
    const int count = std::abs(sectionAnchor_ - section) + 1;
    const Block block = rows ? Block{first, count, 0, GetColumnCount()} : Block{0, GetRowCount(), first, count};
    if (block.rows <= 0 || block.columns <= 0) {
        return;
    }
    CellSelection()->select(QItemSelection(model_->index(block.firstRow, block.firstColumn),
                                           model_->index(block.firstRow + block.rows - 1,
                                                         block.firstColumn + block.columns - 1)),
                            command);
}

// ---- Mouse selection

void BigDataTable::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const QModelIndex target = page_->ToCells(indexAt(rect.bottomRight()));
    if (!target.isValid()) {
        return;
    }
    if (!(command & QItemSelectionModel::Current) || !anchor_.isValid()) {
        anchor_ = target;
    }
    CellSelection()->select(CellsBetween(model_, anchor_, target), command);
}

// ---- Keyboard

QModelIndex BigDataTable::VerticalMoveTarget(const QKeyEvent* event) const
{
    const QModelIndex current = CellSelection()->currentIndex();
    const int rows = GetRowCount();
    const int columns = GetColumnCount();
    if (!current.isValid() || rows == 0 || columns == 0) {
        return {};
    }
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const int screen = std::max(1, verticalScrollBar()->pageStep());
    int row = current.row();
    int column = current.column();
    switch (event->key()) {
    case Qt::Key_Up: row -= 1; break;
    case Qt::Key_Down: row += 1; break;
    case Qt::Key_PageUp: row -= screen; break;
    case Qt::Key_PageDown: row += screen; break;
    case Qt::Key_Home:
        if (!control) {
            return {};
        }
        row = 0;
        column = 0;
        break;
    case Qt::Key_End:
        if (!control) {
            return {};
        }
        row = rows - 1;
        column = columns - 1;
        break;
    default: return {};
    }
    return model_->index(std::clamp(row, 0, rows - 1), column);
}

void BigDataTable::MoveCurrentByKey(const QModelIndex& target, const QKeyEvent* event)
{
    const QModelIndex current = CellSelection()->currentIndex();
    ShowCell(target.row(), target.column());
    const QItemSelectionModel::SelectionFlags command = selectionCommand(page_->ToPage(target), event);
    if (command & QItemSelectionModel::Current) {
        if (!anchor_.isValid()) {
            anchor_ = current;
        }
        CellSelection()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        CellSelection()->select(CellsBetween(model_, anchor_, target), command);
    } else {
        CellSelection()->setCurrentIndex(target, command);
        anchor_ = target;
    }
}

void BigDataTable::keyPressEvent(QKeyEvent* event)
{
    if (page_->IsPaged()) {
        const QModelIndex current = CellSelection()->currentIndex();
        if (current.isValid() && !page_->HoldsRow(current.row())) {
            ShowCell(current.row(), current.column());
        }
        const QModelIndex target = VerticalMoveTarget(event);
        if (target.isValid()) {
            MoveCurrentByKey(target, event);
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
    // As the view's own start of a Shift selection: the cell a move without
    // Shift leaves current.
    if (!event->modifiers().testFlag(Qt::ShiftModifier)) {
        anchor_ = CellSelection()->currentIndex();
    }
}

// ---- The scroll bar over the cells' rows

void BigDataTable::ConnectRowScrollBar()
{
    rowBar_->setObjectName(QStringLiteral("rowScrollBar"));
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The view's own bar is kept hidden in its place while the page is a
    // part of the rows, so that it stays the view's measure of a screen.
    addScrollBarWidget(rowBar_, Qt::AlignTop);
    QScrollBar* viewsBar = verticalScrollBar();
    connect(viewsBar, &QScrollBar::valueChanged, this, [this](int pageRow) { ViewScrolled(pageRow); });
    connect(rowBar_, &QScrollBar::valueChanged, this, [this](int row) { ScrollToRow(row); });
    connect(page_, &QAbstractItemModel::modelReset, this, [this] { ShowPagedScrollBars(); });
    connect(page_, &QAbstractItemModel::rowsInserted, this, [this] { ShowPagedScrollBars(); });
    ShowPagedScrollBars();
}

void BigDataTable::ShowPagedScrollBars()
{
    const bool paged = page_->IsPaged();
    verticalScrollBar()->setVisible(!paged);
    rowBar_->setVisible(paged);
    setVerticalScrollBarPolicy(paged ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    FitRowScrollBar();
}

void BigDataTable::updateGeometries()
{
    QTableView::updateGeometries();
    FitRowScrollBar();
    FitShownWidthsLater();
}

void BigDataTable::FitRowScrollBar()
{
    const QScrollBar* viewsBar = verticalScrollBar();
    const int beyondPage = GetRowCount() - page_->rowCount();
    const QScopedValueRollback following(followingScroll_, true);
    rowBar_->setRange(0, viewsBar->maximum() + beyondPage);
    rowBar_->setPageStep(viewsBar->pageStep());
    rowBar_->setSingleStep(viewsBar->singleStep());
    rowBar_->setValue(page_->FirstRow() + viewsBar->value());
}

// The view scrolled its page (wheel, drag, a cell brought into sight):
// within a screen of an edge of the page with rows beyond, the page moves
// to hold the first row shown in its middle.
void BigDataTable::ViewScrolled(int pageRow)
{
    if (followingScroll_) {
        return;
    }
    const QScrollBar* viewsBar = verticalScrollBar();
    const int firstShown = page_->FirstRow() + pageRow;
    const bool nearTop = pageRow < viewsBar->pageStep() && page_->FirstRow() > 0;
    const bool nearBottom = pageRow > viewsBar->maximum() - viewsBar->pageStep() &&
                            page_->FirstRow() + page_->rowCount() < GetRowCount();
    if (nearTop || nearBottom) {
        ScrollToRow(firstShown);
    } else {
        const QScopedValueRollback following(followingScroll_, true);
        rowBar_->setValue(firstShown);
    }
}

// The rows from `row` shown, the page moved to hold them when they are off
// it or near its edges.
void BigDataTable::ScrollToRow(int row)
{
    if (followingScroll_) {
        return;
    }
    const int screen = verticalScrollBar()->pageStep();
    const int pageRow = row - page_->FirstRow();
    if (pageRow < screen || pageRow > verticalScrollBar()->maximum() - screen) {
        MovePage(page_->FirstRowCentring(row));
    }
    const QScopedValueRollback following(followingScroll_, true);
    verticalScrollBar()->setValue(row - page_->FirstRow());
    rowBar_->setValue(row);
}

void BigDataTable::MovePage(int first)
{
    if (first == page_->FirstRow()) {
        return;
    }
    // The editor is over a page row; its text goes to its cell first.
    if (state() == QAbstractItemView::EditingState) {
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    const int firstShown = page_->FirstRow() + verticalScrollBar()->value();
    const QScopedValueRollback following(followingScroll_, true);
    selection_->MovePage(first);
    verticalScrollBar()->setValue(firstShown - page_->FirstRow());
}

void BigDataTable::ShowCell(int row, int column)
{
    if (row < 0 || row >= GetRowCount()) {
        return;
    }
    if (!page_->HoldsRow(row)) {
        MovePage(page_->FirstRowCentring(row));
    }
    // Scrolled near an edge of the page, the page follows (ViewScrolled).
    scrollTo(page_->index(row - page_->FirstRow(), column));
}
