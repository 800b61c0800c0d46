/*
 * Keeps two selections in step: requests made in page rows are translated and handed to the cells'
 * own selection model, whose change signals come back and repaint the page's part of the result.
 * The overrides never touch the base class's selection directly; only the Show methods and
 * MovePage do, by naming the base class in the call. The cells' selection is therefore the one to
 * change, and the page's is made from it.
 */
#include "plot/paged_selection_model.h"

#include "plot/cell_table_model.h"
#include "plot/table_page_model.h"

#include <algorithm>

PagedSelectionModel::PagedSelectionModel(TablePageModel* page, QObject* parent)
    : QItemSelectionModel(page, parent), page_(page), cells_(new QItemSelectionModel(page->Cells(), this))
{
    connect(cells_, &QItemSelectionModel::selectionChanged, this, [this] { ShowCellsSelection(); });
    connect(cells_, &QItemSelectionModel::currentChanged, this, [this] { ShowCellsCurrent(); });
    // After the views of the page have taken its reset.
    connect(page_, &QAbstractItemModel::modelReset, this, [this] {
        ShowCellsSelection();
        ShowCellsCurrent();
    });
}

QItemSelection PagedSelectionModel::ToCells(const QItemSelection& selection) const
{
    QItemSelection cells;
    for (const QItemSelectionRange& range : selection) {
        // Two corners are enough because a range is a rectangle and the page shifts its rows as a
        // block.
        cells.append(QItemSelectionRange(page_->ToCells(range.topLeft()), page_->ToCells(range.bottomRight())));
    }
    return cells;
}

// Clips each range to the page's rows. With a first row of 100 and 50 rows shown, cells' rows 90
// to 119 become 100 to 119, then page rows 0 to 19. An empty page has its last row before its
// first, so nothing passes.
QItemSelection PagedSelectionModel::ToPage(const QItemSelection& selection) const
{
    QItemSelection shown;
    const int pageFirst = page_->FirstRow();
    const int pageLast = pageFirst + page_->rowCount() - 1;
    for (const QItemSelectionRange& range : selection) {
        const int top = std::max(range.top(), pageFirst);
        const int bottom = std::min(range.bottom(), pageLast);
        if (top <= bottom) {
            shown.append(QItemSelectionRange(page_->index(top - pageFirst, range.left()),
                                             page_->index(bottom - pageFirst, range.right())));
        }
    }
    return shown;
}

void PagedSelectionModel::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    // An invalid index goes on to the cells' model; only a valid index of another model is
    // ignored.
    if (index.isValid() && index.model() != page_) {
        return;
    }
    cells_->setCurrentIndex(page_->ToCells(index), command);
}

void PagedSelectionModel::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    select(QItemSelection(index, index), command);
}

void PagedSelectionModel::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command)
{
    // True for an empty selection too, so a bare command such as Clear still reaches the cells. A
    // single range of another model drops the whole request.
    const bool fromPage = std::all_of(selection.begin(), selection.end(),
                                      [this](const QItemSelectionRange& range) { return range.model() == page_; });
    if (fromPage) {
        cells_->select(ToCells(selection), command);
    }
}

void PagedSelectionModel::clear()
{
    cells_->clear();
}

void PagedSelectionModel::clearCurrentIndex()
{
    cells_->clearCurrentIndex();
}

void PagedSelectionModel::ShowCellsSelection()
{
    // The base class is named because this class's own select would send the request back to the
    // cells.
    QItemSelectionModel::select(ToPage(cells_->selection()), QItemSelectionModel::ClearAndSelect);
}

void PagedSelectionModel::ShowCellsCurrent()
{
    const QModelIndex shown = page_->ToPage(cells_->currentIndex());
    if (shown != currentIndex()) {
        // NoUpdate moves the current cell alone and leaves the selection as ShowCellsSelection
        // made it.
        QItemSelectionModel::setCurrentIndex(shown, QItemSelectionModel::NoUpdate);
    }
}

void PagedSelectionModel::MovePage(int first)
{
    // A page's worth of selected cells would each be kept through the
    // change of layout; the shown part is made again from the cells'.
    QItemSelectionModel::select(QItemSelection(), QItemSelectionModel::Clear);
    page_->MoveTo(first);
    // Both calls map through the page's first row, so they must follow MoveTo.
    ShowCellsSelection();
    ShowCellsCurrent();
}
