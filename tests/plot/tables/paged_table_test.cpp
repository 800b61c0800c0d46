// A table of more rows than a page shows one page of them at a time, with a
// scroll bar of its own over all the rows; what the user does through the
// view (a cell typed, cells, rows and columns selected by mouse, keyboard
// and headers, copy, cut, paste, insert, delete, Set data, Sort) acts on
// the data's own rows, wherever the page stands. The view and its row
// header hold no more places than a page, however many rows there are.

#include "plot/big_data_table.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"
#include "plot/selection_header.h"
#include "plot/set_data_dialog.h"
#include "plot/table_copy_buffer.h"
#include "plot/table_page_model.h"
#include "tests/plot/plot_test_support.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace didevod::test {
namespace {

constexpr int kPageRows = TablePageModel::kRows;
// Two and a half pages.
constexpr int kTableRows = 250'000;

// X a mix of the rows (7919 shares no factor with kTableRows), A = 10 row,
// B = -row: a value tells its row.
double MixedX(int row)
{
    return double((std::int64_t(row) * 7919) % kTableRows);
}

class PagedDataTable : public ::testing::Test {
public:
    void SetUp() override
    {
        PlotTestApplication();
        graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "A", "Z", 1, "graph");
        set = new DataSet(graph.get(), QString(), QString());
        set->SetName(QStringLiteral("rows"), true);
        DoubleArray x(kTableRows);
        DoubleArray a(kTableRows);
        DoubleArray b(kTableRows);
        for (int row = 0; row < kTableRows; ++row) {
            x[row] = MixedX(row);
            a[row] = 10.0 * row;
            b[row] = -row;
        }
        PlantValues(x, a, b);
        AddColumn(x, "X", 0);
        AddColumn(a, "A", 1);
        AddColumn(b, "B", 1);
        setId = set->GetId();
        window = new DlgViewTable(set, graph.get(), "DlgViewTable");
        table = window->GetTable();
        window->resize(600, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void TearDown() override
    {
        delete window.data();
        graph.reset();
        DeleteDataSetById(setId, true);
    }

    // Values of a case put into the columns before the window opens.
    virtual void PlantValues(DoubleArray& /*x*/, DoubleArray& /*a*/, DoubleArray& /*b*/) {}

    void AddColumn(const DoubleArray& values, const char* name, int role)
    {
        auto* column = new DataColumn(values, QString::fromLatin1(name));
        column->SetRole(role);
        set->AddColumn(column);
    }

    // The value of the data set's column at the row.
    double Value(int column, int row) const { return set->GetColumns()[column]->Values()[row]; }

    // The rows from `row` on shown, as a drag of the table's scroll bar
    // leaves them.
    void ScrollTo(int row)
    {
        table->GetRowScrollBar()->setValue(row);
        QCoreApplication::processEvents();
    }

    int FirstShownRow() const { return table->GetPage()->FirstRow() + table->rowAt(0); }

    // The view's index of a shown data row.
    QModelIndex Shown(int row, int column) const
    {
        return table->model()->index(row - table->GetPage()->FirstRow(), column);
    }

    void ClickCell(int row, int column, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers,
                          table->visualRect(Shown(row, column)).center());
    }

    void ClickRowHeader(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QHeaderView* header = table->verticalHeader();
        const int section = row - table->GetPage()->FirstRow();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                          QPoint(3, header->sectionViewportPosition(section) + header->sectionSize(section) / 2));
    }

    void ClickColumnHeader(int column)
    {
        QHeaderView* header = table->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 3));
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(table, key, modifiers);
        }
    }

    void SelectRows(int first, int count)
    {
        table->SelectBlock({first, count, 0, table->GetColumnCount()});
        table->SetCurrentCell(first, 0);
    }

    std::unique_ptr<VGLGraphWidget> graph;
    DataSet* set = nullptr;
    int setId = -1;
    QPointer<DlgViewTable> window;
    VGraphDataTable* table = nullptr;
};

void ExpectBlock(const BigDataTable::Block& block, const BigDataTable::Block& expected)
{
    EXPECT_EQ(block.firstRow, expected.firstRow);
    EXPECT_EQ(block.rows, expected.rows);
    EXPECT_EQ(block.firstColumn, expected.firstColumn);
    EXPECT_EQ(block.columns, expected.columns);
}

// An action of the user through the view, and what it leaves in the data.
struct TableAction {
    const char* name;
    std::function<void(PagedDataTable&)> act;
    std::function<void(PagedDataTable&)> expect;
};

class PagedTableActions : public PagedDataTable, public ::testing::WithParamInterface<TableAction> {};

