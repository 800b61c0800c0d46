// The table window of a curve of a million points reads the points it
// shows from the data set's columns: opening it copies none of them, and a value typed into it is drawn
// among the points already cut for the curve's graph, not by drawing every
// point of the curve.

#include "plot/big_data_table.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"
#include "plot/plot_data.h"
#include "plot/set_data_dialog.h"
#include "tests/plot/plot_test_support.h"
#include "tests/plot/tables/large_blocks.h"
#include "tests/viewer/peak_memory.h"
#include "tests/viewer/window_thread_holds.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <malloc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace didevod::test {
namespace {

constexpr int kPoints = 1'000'000;
constexpr int kEdited = 500'001;
// Every this many points is drawn: the curve as its graph's cut shows it.
constexpr int kCutStep = 500;
// A block this large (an eighth of a column's values) is a copy of points.
constexpr std::size_t kBlockBytes = std::size_t(1) << 20;

class DataSetTableBudget : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlotTestApplication();
        graph = std::make_unique<VGLGraphWidget>(nullptr, "Photon energy", "Flux", "Z", 1, "spectrum");
        set = new DataSet(graph.get(), QString(), QString());
        set->SetName(QStringLiteral("spectrum"), true);
        DoubleArray energies(kPoints);
        DoubleArray flux(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            energies[i] = 1.0 + i;
            flux[i] = 2 + std::sin(i * 1e-5);
        }
        auto* x = new DataColumn(energies, QStringLiteral("Photon energy"));
        x->SetRole(0);
        set->AddColumn(x);
        y = new DataColumn(flux, QStringLiteral("Flux"));
        set->AddColumn(y);
        setId = set->GetId();
        plot = new VPlotData(set, x, y, graph.get());
        graph->GetActiveLayer()->AddLinePlot(plot, VGraphLayer::NoLineColor(), false, true, true, false);
        std::vector<int> cut;
        for (int i = 0; i < kPoints; i += kCutStep) {
            cut.push_back(i);
        }
        plot->SetDrawnPoints(std::move(cut));
    }

    void TearDown() override
    {
        delete window.data();
        graph.reset();
        DeleteDataSetById(setId, true);
    }

    // Opens the table as the data-set list's "View" does, on the window's
    // thread; gives the longest hold of that thread meanwhile.
    double OpenTable()
    {
        return LongestWindowThreadHold(
            [this] {
                window = new DlgViewTable(set, graph.get(), "DlgViewTable");
                window->show();
            },
            [this] { return window != nullptr && window->isVisible(); });
    }

    std::unique_ptr<VGLGraphWidget> graph;
    DataSet* set = nullptr;
    DataColumn* y = nullptr;
    VPlotData* plot = nullptr;
    int setId = -1;
    QPointer<DlgViewTable> window;
};

TEST_F(DataSetTableBudget, OpeningTheTableCopiesNoPointIntoCells)
{
    // What the first window of the process costs is none of the table's.
    auto* small = new DataSet(graph.get(), QString(), QString());
    small->AddColumn(new DataColumn(DoubleArray({1.0, 2.0}), QStringLiteral("X")));
    LongestWindowThreadHold([&] { (new DlgViewTable(small, graph.get(), "DlgViewTable"))->show(); },
                            [] { return true; }, std::chrono::milliseconds(100));
    const int smallId = small->GetId();
    const double before = StatusMegabytes("VmRSS:");
    ResetPeakMemory();
    const LargeBlockCount count(kBlockBytes);
    OpenTable();
    const double added = PeakMemoryMegabytes() - before;
    const LargeBlocks blocks = count.Counted();
    ASSERT_NE(window, nullptr);
    VGraphDataTable* table = window->GetTable();
    ASSERT_EQ(table->GetRowCount(), kPoints);
    EXPECT_EQ(table->GetCellValue(kPoints - 1, 1), y->Values()[kPoints - 1]);
    // The columns hold 16 MB; cells copied of them took over 100 MB. The
    // row header keeps 8 bytes a row of its own.
    EXPECT_LT(added, 12.0);
    // Copying them held the window's thread for seconds: a copy of a column,
    // or of its cells, is a block of megabytes, on whichever thread; reading
    // the rows shown asks for none.
    EXPECT_EQ(blocks.onCountingThread, 0) << "blocks of a megabyte or more on the window's thread";
    EXPECT_EQ(blocks.onOtherThreads, 0) << "blocks of a megabyte or more on other threads";
    DeleteDataSetById(smallId, true);
}

