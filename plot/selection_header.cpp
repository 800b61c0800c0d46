/*
 * Turns the ranges of an item selection into header highlights. Each range is reduced to the span
 * of cells it covers along one section, and the spans are either merged to see whether they fill
 * the section or only tested for existence. The header adds the answers for the visually
 * neighbouring sections and puts the result in the style option that Qt paints from. Install
 * connects repaints to the selection signals, so the table needs its selection model before that
 * call.
 */
#include "plot/selection_header.h"

#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The first and last cell of the range along the section (rows for a
// column), when the range holds the section; nothing otherwise.
bool RangeAlongSection(const QItemSelectionRange& range, Qt::Orientation orientation, int section, int* first,
                       int* last)
{
    // For a column header, a range over columns 2 to 4 and rows 0 to 9 holds section 3 and gives
    // first 0, last 9. The outputs are written only on a match.
    const bool horizontal = orientation == Qt::Horizontal;
    const int low = horizontal ? range.left() : range.top();
    const int high = horizontal ? range.right() : range.bottom();
    if (section < low || section > high) {
        return false;
    }
    *first = horizontal ? range.top() : range.left();
    *last = horizontal ? range.bottom() : range.right();
    return true;
}

}  // namespace

bool IsSectionWhollySelected(const QItemSelection& selection, Qt::Orientation orientation, int section,
                             int cellsAcross)
{
    // Without this check an empty section would count as selected, because covered starts at 0 and
    // would already reach cellsAcross.
    if (cellsAcross <= 0) {
        return false;
    }
    std::vector<std::pair<int, int>> spans;
    for (const QItemSelectionRange& range : selection) {
        int first = 0;
        int last = 0;
        if (RangeAlongSection(range, orientation, section, &first, &last)) {
            spans.emplace_back(first, last);
        }
    }
    // Sorting by first cell lets one pass find a gap. With 10 cells, the spans 0-3, 2-5 and 6-9
    // move covered to 4, 6 and 10; the spans 0-3 and 5-9 fail because 5 is greater than 4.
    std::sort(spans.begin(), spans.end());
    int covered = 0;  // cells 0 ... covered - 1 are selected
    for (const auto& [first, last] : spans) {
        if (first > covered) {
            return false;
        }
        // The maximum keeps a span nested in an earlier one from moving covered back: after 0-9,
        // the span 2-3 leaves it at 10.
        covered = std::max(covered, last + 1);
    }
    return covered >= cellsAcross;
}

bool SectionIntersectsSelection(const QItemSelection& selection, Qt::Orientation orientation, int section)
{
    return std::any_of(selection.begin(), selection.end(), [&](const QItemSelectionRange& range) {
        int first = 0;
        int last = 0;
        return RangeAlongSection(range, orientation, section, &first, &last);
    });
}

SelectionRangeHeader::SelectionRangeHeader(Qt::Orientation orientation, QTableView* table,
                                           QItemSelectionModel* judged)
    : QHeaderView(orientation, table), table_(table), judged_(judged)
{
    setSectionsClickable(true);
    setHighlightSections(true);
}

void SelectionRangeHeader::Install(QTableView* table, QItemSelectionModel* columns)
{
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        // The row header gets null, so Judged() falls back to the table's own selection there.
        QItemSelectionModel* judged = orientation == Qt::Horizontal ? columns : nullptr;
        auto* header = new SelectionRangeHeader(orientation, table, judged);
        if (orientation == Qt::Horizontal) {
            table->setHorizontalHeader(header);
        } else {
            table->setVerticalHeader(header);
        }
        // The header's own selection stays empty, so that Qt's painting of
        // it asks nothing of the table's selection; the highlight is added
        // from the table's selection's ranges.
        header->setSelectionModel(new QItemSelectionModel(table->model(), header));
        // The header is also the context object of the connections below, so they end with it and
        // the captured pointer is not used after its destruction.
        const auto repaint = [header] { header->viewport()->update(); };
        QObject::connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, header, repaint);
        QObject::connect(table->selectionModel(), &QItemSelectionModel::currentChanged, header, repaint);
        if (judged != nullptr) {
            QObject::connect(judged, &QItemSelectionModel::selectionChanged, header, repaint);
        }
    }
}

const QItemSelectionModel* SelectionRangeHeader::Judged() const
{
    return judged_ != nullptr ? judged_ : table_->selectionModel();
}

bool SelectionRangeHeader::IsWhollySelected(const QItemSelection& selection, int logicalIndex) const
{
    if (logicalIndex < 0) {
        return false;
    }
    // The count comes from the model of the judged selection, which may have more rows than the
    // table shows.
    const QAbstractItemModel* cells = Judged()->model();
    const int cellsAcross = orientation() == Qt::Horizontal ? cells->rowCount() : cells->columnCount();
    return IsSectionWhollySelected(selection, orientation(), logicalIndex, cellsAcross);
}

void SelectionRangeHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    // The base call goes first, because the flags and the position below are laid over what it
    // fills in.
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    const QItemSelection selection = Judged()->selection();
    if (selection.isEmpty()) {
        return;
    }
    const bool whole = IsWhollySelected(selection, logicalIndex);
    if (sectionsClickable() && highlightSections()) {
        if (SectionIntersectsSelection(selection, orientation(), logicalIndex)) {
            option->state |= QStyle::State_On;
        }
        if (whole) {
            option->state |= QStyle::State_Sunken;
        }
    }
    // Neighbours are taken by position on screen, since moved sections make visual and logical
    // order differ. The ends have no neighbour on their outer side.
    const int visual = visualIndex(logicalIndex);
    const bool previous = visual > 0 && IsWhollySelected(selection, this->logicalIndex(visual - 1));
    const bool next = visual + 1 < count() && IsWhollySelected(selection, this->logicalIndex(visual + 1));
    if (previous && next) {
        option->selectedPosition = QStyleOptionHeader::NextAndPreviousAreSelected;
    } else if (previous) {
        option->selectedPosition = QStyleOptionHeader::PreviousIsSelected;
    } else if (next) {
        option->selectedPosition = QStyleOptionHeader::NextIsSelected;
    } else {
        option->selectedPosition = QStyleOptionHeader::NotAdjacent;
    }
}

QStyleOptionHeader SelectionRangeHeader::SectionLook(int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    return option;
}
