// The table's column widths: fitted at first to the widest of rows spread
// over all the cells' rows, then widened to whatever the view shows, so
// that no shown cell is cut short for want of width; a width the user set
// by dragging a column's edge is kept. A double click on a column's edge
// fits the column to its texts, as it was fitted at first: the column is
// then widened to what it shows again, like one the user never touched.
//
// The widths are settled before the frame that shows a new text is drawn:
// the changes that call for a fit (a scroll, a page move, new cells, a new
// size) come in bursts, so the fit waits for the burst to end, and is made
// at the latest as the window asks for its repaint, before any of its
// widgets paints.

#include "plot/big_data_table.h"

#include "plot/table_page_model.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace {

// Rows measured for a column's width beyond those the view measures: as
// many as the view does, so that a fit costs at most twice the view's own.
constexpr int kWidthSampleRows = 1000;

}  // namespace

int BigDataTable::sizeHintForColumn(int column) const
{
    const int hint = QTableView::sizeHintForColumn(column);
    const int rows = GetRowCount();
    if (rows == 0 || column < 0 || column >= GetColumnCount()) {
        return hint;
    }
    std::vector<int> measured = model_->RowsOfExtremes(column);
    const int step = std::max(1, rows / kWidthSampleRows);
    for (int row = 0; row < rows; row += step) {
        measured.push_back(row);
    }
    measured.push_back(rows - 1);
    return std::max(hint, WidthOfWidest(column, measured));
}

int BigDataTable::WidthOfWidest(int column, const std::vector<int>& rows) const
{
    // A cell's width is its text's and the same margins for every cell:
    // the texts are compared in the view's font (a few microseconds each),
    // and the widest alone is laid out by the delegate.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QFontMetrics metrics(option.font);
    int widestRow = -1;
    int widest = -1;
    for (const int row : rows) {
        const QString text = model_->data(model_->index(row, column), Qt::DisplayRole).toString();
        if (const int advance = metrics.horizontalAdvance(text); advance > widest) {
            widest = advance;
            widestRow = row;
        }
    }
    if (widestRow < 0) {
        return 0;
    }
    const int grid = showGrid() ? 1 : 0;
    return itemDelegate()->sizeHint(option, model_->index(widestRow, column)).width() + grid;
}

// ---- Widths following what is shown

void BigDataTable::ConnectShownWidths()
{
    const auto fitLater = [this] { FitShownWidthsLater(); };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, fitLater);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, fitLater);
    connect(page_, &QAbstractItemModel::dataChanged, this, fitLater);
    connect(page_, &QAbstractItemModel::layoutChanged, this, fitLater);
    connect(page_, &QAbstractItemModel::modelReset, this, [this] {
        userSizedColumns_.resize(std::size_t(GetColumnCount()), false);
        FitShownWidthsLater();
    });
    connect(page_, &QAbstractItemModel::rowsInserted, this, fitLater);
    connect(page_, &QAbstractItemModel::rowsRemoved, this, fitLater);
    connect(page_, &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex&, int first, int last) {
        const auto at = userSizedColumns_.begin() + std::min<std::ptrdiff_t>(first, std::ssize(userSizedColumns_));
        userSizedColumns_.insert(at, std::size_t(last - first + 1), false);
        FitShownWidthsLater();
    });
    connect(page_, &QAbstractItemModel::columnsRemoved, this, [this](const QModelIndex&, int first, int last) {
        const std::ptrdiff_t size = std::ssize(userSizedColumns_);
        userSizedColumns_.erase(userSizedColumns_.begin() + std::min<std::ptrdiff_t>(first, size),
                                userSizedColumns_.begin() + std::min<std::ptrdiff_t>(last + 1, size));
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (leftHeldOnColumnHeader_ && column >= 0 && column < GetColumnCount()) {
            userSizedColumns_.resize(std::max(userSizedColumns_.size(), std::size_t(column) + 1), false);
            userSizedColumns_[std::size_t(column)] = true;
        }
    });
    // The view answers a double click on an edge by fitting the column to
    // its texts (the double click comes in place of a second press, so the
    // fit is not taken for a drag): the column is no longer the user's,
    // whatever width a drag gave it before.
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, [this](int column) {
        if (IsColumnUserSized(column)) {
            userSizedColumns_[std::size_t(column)] = false;
        }
    });
}

void BigDataTable::FollowColumnHeaderHold(const QObject* watched, const QEvent* event)
{
    if (watched != horizontalHeader()->viewport()) {
        return;
    }
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (press || event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton) {
            leftHeldOnColumnHeader_ = press;
        }
    }
}

bool BigDataTable::IsColumnUserSized(int column) const
{
    return column >= 0 && column < std::ssize(userSizedColumns_) && userSizedColumns_[std::size_t(column)];
}

// Once the view has settled (a scroll, a page move, a change of the cells,
// a new size all come in bursts), and only once for them all: when the
// event loop comes back to the table or the window asks for its repaint,
// whichever is first. A change made while the event loop hands on posted
// events (an edit's text handed over, a queued call) finds the window's
// repaint already asked for, ahead of a call queued then.
void BigDataTable::FitShownWidthsLater()
{
    if (shownWidthFitPending_) {
        return;
    }
    shownWidthFitPending_ = true;
    WatchWindowRepaints();
    QMetaObject::invokeMethod(this, [this] { SettlePendingWidths(); }, Qt::QueuedConnection);
}

void BigDataTable::WatchWindowRepaints()
{
    QWidget* shownIn = window();
    if (shownIn == repaintedWindow_) {
        return;
    }
    if (repaintedWindow_ != nullptr) {
        repaintedWindow_->removeEventFilter(this);
    }
    repaintedWindow_ = shownIn;
    shownIn->installEventFilter(this);
}

// A window's repaint: every widget of it marked for a repaint is painted,
// those marked before the window takes the request included.
void BigDataTable::SettleWidthsBeforeRepaint(const QObject* watched, const QEvent* event)
{
    if (event->type() == QEvent::UpdateRequest && watched == repaintedWindow_) {
        SettlePendingWidths();
    }
}

void BigDataTable::SettlePendingWidths()
{
    if (shownWidthFitPending_) {
        WidenColumnsToShownRows();
    }
}

// Only the rows and columns shown are measured: a screen's cells, whatever
// the number of rows.
void BigDataTable::WidenColumnsToShownRows()
{
    shownWidthFitPending_ = false;
    const int firstRow = rowAt(0);
    if (!isVisible() || firstRow < 0) {
        return;
    }
    int lastRow = rowAt(viewport()->height() - 1);
    if (lastRow < 0) {
        lastRow = page_->rowCount() - 1;
    }
    std::vector<int> shown;
    for (int row = firstRow; row <= lastRow; ++row) {
        if (!isRowHidden(row)) {
            shown.push_back(page_->FirstRow() + row);
        }
    }
    int lastColumn = columnAt(viewport()->width() - 1);
    if (lastColumn < 0) {
        lastColumn = GetColumnCount() - 1;
    }
    bool widened = false;
    for (int column = std::max(0, columnAt(0)); column <= lastColumn; ++column) {
        if (isColumnHidden(column) || IsColumnUserSized(column)) {
            continue;
        }
        if (const int needed = WidthOfWidest(column, shown); needed > columnWidth(column)) {
            setColumnWidth(column, needed);
            widened = true;
        }
    }
    // The view repaints the cells a widened column moves only once its
    // own timer has run, after the frame about to be drawn: the whole
    // screen of cells is repainted in that frame instead, so that no part
    // of it shows the columns where they were.
    if (widened) {
        viewport()->update();
    }
}
