#pragma once

// One page of a table's cells: at most kRows rows of a cell model, from its
// row FirstRow() on, with all its columns. A table view shows the page, so
// that the view and its row header hold one place a page row however many
// rows the cells have (a header of ten million sections takes half a second
// to make). A table of no more rows than a page shows them all from row 0,
// and every change of its cells reaches the view as the same change.
//
// Row numbers in the row header are the cells' own. Cell edits go to the
// cells. Rows inserted into or removed from cells of more rows than a page
// reset the page; so does a reset of the cells.

#include <QAbstractTableModel>

class CellTableModel;

class TablePageModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // A few hundred screens: a view's header makes a page's sections in a
    // few milliseconds.
    static constexpr int kRows = 100000;

    TablePageModel(CellTableModel* cells, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    CellTableModel* Cells() const { return cells_; }
    // Whether the cells have more rows than a page.
    bool IsPaged() const;
    int FirstRow() const { return first_; }
    bool HoldsRow(int cellRow) const { return cellRow >= first_ && cellRow < first_ + rowCount(); }
    // The cells' index of a page index, and the page's of a cells' index
    // (invalid for a row off the page).
    QModelIndex ToCells(const QModelIndex& index) const;
    QModelIndex ToPage(const QModelIndex& cellIndex) const;
    // The page from the cells' row `first`, held so that the page is full.
    // Announced as a change of layout: the views' persistent indexes follow
    // their cells, and those off the new page become invalid.
    void MoveTo(int first);
    // The first row of the page that holds `cellRow` in its middle, held so
    // that the page is full.
    int FirstRowCentring(int cellRow) const;

private:
    void Connect();
    int ClampedFirst(int first) const;
    // First and last page rows of cells' rows first ... last; false when
    // none is on the page.
    bool PageRowsOf(int first, int last, int* pageFirst, int* pageLast) const;
    void BeginRowChange(bool whole, int first, int last, bool inserting);
    void EndRowChange();

    CellTableModel* cells_;
    int first_ = 0;
    // How the row change under way reaches the page: as the same change
    // (a page of all the rows) or as a reset.
    enum class RowChange { None, Inserting, Removing, Resetting } rowChange_ = RowChange::None;
};
