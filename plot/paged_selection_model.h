#pragma once

// The selection of a table that shows its cells a page at a time
// (table_page_model.h). The selection and the current cell are kept in the
// cells' own rows by a selection model of the cells (Cells()), so that a
// whole column, a block of rows reaching past the page or the current cell
// off the page stay as they are while the page moves. What the view asks of
// this model, in page rows, is done to the cells' selection; this model
// shows the part of it that lies on the page, for the view to paint.

#include <QItemSelectionModel>

class TablePageModel;

class PagedSelectionModel : public QItemSelectionModel {
    Q_OBJECT

public:
    PagedSelectionModel(TablePageModel* page, QObject* parent);

    QItemSelectionModel* Cells() const { return cells_; }
    TablePageModel* Page() const { return page_; }

    // In page rows, done to the cells' selection.
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
    void clear() override;
    void clearCurrentIndex() override;

    // The page from the cells' row `first`; the part of the cells' selection
    // on it is shown again.
    void MovePage(int first);

private:
    // Shows the cells' selection and current cell as far as they lie on the
    // page.
    void ShowCellsSelection();
    void ShowCellsCurrent();
    QItemSelection ToCells(const QItemSelection& selection) const;
    QItemSelection ToPage(const QItemSelection& selection) const;

    TablePageModel* page_;
    QItemSelectionModel* cells_;
};
