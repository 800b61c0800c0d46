// The table's headers paint the selection's highlight from its ranges: as
// Qt's own headers paint it, and without looking at the cells of a whole
// column of a million rows one by one.

#include "plot/big_data_table.h"
#include "plot/selection_header.h"
#include "plot/sparse_table_model.h"
#include "tests/plot/plot_test_support.h"

#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

// Compares the range-based answers to two questions, whether a header section is wholly selected
// and whether it is touched at all, with those of Qt's selection model. One table of selections
// feeds two parameterized tests: the first compares the answers section by section, the second the
// header images of a plain table and of one with the range-based header installed. A separate test
// bounds the cost of a repaint over a million rows with a store that counts flag queries.
constexpr int kRows = 6;
constexpr int kColumns = 4;

// Corners are zero-based and inclusive, so {2, 1, 2, 1} is a single cell.
struct Rect {
    int top;
    int left;
    int bottom;
    int right;
};

struct SelectionCase {
    const char* name;
    std::vector<Rect> ranges;
};

// Adding up range lengths would not do for these: the overlapping case has 3 and 5 cells in a
// column of 6, while the one with a gap has 2 and 3 and misses row 2.
const SelectionCase kSelections[] = {
    {"nothing", {}},
    {"one cell", {{2, 1, 2, 1}}},
    {"whole column", {{0, 1, kRows - 1, 1}}},
    {"two whole columns", {{0, 1, kRows - 1, 2}}},
    {"column in two adjoining ranges", {{0, 2, 2, 2}, {3, 2, kRows - 1, 2}}},
    {"column in two overlapping ranges", {{3, 0, kRows - 1, 0}, {0, 0, 4, 0}}},
    {"column with a gap", {{0, 3, 1, 3}, {3, 3, kRows - 1, 3}}},
    {"column short of its last row", {{0, 0, kRows - 2, 0}}},
    {"whole row", {{4, 0, 4, kColumns - 1}}},
    {"row in two ranges and a block", {{1, 0, 1, 1}, {1, 2, 1, kColumns - 1}, {3, 1, 5, 2}}},
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
// bytes.
void PrintTo(const SelectionCase& selection, std::ostream* out)
{
    *out << selection.name;
}

QItemSelection Selection(const QAbstractItemModel& model, const std::vector<Rect>& ranges)
{
    QItemSelection selection;
    for (const Rect& rect : ranges) {
        selection.select(model.index(rect.top, rect.left), model.index(rect.bottom, rect.right));
    }
    return selection;
}

class SelectionHeaderTest : public ::testing::TestWithParam<SelectionCase> {
protected:
    void SetUp() override
    {
        PlotTestApplication();
        cells.Reset(kRows, kColumns);
    }

    // As a fixture member it outlives the views and selection models that a test body builds on
    // it.
    SparseTableModel cells{nullptr};
};

// Qt's selection model, asking cell by cell, is the reference.
TEST_P(SelectionHeaderTest, SectionsCoveredAsTheSelectionModelSays)
{
    QItemSelectionModel reference(&cells);
    reference.select(Selection(cells, GetParam().ranges), QItemSelectionModel::ClearAndSelect);
    const QItemSelection selection = reference.selection();
    for (int column = 0; column < kColumns; ++column) {
        // The last argument is the number of cells along the section: kRows for a column, kColumns
        // for a row. With rows 0 to 4 of 6 selected, a column is touched but not wholly selected.
        EXPECT_EQ(IsSectionWhollySelected(selection, Qt::Horizontal, column, kRows),
                  reference.isColumnSelected(column, QModelIndex()))
            << "column " << column;
        EXPECT_EQ(SectionIntersectsSelection(selection, Qt::Horizontal, column),
                  reference.columnIntersectsSelection(column, QModelIndex()))
            << "column " << column;
    }
    for (int row = 0; row < kRows; ++row) {
        EXPECT_EQ(IsSectionWhollySelected(selection, Qt::Vertical, row, kColumns),
                  reference.isRowSelected(row, QModelIndex()))
            << "row " << row;
        EXPECT_EQ(SectionIntersectsSelection(selection, Qt::Vertical, row),
                  reference.rowIntersectsSelection(row, QModelIndex()))
            << "row " << row;
    }
}

// The headers look as Qt's own headers look over the same selection.
TEST_P(SelectionHeaderTest, HeadersPaintedAsQtPaintsThem)
{
    // Both views share the model, but setModel gives each its own selection model, so the
    // selection has to be made in each.
    QTableView plain;
    plain.setModel(&cells);
    QTableView ranged;
    ranged.setModel(&cells);
    SelectionRangeHeader::Install(&ranged);
    for (QTableView* table : {&plain, &ranged}) {
        // The sizes must match, since images of different sizes never compare equal.
        table->resize(420, 260);
        table->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
        table->selectionModel()->select(Selection(cells, GetParam().ranges), QItemSelectionModel::ClearAndSelect);
    }
    EXPECT_EQ(ranged.horizontalHeader()->grab().toImage(), plain.horizontalHeader()->grab().toImage());
    EXPECT_EQ(ranged.verticalHeader()->grab().toImage(), plain.verticalHeader()->grab().toImage());
}

INSTANTIATE_TEST_SUITE_P(Selections, SelectionHeaderTest, ::testing::ValuesIn(kSelections),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) {
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "one cell" becomes one_cell. Only blanks are replaced.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = (c == ' ') ? '_' : c;
                             }
                             return name;
                         });

// A store of cells that counts the questions asked of its cells' flags.
class FlagCountingCells : public SparseTableModel {
public:
    using SparseTableModel::SparseTableModel;

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        ++asked;
        return SparseTableModel::flags(index);
    }

    mutable long asked = 0;
};

TEST(SelectionHeaderBudget, RepaintWithAWholeColumnOfAMillionRowsSelectedAsksOnlyOfShownCells)
{
    PlotTestApplication();
    constexpr int kManyRows = 1'000'000;
    auto* cells = new FlagCountingCells(nullptr);
    BigDataTable table(false, nullptr, "table", cells);
    cells->Reset(kManyRows, 2);
    table.resize(400, 300);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    table.SelectBlock({0, kManyRows, 1, 1});
    table.SetCurrentCell(0, 1);
    EXPECT_TRUE(table.sortColData->isEnabled());
    // Zeroed after the selection is made, so that only the repaints below count. Unlike update(),
    // repaint() paints at once, so the total is complete when it is compared.
    cells->asked = 0;
    table.horizontalHeader()->viewport()->repaint();
    table.verticalHeader()->viewport()->repaint();
    table.viewport()->repaint();
    // A few per cell in sight (some tens), never one per row.
    EXPECT_LT(cells->asked, 1000);
}

}  // namespace
}  // namespace didevod::test
