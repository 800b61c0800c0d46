#pragma once

// Which rows and columns a table's selection covers, answered from the
// selection's ranges (a few comparisons a range), and the table headers that
// paint their highlight from them. The selection model's own answers walk
// every row of a column (every column of a row) asking whether its cell can
// be selected, which for a whole column of millions of rows makes each
// repaint of the headers long.

#include <QHeaderView>
#include <QItemSelection>
#include <QStyleOptionHeader>

class QItemSelectionModel;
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
    // changes. `columns`, when given, is the selection the column header's
    // look follows instead of the table's: one over the same columns and
    // every row of the data, for a table that shows a part of its rows.
    static void Install(QTableView* table, QItemSelectionModel* columns = nullptr);

    // The look the section is painted with.
    QStyleOptionHeader SectionLook(int logicalIndex) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;

private:
    SelectionRangeHeader(Qt::Orientation orientation, QTableView* table, QItemSelectionModel* judged);

    // The selection the sections' look follows.
    const QItemSelectionModel* Judged() const;
    bool IsWhollySelected(const QItemSelection& selection, int logicalIndex) const;

    QTableView* table_;
    // Null: the table's own selection.
    QItemSelectionModel* judged_;
};