// Typed into a cell, cut from whole rows, rows inserted or deleted: the
// cut's points, moved with their rows, and the new ones are drawn until the
// curve is cut anew, not the million points of the curve.
TEST_F(DataSetTableBudget, AnEditIsDrawnAmongThePointsAlreadyCut)
{
    // Two rows from kEdited on, selected whole.
    const auto selectTwoRows = [](VGraphDataTable* table) {
        table->SelectBlock({kEdited, 2, 0, 2});
        table->SetCurrentCell(kEdited, 0);
    };
    struct Case {
        const char* name;
        std::function<void(VGraphDataTable*)> edit;
        int inserted;  // new points at kEdited (those edited count as new)
        int removed;   // points gone from kEdited on
        double value;  // the flux at kEdited afterwards
    };
    const double next = 2 + std::sin((kEdited + 2) * 1e-5);
    const Case cases[] = {
        {"a value typed",
         [](VGraphDataTable* table) {
             QAbstractItemModel* cells = table->GetModel();
             cells->setData(cells->index(kEdited, 1), QStringLiteral("1e+12"), Qt::EditRole);
         },
         1, 1, 1e12},
        {"two whole rows cut",
         [&](VGraphDataTable* table) {
             selectTwoRows(table);
             table->cut->trigger();
         },
         2, 2, kMissingValue},
        {"two rows inserted",
         [&](VGraphDataTable* table) {
             selectTwoRows(table);
             table->insertRows->trigger();
         },
         2, 0, kMissingValue},
        {"two rows deleted",
         [&](VGraphDataTable* table) {
             selectTwoRows(table);
             table->deleteRows->trigger();
         },
         0, 2, next},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OpenTable();
        ASSERT_NE(window, nullptr);
        std::vector<int> expected;
        for (const int point : plot->GetDrawnPoints()) {
            if (point < kEdited) {
                expected.push_back(point);
            } else if (point >= kEdited + c.removed) {
                expected.push_back(point + c.inserted - c.removed);
            }
        }
        for (int point = kEdited; point < kEdited + c.inserted; ++point) {
            expected.push_back(point);
        }
        std::sort(expected.begin(), expected.end());
        c.edit(window->GetTable());
        EXPECT_EQ(y->Values()[kEdited], c.value);
        EXPECT_EQ(plot->GetYValues()[kEdited], c.value);
        EXPECT_EQ(plot->GetPairCount(), kPoints + c.inserted - c.removed);
        EXPECT_EQ(plot->GetDrawnPoints(), expected);
        if (IsMissingValue(c.value) || c.value < 3) {
            EXPECT_LT(plot->GetRangeMax().y(), 3.0);
        } else {
            EXPECT_EQ(plot->GetRangeMax().y(), c.value);
        }
    }
}

// The smallest, smallest positive and greatest of the values that count.
struct YRange {
    double min = kMissingValue;
    double minPositive = kMissingValue;
    double max = -kMissingValue;
};

YRange RangeOfValues(const std::vector<double>& values)
{
    YRange range;
    for (const double v : values) {
        if (!IsMissingValue(v)) {
            range.min = std::min(range.min, v);
            range.max = std::max(range.max, v);
            range.minPositive = v > 0 ? std::min(range.minPositive, v) : range.minPositive;
        }
    }
    return range;
}