TEST_P(PagedTableActions, ActOnTheDataRowsWhereverThePageStands)
{
    ASSERT_TRUE(table->GetPage()->IsPaged());
    ASSERT_EQ(table->model()->rowCount(), kPageRows);
    GetParam().act(*this);
    GetParam().expect(*this);
}

const TableAction kActions[] = {
    {"ACellTypedAfterAScroll",
     [](PagedDataTable& t) {
         t.ScrollTo(180'000);
         const QModelIndex cell = t.Shown(180'000, 1);
         t.table->setCurrentIndex(cell);
         t.table->edit(cell);
         auto* editor = t.table->findChild<QLineEdit*>();
         ASSERT_NE(editor, nullptr);
         editor->setText(QStringLiteral("1e9"));
         QTest::keyClick(editor, Qt::Key_Return);
         // The editor hands its text over from the event loop.
         QCoreApplication::processEvents();
     },
     [](PagedDataTable& t) {
         EXPECT_EQ(t.FirstShownRow(), 180'000);
         EXPECT_EQ(t.Value(1, 180'000), 1e9);
         EXPECT_EQ(t.Value(1, 180'000 - t.table->GetPage()->FirstRow()), 10.0 * (180'000 - t.table->GetPage()->FirstRow()));
         EXPECT_EQ(t.table->GetCurrentRow(), 180'000);
     }},
    {"CellsSelectedWithShiftDownPastThePageEdge",
     [](PagedDataTable& t) {
         t.table->ShowCell(kPageRows - 2, 1);
         t.ClickCell(kPageRows - 2, 1);
         t.Key(Qt::Key_Down, Qt::ShiftModifier, 4);
     },
     [](PagedDataTable& t) {
         ExpectBlock(t.table->GetSelectionBlock(), {kPageRows - 2, 5, 1, 1});
         EXPECT_EQ(t.table->GetCurrentRow(), kPageRows + 2);
         EXPECT_TRUE(t.table->GetPage()->HoldsRow(kPageRows + 2));
         // The view paints the five cells where the page holds them.
         EXPECT_EQ(t.table->selectionModel()->selectedIndexes().size(), 5);
     }},
    {"CellsSelectedWithAShiftClickPagesAway",
     [](PagedDataTable& t) {
         t.ClickCell(10, 1);
         t.ScrollTo(200'000);
         t.ClickCell(200'005, 2, Qt::ShiftModifier);
     },
     [](PagedDataTable& t) {
         ExpectBlock(t.table->GetSelectionBlock(), {10, 199'996, 1, 2});
         EXPECT_EQ(t.table->GetCurrentRow(), 200'005);
         EXPECT_EQ(t.table->GetCurrentColumn(), 2);
     }},
    {"RowsSelectedFromTheRowHeaderAcrossPagesAreCopied",
     [](PagedDataTable& t) {
         t.ScrollTo(60'000);
         t.ClickRowHeader(60'000);
         t.ScrollTo(160'000);
         t.ClickRowHeader(160'000, Qt::ShiftModifier);
         t.table->copy->trigger();
     },
     [](PagedDataTable& t) {
         const VTableCopyBuffer::CopiedBlock& copied = t.table->GetCopyBuffer()->GetCopiedBlock();
         ASSERT_EQ(copied.rows, 100'001);
         ASSERT_EQ(copied.columns.size(), 3U);
         EXPECT_EQ(copied.columns[1].values.front(), 10.0 * 60'000);
         EXPECT_EQ(copied.columns[1].values.back(), 10.0 * 160'000);
         EXPECT_EQ(copied.columns[2].values[50'000], -110'000.0);
     }},
    {"RowsCutAcrossThePageEdgeArePastedElsewhere",
     [](PagedDataTable& t) {
         t.SelectRows(kPageRows - 10, 20);
         t.table->cut->trigger();
         t.SelectRows(200'000, 20);
         t.table->paste->trigger();
     },
     [](PagedDataTable& t) {
         EXPECT_TRUE(IsMissingValue(t.Value(1, kPageRows - 10)));
         EXPECT_TRUE(IsMissingValue(t.Value(1, kPageRows + 9)));
         EXPECT_EQ(t.Value(1, kPageRows - 11), 10.0 * (kPageRows - 11));
         EXPECT_EQ(t.Value(1, kPageRows + 10), 10.0 * (kPageRows + 10));
         EXPECT_EQ(t.Value(1, 200'000), 10.0 * (kPageRows - 10));
         EXPECT_EQ(t.Value(2, 200'019), -(kPageRows + 9.0));
         EXPECT_EQ(t.Value(1, 200'020), 10.0 * 200'020);
     }},
    {"RowsInsertedAtThePageEdge",
     [](PagedDataTable& t) {
         t.SelectRows(kPageRows - 1, 2);
         t.table->insertRows->trigger();
     },
     [](PagedDataTable& t) {
         EXPECT_EQ(t.table->GetRowCount(), kTableRows + 2);
         EXPECT_TRUE(IsMissingValue(t.Value(1, kPageRows)));
         EXPECT_EQ(t.Value(1, kPageRows + 1), 10.0 * (kPageRows - 1));
         EXPECT_EQ(t.table->model()->rowCount(), kPageRows);
     }},
    {"RowsDeletedAtThePageEdgeAfterAScroll",
     [](PagedDataTable& t) {
         t.ScrollTo(kPageRows - 20);
         t.ClickRowHeader(kPageRows - 1);
         t.ClickRowHeader(kPageRows + 1, Qt::ShiftModifier);
         t.table->deleteRows->trigger();
     },
     [](PagedDataTable& t) {
         EXPECT_EQ(t.table->GetRowCount(), kTableRows - 3);
         EXPECT_EQ(t.Value(1, kPageRows - 2), 10.0 * (kPageRows - 2));
         EXPECT_EQ(t.Value(1, kPageRows - 1), 10.0 * (kPageRows + 2));
     }},
    {"AColumnHeaderSelectsTheWholeColumnForInsert",
     [](PagedDataTable& t) {
         t.ScrollTo(200'000);
         t.ClickColumnHeader(2);
         ExpectBlock(t.table->GetSelectionBlock(), {0, kTableRows, 2, 1});
         t.table->insertCols->trigger();
     },
     [](PagedDataTable& t) {
         ASSERT_EQ(t.table->GetColumnCount(), 4);
         EXPECT_EQ(t.table->GetCellValue(200'000, 3), -200'000.0);
         EXPECT_EQ(t.table->GetCellText(200'000, 2), QString());
     }},
    {"SetDataOnAColumnChosenAfterAScroll",
     [](PagedDataTable& t) {
         t.ScrollTo(200'000);
         t.ClickColumnHeader(2);
         t.table->setColData->trigger();
         DlgSetData* dialog = t.table->GetSetDataDialog();
         ASSERT_NE(dialog, nullptr);
         dialog->lnEditFunction->setText(QStringLiteral("2*col(2)"));
         dialog->buttonApply->click();
         dialog->hide();
     },
     [](PagedDataTable& t) {
         EXPECT_EQ(t.Value(2, 0), 0.0);
         EXPECT_EQ(t.Value(2, 200'000), 4e6);
         EXPECT_EQ(t.Value(2, kTableRows - 1), 20.0 * (kTableRows - 1));
         EXPECT_EQ(t.table->model()->data(t.Shown(200'000, 2), Qt::EditRole).toString().toDouble(), 4e6);
     }},
    {"SortShownAfterAScroll",
     [](PagedDataTable& t) {
         t.ScrollTo(200'000);
         t.ClickColumnHeader(0);
         t.table->sortColData->trigger();
     },
     [](PagedDataTable& t) {
         for (const int row : {0, 123'456, 200'000, kTableRows - 1}) {
             EXPECT_EQ(t.Value(0, row), row);
             EXPECT_EQ(MixedX(int(t.Value(1, row) / 10)), row);
         }
         const int shown = t.FirstShownRow();
         EXPECT_EQ(t.table->model()->data(t.Shown(shown, 0), Qt::EditRole).toString().toDouble(), shown);
     }},
    {"TheCurrentCellStaysThroughAScrollAndMovesOnFromThere",
     [](PagedDataTable& t) {
         t.ClickCell(10, 1);
         t.ScrollTo(200'000);
         EXPECT_EQ(t.table->GetCurrentRow(), 10);
         EXPECT_FALSE(t.table->currentIndex().isValid());
         t.Key(Qt::Key_Down);
     },
     [](PagedDataTable& t) {
         EXPECT_EQ(t.table->GetCurrentRow(), 11);
         EXPECT_EQ(t.table->GetCurrentColumn(), 1);
         EXPECT_LE(t.FirstShownRow(), 11);
         EXPECT_EQ(t.table->currentIndex(), t.Shown(11, 1));
         ExpectBlock(t.table->GetSelectionBlock(), {11, 1, 1, 1});
     }},
    {"ControlEndAndPageUpReachTheLastRows",
     [](PagedDataTable& t) {
         t.ClickCell(0, 0);
         t.Key(Qt::Key_End, Qt::ControlModifier);
         EXPECT_EQ(t.table->GetCurrentRow(), kTableRows - 1);
         EXPECT_EQ(t.table->GetCurrentColumn(), 2);
         const QHeaderView* rows = t.table->verticalHeader();
         EXPECT_EQ(t.table->model()->headerData(rows->count() - 1, Qt::Vertical, Qt::DisplayRole).toInt(), kTableRows);
         const QScrollBar* bar = t.table->GetRowScrollBar();
         EXPECT_GE(bar->value() + bar->pageStep(), kTableRows);
         const int screen = bar->pageStep();
         t.Key(Qt::Key_PageUp, Qt::ShiftModifier);
         ExpectBlock(t.table->GetSelectionBlock(), {kTableRows - 1 - screen, screen + 1, 2, 1});
     },
     [](PagedDataTable& t) {
         EXPECT_EQ(t.table->GetCurrentRow(), t.table->GetRowScrollBar()->value());
         t.Key(Qt::Key_Home, Qt::ControlModifier);
         EXPECT_EQ(t.table->GetCurrentRow(), 0);
         EXPECT_EQ(t.table->GetRowScrollBar()->value(), 0);
     }},
    {"SelectAllIsEveryRow",
     [](PagedDataTable& t) {
         t.ScrollTo(200'000);
         t.Key(Qt::Key_A, Qt::ControlModifier);
     },
     [](PagedDataTable& t) {
         ExpectBlock(t.table->GetSelectionBlock(), {0, kTableRows, 0, 3});
         EXPECT_TRUE(t.table->deleteRows->isEnabled());
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, PagedTableActions, ::testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.name); });

// A selection made through the table, and the columns whose header
// section then looks wholly selected.
struct HeaderLookCase {
    const char* name;
    std::function<void(PagedDataTable&)> select;
    std::vector<int> wholeColumns;
};

class PagedColumnHeaderLook : public PagedDataTable, public ::testing::WithParamInterface<HeaderLookCase> {};

TEST_P(PagedColumnHeaderLook, ShowsAWholeColumnOnlyWhenEveryDataRowIsSelected)
{
    GetParam().select(*this);
    QCoreApplication::processEvents();
    const auto* header = qobject_cast<const SelectionRangeHeader*>(table->horizontalHeader());
    ASSERT_NE(header, nullptr);
    for (int column = 0; column < table->GetColumnCount(); ++column) {
        const std::vector<int>& whole = GetParam().wholeColumns;
        const bool expected = std::find(whole.begin(), whole.end(), column) != whole.end();
        const QStyleOptionHeader look = header->SectionLook(column);
        EXPECT_EQ(look.state.testFlag(QStyle::State_Sunken), expected) << "column " << column;
        EXPECT_TRUE(!expected || look.state.testFlag(QStyle::State_On)) << "column " << column;
    }
    // The commands judge from the same selection.
    EXPECT_EQ(table->IsWholeColumnBlock(table->GetSelectionBlock()), !GetParam().wholeColumns.empty());
    EXPECT_EQ(table->sortColData->isEnabled(), !GetParam().wholeColumns.empty());
}

const HeaderLookCase kHeaderLooks[] = {
    {"AWholeColumnSelectedInDataRows",
     [](PagedDataTable& t) { t.table->SelectBlock({0, kTableRows, 0, 3}); },
     {0, 1, 2}},
    {"ExactlyThePagesRows",
     [](PagedDataTable& t) { t.table->SelectBlock({0, kPageRows, 0, 3}); },
     {}},
    {"ThePagesRowsAfterAPageMove",
     [](PagedDataTable& t) {
         t.ScrollTo(200'000);
         t.table->SelectBlock({t.table->GetPage()->FirstRow(), kPageRows, 0, 3});
     },
     {}},
    {"SelectAllAfterAPageMove",
     [](PagedDataTable& t) {
         t.ScrollTo(200'000);
         t.Key(Qt::Key_A, Qt::ControlModifier);
     },
     {0, 1, 2}},
    {"AColumnFromItsHeaderThenAPageMove",
     [](PagedDataTable& t) {
         t.ClickColumnHeader(1);
         t.ScrollTo(200'000);
     },
     {1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PagedColumnHeaderLook, ::testing::ValuesIn(kHeaderLooks),
                         [](const auto& info) { return std::string(info.param.name); });

// A value far down a column, wider than the column's other values.
struct WideValueCase {
    const char* name;
    int column;
    int row;
    double value;
};

class PagedColumnWidth : public PagedDataTable, public ::testing::WithParamInterface<WideValueCase> {
public:
    void PlantValues(DoubleArray& x, DoubleArray& a, DoubleArray& b) override
    {
        DoubleArray* columns[] = {&x, &a, &b};
        (*columns[GetParam().column])[GetParam().row] = GetParam().value;
    }
};

// The window opens with the column as wide as the same value needs in the
// first row, where the view sees it.
TEST_P(PagedColumnWidth, FitsTheWidestValueWhereverItsRowIs)
{
    const WideValueCase& wide = GetParam();
    const int opened = table->columnWidth(wide.column);
    const double first = Value(wide.column, 0);
    table->SetCellValue(0, wide.column, wide.value);
    table->resizeColumnToContents(wide.column);
    const int fitted = table->columnWidth(wide.column);
    EXPECT_EQ(opened, fitted) << table->GetCellText(wide.row, wide.column).toStdString();
    // Fitted again with the first row as it was, the value far down still
    // sets the width.
    table->SetCellValue(0, wide.column, first);
    table->resizeColumnToContents(wide.column);
    EXPECT_EQ(table->columnWidth(wide.column), fitted);
}

const WideValueCase kWideValues[] = {
    {"TheLargestNearTheEnd", 1, kTableRows - 2, 1.23456789e300},
    {"TheSmallestOnTheNextPage", 0, kPageRows + 7, -1.5e-7},
    {"TheSmallestPastTheMiddle", 2, 170'001, -9.87654321e300},
    // Row 200,000 is among the rows sampled evenly over the 250,000.
    {"NeitherSmallestNorLargestOnASampledRow", 2, 200'000, -1.23456e-5},
};

INSTANTIATE_TEST_SUITE_P(Cases, PagedColumnWidth, ::testing::ValuesIn(kWideValues),
                         [](const auto& info) { return std::string(info.param.name); });

// A value wider than the X column's others (whole numbers 0 ... 249,999)
// in none of the rows the opening fit measures: neither the smallest nor
// the largest, on no row of the even sample, far below the first rows.
constexpr double kWideX = 1.23456789e-5;
constexpr int kWideXRow = 180'001;
constexpr int kWideXRowOnTheFirstPage = 50'001;

class ShownColumnWidth;

// What happened first to the X column's width: the table widened it to
// the wide value shown once (the value's row planted), the user dragged
// its edge by some pixels (0 for no drag), then perhaps double-clicked it.
struct EdgeActions {
    bool widenedToTheValueFirst = false;
    int draggedBy = 0;
    bool thenDoubleClicked = false;

    // A drag sets the user's own width; a double click fits the column to
    // its texts, as a column nobody touched is.
    bool KeepTheUsersWidth() const { return draggedBy != 0 && !thenDoubleClicked; }
};

// How a wide value comes into sight: from where it was put before the
// window opened (or nowhere), by what the user does, with the row it is
// shown on; and what the user first did to the X column's edge.
struct ShownWidthCase {
    const char* name;
    int plantedRow;
    std::function<int(ShownColumnWidth&)> show;
    EdgeActions edge;
};

// Looks at each paint of a table's cells, as it begins: how many painted a
// cell of the column showing the text, the narrowest the column was at
// those paints, and whether the first of them repainted all the cells from
// the column's left edge on (a column widened moves them all).
class PaintsShowingText : public QObject {
public:
    PaintsShowingText(BigDataTable* table, int column, QString text)
        : table_(table), column_(column), text_(std::move(text))
    {
        table_->viewport()->installEventFilter(this);
    }

    int paints = 0;
    int narrowest = std::numeric_limits<int>::max();
    bool firstPaintedAllFromTheColumnOn = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != table_->viewport() || event->type() != QEvent::Paint) {
            return false;
        }
        const QRegion& painted = static_cast<const QPaintEvent*>(event)->region();
        if (PaintsTheText(painted)) {
            if (paints++ == 0) {
                QRect fromTheColumnOn = table_->viewport()->rect();
                fromTheColumnOn.setLeft(table_->columnViewportPosition(column_));
                firstPaintedAllFromTheColumnOn = QRegion(fromTheColumnOn).subtracted(painted).isEmpty();
            }
            narrowest = std::min(narrowest, table_->columnWidth(column_));
        }
        return false;
    }

private:
    bool PaintsTheText(const QRegion& painted) const
    {
        const QRect box = painted.boundingRect();
        const int first = std::max(0, table_->rowAt(box.top()));
        int last = table_->rowAt(box.bottom());
        if (last < 0) {
            last = table_->model()->rowCount() - 1;
        }
        for (int row = first; row <= last; ++row) {
            const QModelIndex cell = table_->model()->index(row, column_);
            if (cell.data(Qt::DisplayRole).toString() == text_ && painted.intersects(table_->visualRect(cell))) {
                return true;
            }
        }
        return false;
    }

    BigDataTable* table_;
    int column_;
    QString text_;
};

class ShownColumnWidth : public PagedDataTable, public ::testing::WithParamInterface<ShownWidthCase> {
public:
    void PlantValues(DoubleArray& x, DoubleArray& /*a*/, DoubleArray& /*b*/) override
    {
        if (GetParam().plantedRow >= 0) {
            x[GetParam().plantedRow] = kWideX;
        }
    }

    // The edge of a column's header dragged by the mouse, as a user sets
    // a width.
    void DragColumnEdge(int column, int by)
    {
        QHeaderView* header = table->horizontalHeader();
        const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
        const int middle = header->height() / 2;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, middle));
        QTest::mouseMove(header->viewport(), QPoint(edge + by, middle));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + by, middle));
    }

    // The edge of a column's header double-clicked, through the window as
    // the window system hands it over: press, release, press (taken for
    // a double click), release.
    void DoubleClickColumnEdge(int column)
    {
        QHeaderView* header = table->horizontalHeader();
        const QPoint edge(header->sectionViewportPosition(column) + header->sectionSize(column) - 1,
                          header->height() / 2);
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, header->viewport()->mapTo(window, edge));
        QCoreApplication::processEvents();
    }

    void ActOnTheEdge(const EdgeActions& edge, const QString& wide)
    {
        const int opened = table->columnWidth(0);
        if (edge.widenedToTheValueFirst) {
            ScrollTo(GetParam().plantedRow);
            ASSERT_GE(table->columnWidth(0), WidthShowingWhole(wide));
            ScrollTo(0);
        }
        if (edge.draggedBy != 0) {
            const int before = table->columnWidth(0);
            DragColumnEdge(0, edge.draggedBy);
            ASSERT_EQ(table->columnWidth(0), before + edge.draggedBy);
        }
        if (edge.thenDoubleClicked) {
            const QSignalSpy doubleClicks(table->horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked);
            DoubleClickColumnEdge(0);
            ASSERT_EQ(doubleClicks.count(), 1);
            ASSERT_EQ(table->columnWidth(0), opened) << "fitted as the window opened";
        }
    }

    // The width a cell needs to show the text whole: the text's own, the
    // margins the style leaves on either side of a cell's text, and the grid.
    int WidthShowingWhole(const QString& text) const
    {
        const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
        const int grid = table->showGrid() ? 1 : 0;
        return QFontMetrics(table->font()).horizontalAdvance(text) + 2 * margin + grid;
    }

    void Type(int row, int column, const QString& text)
    {
        const QModelIndex cell = Shown(row, column);
        table->setCurrentIndex(cell);
        table->edit(cell);
        auto* editor = table->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text over from the event loop.
        QCoreApplication::processEvents();
    }
};

TEST_P(ShownColumnWidth, WidensToTheWidestTextShownUnlessTheUserSetTheWidth)
{
    const ShownWidthCase& c = GetParam();
    const QString wide = QStringLiteral("1.23457e-05");
    ASSERT_GT(WidthShowingWhole(wide), table->columnWidth(0)) << "the value would be cut short at the opening width";
    ActOnTheEdge(c.edge, wide);
    ASSERT_LT(table->columnWidth(0), WidthShowingWhole(wide));
    const int set = table->columnWidth(0);
    const PaintsShowingText paints(table, 0, wide);
    const int row = c.show(*this);
    QCoreApplication::processEvents();
    ASSERT_TRUE(table->viewport()->rect().contains(table->visualRect(Shown(row, 0)))) << row;
    ASSERT_EQ(table->GetCellText(row, 0), wide);
    ASSERT_GT(paints.paints, 0) << "the text painted";
    if (c.edge.KeepTheUsersWidth()) {
        EXPECT_EQ(table->columnWidth(0), set) << "the user's width";
    } else {
        EXPECT_GE(table->columnWidth(0), WidthShowingWhole(wide));
        EXPECT_GE(paints.narrowest, WidthShowingWhole(wide)) << "wide enough from the first paint that shows it";
        EXPECT_TRUE(paints.firstPaintedAllFromTheColumnOn) << "no cell left where the narrower column put it";
    }
    // Back where only whole numbers show, the column keeps its width.
    const int shownWide = table->columnWidth(0);
    ScrollTo(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(table->columnWidth(0), shownWide);
}

const ShownWidthCase kShownWidths[] = {
    {"OnAPageReachedByItsScrollBar", kWideXRow,
     [](ShownColumnWidth& t) {
         t.ScrollTo(kWideXRow);
         EXPECT_GT(t.table->GetPage()->FirstRow(), 0);
         return kWideXRow;
     },
     {}},
    {"ByAScrollWithinTheFirstPage", kWideXRowOnTheFirstPage,
     [](ShownColumnWidth& t) {
         // As the mouse wheel scrolls the view.
         t.table->verticalScrollBar()->setValue(kWideXRowOnTheFirstPage);
         EXPECT_EQ(t.table->GetPage()->FirstRow(), 0);
         return kWideXRowOnTheFirstPage;
     },
     {}},
    {"ByAScrollOfThreeRows", kWideXRowOnTheFirstPage,
     [](ShownColumnWidth& t) {
         // As a wheel's turn brings the row in from below the view.
         QScrollBar* bar = t.table->verticalScrollBar();
         bar->setValue(kWideXRowOnTheFirstPage - bar->pageStep() - 2);
         QCoreApplication::processEvents();
         EXPECT_LT(t.table->rowAt(t.table->viewport()->height() - 1), kWideXRowOnTheFirstPage) << "not yet in view";
         bar->setValue(bar->value() + 3);
         return kWideXRowOnTheFirstPage;
     },
     {}},
    {"Typed", -1,
     [](ShownColumnWidth& t) {
         t.Type(5, 0, QStringLiteral("1.23456789e-5"));
         return 5;
     },
     {}},
    {"PastedFromARowFarDown", kWideXRow,
     [](ShownColumnWidth& t) {
         t.SelectRows(kWideXRow, 1);
         t.table->copy->trigger();
         t.SelectRows(5, 1);
         t.table->paste->trigger();
         return 5;
     },
     {}},
    {"WhereTheUserNarrowedTheColumn", kWideXRow,
     [](ShownColumnWidth& t) {
         t.ScrollTo(kWideXRow);
         return kWideXRow;
     },
     {false, -10}},
    {"WhereTheUserWidenedTheColumnAndTypedAfter", -1,
     [](ShownColumnWidth& t) {
         t.Type(5, 0, QStringLiteral("1.23456789e-5"));
         return 5;
     },
     {false, 4}},
    {"WhereTheUserFittedTheColumnByDoubleClick", kWideXRow,
     [](ShownColumnWidth& t) {
         t.ScrollTo(kWideXRow);
         return kWideXRow;
     },
     {true, 0, true}},
    {"WhereTheUserNarrowedTheColumnThenFittedItAndTypedAfter", -1,
     [](ShownColumnWidth& t) {
         t.Type(5, 0, QStringLiteral("1.23456789e-5"));
         return 5;
     },
     {false, -10, true}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShownColumnWidth, ::testing::ValuesIn(kShownWidths),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows a column's width is fitted to: its smallest and largest number,
// never the missing value or not-a-number.
TEST(ColumnExtremes, AreTheFirstSmallestAndLargestNumbers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::vector<double> values;
        std::vector<int> positions;
    } cases[] = {
        {"plain", {3, -7, 12, 0}, {1, 2}},
        {"not-a-number first", {nan, 5, -5}, {2, 1}},
        {"the missing value is no largest", {1, kMissingValue, 2, inf}, {0, 2}},
        {"minus infinity is a number", {1, -inf, 2}, {1, 2}},
        {"equal values: the first", {4, 4, -1, -1}, {2, 0}},
        {"one number", {kMissingValue, 6, nan}, {1, 1}},
        {"no number", {kMissingValue, nan}, {}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PositionsOfExtremes(c.values), c.positions) << c.name;
    }
}

// A drag held below the view scrolls it on past the page's last row: the
// selection keeps reaching from the pressed cell to the cell under the
// mouse, in data rows, as the page moves under it.
TEST_F(PagedDataTable, AMouseDragScrolledPastThePageEdgeSelectsFromThePressedCellInDataRows)
{
    const int screen = table->verticalScrollBar()->pageStep();
    ScrollTo(kPageRows - 3 * screen);
    ASSERT_EQ(table->GetPage()->FirstRow(), 0);
    const int pressed = FirstShownRow() + 1;
    QWidget* viewport = table->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, table->visualRect(Shown(pressed, 1)).center());
    const QPoint below(table->visualRect(Shown(pressed, 1)).center().x(), viewport->height() + 5);
    // Each move held below the view makes the row under the mouse current,
    // which the view scrolls into sight.
    for (int move = 0; move < 200 && table->GetCurrentRow() < kPageRows + screen; ++move) {
        QTest::mouseMove(viewport, below);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
    const int current = table->GetCurrentRow();
    ASSERT_GE(current, kPageRows + screen);
    EXPECT_GT(table->GetPage()->FirstRow(), 0);
    // The view was scrolled to the cell the selection reaches.
    EXPECT_TRUE(viewport->rect().contains(table->visualRect(Shown(current, 1))));
    ExpectBlock(table->GetSelectionBlock(), {pressed, current - pressed + 1, 1, 1});
    EXPECT_EQ(table->GetCurrentColumn(), 1);
    const int shownFrom = std::max(pressed, table->GetPage()->FirstRow());
    EXPECT_EQ(table->selectionModel()->selectedIndexes().size(), current - shownFrom + 1);
}

// Ten million rows of numbers made as they are read: the table shows a
// page of them.
class ComputedCells : public CellTableModel {
public:
    ComputedCells() : CellTableModel(nullptr) {}
    int rowCount(const QModelIndex& = QModelIndex()) const override { return kTenMillion; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 2; }
    QVariant GetCell(int row, int column) const override { return double(row) * (column + 1); }
    bool InsertRows(int, int) override { return false; }
    bool RemoveRows(int, int) override { return false; }
    bool InsertColumns(int, int) override { return false; }
    void RemoveColumns(int, int) override {}
    bool SortByColumn(int, bool) override { return false; }

    static constexpr int kTenMillion = 10'000'000;

protected:
    void PutCell(int, int, const QVariant&) override {}
};

TEST(PagedTableOfTenMillionRows, TheViewAndItsRowHeaderHoldAPageWhereverItStands)
{
    PlotTestApplication();
    BigDataTable table(true, nullptr, "table", new ComputedCells);
    table.resize(400, 300);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    const QScrollBar* rows = table.GetRowScrollBar();
    EXPECT_TRUE(rows->isVisible());
    EXPECT_FALSE(table.verticalScrollBar()->isVisible());
    EXPECT_GE(rows->maximum() + rows->pageStep(), ComputedCells::kTenMillion);
    EXPECT_LT(rows->maximum(), ComputedCells::kTenMillion);
    for (const int row : {0, 5'000'000, ComputedCells::kTenMillion - 1}) {
        table.ShowCell(row, 1);
        EXPECT_EQ(table.verticalHeader()->count(), kPageRows);
        EXPECT_EQ(table.model()->rowCount(), kPageRows);
        const int shown = table.rowAt(table.visualRect(table.model()->index(row - table.GetPage()->FirstRow(), 1)).center().y());
        EXPECT_EQ(table.model()->headerData(shown, Qt::Vertical, Qt::DisplayRole).toInt(), row + 1);
        EXPECT_EQ(table.model()->data(table.model()->index(shown, 1), Qt::EditRole).toString().toDouble(), 2.0 * row);
        EXPECT_LE(rows->value(), row);
        EXPECT_GT(rows->value() + rows->pageStep(), row);
    }
}

// The cells of ComputedCells, noting every row read.
class RowsReadCells : public ComputedCells {
public:
    QVariant GetCell(int row, int column) const override
    {
        rowsRead.insert(row);
        return ComputedCells::GetCell(row, column);
    }

    mutable std::set<int> rowsRead;
};

// The columns follow what is shown at the cost of what is shown: a page
// move reads the rows shown and no other, however many rows the page has.
TEST(PagedTableOfTenMillionRows, APageMoveReadsOnlyTheRowsShown)
{
    PlotTestApplication();
    auto* cells = new RowsReadCells;
    BigDataTable table(true, nullptr, "table", cells);
    table.resize(400, 300);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    for (const int row : {5'000'000, ComputedCells::kTenMillion - 1, 0}) {
        cells->rowsRead.clear();
        table.ShowCell(row, 1);
        table.repaint();
        QCoreApplication::processEvents();
        const int firstShown = table.GetPage()->FirstRow() + table.rowAt(0);
        const int lastOnPage = table.rowAt(table.viewport()->height() - 1);
        const int lastShown =
            table.GetPage()->FirstRow() + (lastOnPage >= 0 ? lastOnPage : table.model()->rowCount() - 1);
        ASSERT_LE(firstShown, row);
        ASSERT_GE(lastShown, row);
        ASSERT_FALSE(cells->rowsRead.empty());
        EXPECT_GE(*cells->rowsRead.begin(), firstShown) << row;
        EXPECT_LE(*cells->rowsRead.rbegin(), lastShown) << row;
    }
}

}  // namespace
}  // namespace didevod::test
