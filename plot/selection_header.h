#pragma once

// Which rows and columns a table's selection covers, answered from the
// selection's ranges (a few comparisons a range), and the table headers that
// paint their highlight from them. The selection model's own answers walk
// every row of a column (every column of a row) asking whether its cell can
// be selected, which for a whole column of millions of rows makes each
// repaint of the headers long.

#include <QHeaderView>
#include <QItemSelection>

class QTableView;

// Whether the selection holds every cell of the section: of column
// `section` over `cellsAcross` rows for Qt::Horizontal (a column header's
// sections), of row `section` over `cellsAcross` columns for Qt::Vertical.
bool IsSectionWhollySelected(const QItemSelection& selection, Qt::Orientation orientation, int section,
                             int cellsAcross);
// Whether the selection holds any cell of the section.
bool SectionIntersectsSelection(const QItemSelection& selection, Qt::Orientation orientation, int section);

class SelectionRangeHeader : public QHeaderView {
    Q_OBJECT

public:
    // Gives the table (which already has its model) a header of this kind on
    // either side, each repainted when the table's selection or current cell
    // changes.
    static void Install(QTableView* table);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;

private:
    SelectionRangeHeader(Qt::Orientation orientation, QTableView* table);

    bool IsWhollySelected(const QItemSelection& selection, int logicalIndex) const;

    QTableView* table_;
};