// A value typed into the table is compared with the curve's range rather
// than the million values gone through again after it; only a value that
// held an end of the range makes them be gone through, once, as does a
// change of the whole column.
TEST_F(DataSetTableBudget, AnEditKeepsTheCurvesRangeWithoutGoingThroughEveryValue)
{
    const auto type = [](VGraphDataTable* table, int row, double value) {
        QAbstractItemModel* cells = table->GetModel();
        cells->setData(cells->index(row, 1), QString::number(value, 'g', 17), Qt::EditRole);
    };
    const auto greatest = [this] {
        const std::vector<double>& flux = y->Values().Values();
        return int(std::max_element(flux.begin(), flux.end()) - flux.begin());
    };
    struct Case {
        const char* name;
        std::function<void(VGraphDataTable*)> change;
        std::int64_t mostRead;
    };
    const Case cases[] = {
        {"a value within the range", [&](VGraphDataTable* table) { type(table, kEdited, 2.5); }, 8},
        {"a value past the greatest", [&](VGraphDataTable* table) { type(table, kEdited, 1e12); }, 8},
        {"a value below the least positive", [&](VGraphDataTable* table) { type(table, kEdited, 1e-30); }, 8},
        {"a negative value", [&](VGraphDataTable* table) { type(table, kEdited, -7); }, 8},
        {"the greatest value lowered", [&](VGraphDataTable* table) { type(table, greatest(), 2.0); },
         2 * kPoints + 8},
        {"two rows inserted",
         [](VGraphDataTable* table) {
             table->SelectBlock({kEdited, 2, 0, 2});
             table->SetCurrentCell(kEdited, 0);
             table->insertRows->trigger();
         },
         2 * 2 + 8},
        {"the row of the greatest value deleted",
         [&](VGraphDataTable* table) {
             table->SelectBlock({greatest(), 1, 0, 2});
             table->SetCurrentCell(greatest(), 0);
             table->deleteRows->trigger();
         },
         2 * kPoints + 8},
        {"the whole column set by a formula",
         [](VGraphDataTable* table) {
             table->SelectBlock({0, table->GetRowCount(), 1, 1});
             table->SetCurrentCell(0, 1);
             table->setColData->trigger();
             DlgSetData* dialog = table->GetSetDataDialog();
             dialog->lnEditFunction->setText(QStringLiteral("col(2)-3"));
             dialog->buttonApply->click();
             dialog->hide();
         },
         2 * kPoints + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OpenTable();
        ASSERT_NE(window, nullptr);
        const std::int64_t before = plot->GetRangeValuesRead();
        c.change(window->GetTable());
        EXPECT_LE(plot->GetRangeValuesRead() - before, c.mostRead);
        const YRange range = RangeOfValues(y->Values().Values());
        EXPECT_EQ(plot->GetRangeMin().y(), range.min);
        EXPECT_EQ(plot->GetRangeMinPositive().y(), range.minPositive);
        EXPECT_EQ(plot->GetRangeMax().y(), range.max);
        const YRange energies = RangeOfValues(plot->GetXValues().Values());
        EXPECT_EQ(plot->GetRangeMin().x(), energies.min);
        EXPECT_EQ(plot->GetRangeMax().x(), energies.max);
    }
}

// Bytes the process holds allocated.
std::size_t AllocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Copy of a column of a million values holds their doubles, not an object
// a cell, and Paste puts back every cell as it was: full doubles, and the
// text of a cell that holds one.
TEST_F(DataSetTableBudget, ACopiedColumnHoldsItsValuesAndPastesThemBackWhole)
{
    OpenTable();
    ASSERT_NE(window, nullptr);
    VGraphDataTable* table = window->GetTable();
    QAbstractItemModel* cells = table->GetModel();
    cells->setData(cells->index(7, 1), QStringLiteral("n/a"), Qt::EditRole);
    const std::vector<double> copied = y->Values().Values();
    const auto selectFlux = [table] {
        table->SelectBlock({0, kPoints, 1, 1});
        table->SetCurrentCell(0, 1);
    };

    selectFlux();
    const std::size_t before = AllocatedBytes();
    table->copy->trigger();
    const std::size_t added = AllocatedBytes() - before;
    // The column's doubles are 8 MB; an item a cell took over 100 MB.
    EXPECT_LT(added, 2 * sizeof(double) * kPoints);

    cells->setData(cells->index(kEdited, 1), QStringLiteral("5"), Qt::EditRole);
    cells->setData(cells->index(8, 1), QStringLiteral("text"), Qt::EditRole);
    selectFlux();
    table->paste->trigger();
    EXPECT_EQ(y->Values().Values(), copied);
    EXPECT_EQ(table->GetCellText(7, 1), QStringLiteral("n/a"));
    EXPECT_EQ(table->GetCellText(8, 1), QString::number(copied[8], 'g', 6));
    EXPECT_EQ(table->GetCellText(kEdited, 1), QString::number(copied[kEdited], 'g', 6));
}

// The points the plot draws: those of its cut, or every point.
int PointsDrawn(const VPlotData& plot)
{
    const std::vector<int>& drawn = plot.GetDrawnPoints();
    return drawn.empty() ? plot.GetPairCount() : int(drawn.size());
}

// Every change of the table that reaches many rows, whole columns among
// them, draws the points of the cut it had (or as many new ones) until the
// curve is cut anew: never the million points of the curve, which the
// window's thread drew once each time.
TEST_F(DataSetTableBudget, AChangeOfManyRowsIsDrawnAmongThePointsAlreadyCut)
{
    constexpr int kManyRows = 300'000;
    const auto selectFluxColumn = [](VGraphDataTable* table) {
        table->SelectBlock({0, table->GetRowCount(), 1, 1});
        table->SetCurrentCell(0, 1);
    };
    const auto selectManyRows = [](VGraphDataTable* table) {
        table->SelectBlock({kEdited, kManyRows, 0, 2});
        table->SetCurrentCell(kEdited, 0);
    };
    struct Case {
        const char* name;
        std::function<void(VGraphDataTable*)> change;
        int pairs;     // the curve's points afterwards
        double value;  // the flux at kEdited afterwards
    };
    const Case cases[] = {
        {"the flux set by a formula",
         [&](VGraphDataTable* table) {
             selectFluxColumn(table);
             table->setColData->trigger();
             DlgSetData* dialog = table->GetSetDataDialog();
             dialog->lnEditFunction->setText(QStringLiteral("2*col(2)"));
             dialog->buttonApply->click();
             dialog->hide();
         },
         kPoints, 2 * (2 + std::sin(kEdited * 1e-5))},
        {"the rows sorted by energy, highest first typed",
         [&](VGraphDataTable* table) {
             table->GetModel()->setData(table->GetModel()->index(0, 0), QStringLiteral("1e9"), Qt::EditRole);
             selectFluxColumn(table);
             table->sortColData->trigger();
         },
         kPoints, 2 + std::sin((kEdited + 1) * 1e-5)},
        {"the flux column cut",
         [&](VGraphDataTable* table) {
             selectFluxColumn(table);
             table->cut->trigger();
         },
         kPoints, kMissingValue},
        {"the flux column pasted onto itself",
         [&](VGraphDataTable* table) {
             selectFluxColumn(table);
             table->copy->trigger();
             selectFluxColumn(table);
             table->paste->trigger();
         },
         kPoints, 2 + std::sin(kEdited * 1e-5)},
        {"many whole rows cut",
         [&](VGraphDataTable* table) {
             selectManyRows(table);
             table->cut->trigger();
         },
         kPoints, kMissingValue},
        {"many rows inserted",
         [&](VGraphDataTable* table) {
             selectManyRows(table);
             table->insertRows->trigger();
         },
         kPoints + kManyRows, kMissingValue},
        {"many rows deleted",
         [&](VGraphDataTable* table) {
             selectManyRows(table);
             table->deleteRows->trigger();
         },
         kPoints - kManyRows, 2 + std::sin((kEdited + kManyRows) * 1e-5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OpenTable();
        ASSERT_NE(window, nullptr);
        const int cut = PointsDrawn(*plot);
        c.change(window->GetTable());
        EXPECT_EQ(plot->GetPairCount(), c.pairs);
        EXPECT_EQ(plot->GetYValues()[kEdited], c.value);
        const std::vector<int>& drawn = plot->GetDrawnPoints();
        EXPECT_LE(PointsDrawn(*plot), cut + cut / 10) << "the cut's points, not the curve's " << c.pairs;
        EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
        EXPECT_TRUE(drawn.empty() || drawn.back() < c.pairs) << "points of the curve";
    }
}

}  // namespace
}  // namespace didevod::test
