// Every change of many rows a data set's table offers (a column set by a
// formula, a sort, a column or many rows cut or pasted, rows inserted or
// deleted) makes its new columns off the window's thread and leaves the
// values a change row by row leaves: the same values in the same order,
// a sort's equal and not-a-number keys included. A change cancelled from
// its progress dialog leaves the data set as it was. A column inserted
// into a table of millions of rows is filled off the window's thread too.
// Every change of the table's menus is whole or none: refused a thread, or
// cancelled, it leaves the table as it was and says so.

#include "plot/big_data_table.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/data_set_table_model.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"
#include "plot/set_data_dialog.h"
#include "plot/started_thread.h"
#include "plot/work_with_progress.h"
#include "tests/plot/plot_test_support.h"
#include "tests/plot/tables/large_blocks.h"
#include "tests/support/unstartable_threads.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

// The columns of a table: energies and fluxes.
struct Columns {
    std::vector<double> x;
    std::vector<double> y;
};

// Compares doubles bit for bit, so that not-a-number equals itself.
bool SameValues(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](double u, double v) {
               return std::memcmp(&u, &v, sizeof u) == 0;
           });
}

// Energies with ties, a not-a-number and missing values among them, so
// that a sort by them keeps the order of equal keys; fluxes that tell the
// rows apart.
Columns TableColumns(int rows)
{
    Columns columns;
    for (int i = 0; i < rows; ++i) {
        columns.x.push_back(i % 97 == 5 ? kMissingValue : i % 89 == 3 ? std::nan("") : double((i * 7919) % 1000));
        columns.y.push_back(2 + std::sin(i * 1e-3) + i * 1e-9);
    }
    return columns;
}

// A graph and a data set of the two columns, its table window open.
class TableOfColumns {
public:
    explicit TableOfColumns(const Columns& columns)
    {
        PlotTestApplication();
        graph_ = std::make_unique<VGLGraphWidget>(nullptr, "Photon energy", "Flux", "Z", 1, "spectrum");
        set_ = new DataSet(graph_.get(), QString(), QString());
        auto* x = new DataColumn(DoubleArray(columns.x), QStringLiteral("Photon energy"));
        x->SetRole(0);
        set_->AddColumn(x);
        set_->AddColumn(new DataColumn(DoubleArray(columns.y), QStringLiteral("Flux")));
        setId_ = set_->GetId();
        window_ = new DlgViewTable(set_, graph_.get(), "DlgViewTable");
    }

    ~TableOfColumns()
    {
        delete window_.data();
        graph_.reset();
        DeleteDataSetById(setId_, true);
    }

    TableOfColumns(const TableOfColumns&) = delete;
    TableOfColumns& operator=(const TableOfColumns&) = delete;

    VGraphDataTable* Table() const { return window_->GetTable(); }
    int SetId() const { return setId_; }
    int SetColumnCount() const { return int(set_->GetColumns().size()); }

    Columns Values() const
    {
        return {set_->GetColumns()[0]->Values().Values(), set_->GetColumns()[1]->Values().Values()};
    }

private:
    std::unique_ptr<VGLGraphWidget> graph_;
    DataSet* set_ = nullptr;
    int setId_ = -1;
    QPointer<DlgViewTable> window_;
};

void Select(VGraphDataTable* table, const BigDataTable::Block& block)
{
    table->SelectBlock(block);
    table->SetCurrentCell(block.firstRow, block.firstColumn);
}

// A change of the table as its menus make it: `ready` selects what it acts
// on, `command` makes it, and `expected` gives the columns it leaves.
struct Change {
    const char* name;
    std::function<void(VGraphDataTable*)> ready;
    std::function<void(VGraphDataTable*)> command;
    std::function<Columns(const Columns&)> expected;
};

// The flux column set by a formula that reads both columns.
Change FluxByFormula(const QString& formula, const std::function<double(double x, double y)>& value)
{
    return {"the flux set by a formula",
            [formula](VGraphDataTable* table) {
                Select(table, {0, table->GetRowCount(), 1, 1});
                table->setColData->trigger();
                table->GetSetDataDialog()->lnEditFunction->setText(formula);
            },
            [](VGraphDataTable* table) {
                table->GetSetDataDialog()->buttonApply->click();
                table->GetSetDataDialog()->hide();
            },
            [value](const Columns& before) {
                Columns after = before;
                const auto read = [](double v) { return IsMissingValue(v) ? 0.0 : v; };
                for (std::size_t i = 0; i < after.y.size(); ++i) {
                    const double v = value(read(before.x[i]), read(before.y[i]));
                    after.y[i] = std::isfinite(v) ? v : kMissingValue;
                }
                return after;
            }};
}

// The changes the table offers on the middle third of the rows, on the
// flux column, or on a thousand rows that every row after them moves for.
std::vector<Change> ManyRowChanges(int rows)
{
    const int first = rows / 3;
    const int count = rows / 3;
    const BigDataTable::Block block{first, count, 0, 2};
    const BigDataTable::Block shifted{first, 1000, 0, 2};
    const BigDataTable::Block flux{0, rows, 1, 1};
    const auto fill = [](std::vector<double>& values, int at, int n) {
        std::fill(values.begin() + at, values.begin() + at + n, kMissingValue);
    };
    return {
        FluxByFormula(QStringLiteral("2*col(2)+col(1)"), [](double x, double y) { return 2 * y + x; }),
        {"the rows sorted by energy", [flux](VGraphDataTable* table) { Select(table, flux); },
         [](VGraphDataTable* table) { table->sortColData->trigger(); },
         [](const Columns& before) {
             std::vector<std::size_t> order(before.x.size());
             std::iota(order.begin(), order.end(), std::size_t(0));
             const auto key = [&before](std::size_t i) {
                 return std::isnan(before.x[i]) ? kMissingValue : before.x[i];
             };
             std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
             Columns after;
             for (const std::size_t i : order) {
                 after.x.push_back(before.x[i]);
                 after.y.push_back(before.y[i]);
             }
             return after;
         }},
        {"the flux column cut", [flux](VGraphDataTable* table) { Select(table, flux); },
         [](VGraphDataTable* table) { table->cut->trigger(); },
         [fill, rows](const Columns& before) {
             Columns after = before;
             fill(after.y, 0, rows);
             return after;
         }},
        {"the energies pasted onto the flux",
         [flux](VGraphDataTable* table) {
             Select(table, {0, table->GetRowCount(), 0, 1});
             table->copy->trigger();
             Select(table, flux);
         },
         [](VGraphDataTable* table) { table->paste->trigger(); },
         [](const Columns& before) { return Columns{before.x, before.x}; }},
        {"many rows cut", [block](VGraphDataTable* table) { Select(table, block); },
         [](VGraphDataTable* table) { table->cut->trigger(); },
         [fill, first, count](const Columns& before) {
             Columns after = before;
             fill(after.x, first, count);
             fill(after.y, first, count);
             return after;
         }},
        {"many rows pasted from the first",
         [block](VGraphDataTable* table) {
             Select(table, {0, block.rows, 0, 2});
             table->copy->trigger();
             Select(table, block);
         },
         [](VGraphDataTable* table) { table->paste->trigger(); },
         [first, count](const Columns& before) {
             Columns after = before;
             std::copy(before.x.begin(), before.x.begin() + count, after.x.begin() + first);
             std::copy(before.y.begin(), before.y.begin() + count, after.y.begin() + first);
             return after;
         }},
        // A thousand rows moves every row after them.
        {"a thousand rows inserted", [shifted](VGraphDataTable* table) { Select(table, shifted); },
         [](VGraphDataTable* table) { table->insertRows->trigger(); },
         [shifted](const Columns& before) {
             Columns after = before;
             const auto at = std::size_t(shifted.firstRow);
             after.x.insert(after.x.begin() + at, std::size_t(shifted.rows), kMissingValue);
             after.y.insert(after.y.begin() + at, std::size_t(shifted.rows), kMissingValue);
             return after;
         }},
        {"a thousand rows deleted", [shifted](VGraphDataTable* table) { Select(table, shifted); },
         [](VGraphDataTable* table) { table->deleteRows->trigger(); },
         [shifted](const Columns& before) {
             Columns after = before;
             const auto at = after.x.begin() + shifted.firstRow;
             after.x.erase(at, at + shifted.rows);
             after.y.erase(after.y.begin() + shifted.firstRow, after.y.begin() + shifted.firstRow + shifted.rows);
             return after;
         }},
    };
}

TEST(ManyRowChanges, LeaveTheValuesAChangeRowByRowLeaves)
{
    constexpr int kRows = 60'000;
    const Columns before = TableColumns(kRows);
    for (const Change& change : ManyRowChanges(kRows)) {
        SCOPED_TRACE(change.name);
        TableOfColumns table(before);
        change.ready(table.Table());
        change.command(table.Table());
        const Columns expected = change.expected(before);
        const Columns after = table.Values();
        EXPECT_TRUE(SameValues(after.x, expected.x)) << "energies";
        EXPECT_TRUE(SameValues(after.y, expected.y)) << "fluxes";
        EXPECT_EQ(table.Table()->GetRowCount(), int(expected.x.size()));
    }
}

// A text typed into a cell moves with its row in a sort of many rows, and
// stays beside the missing value it stores.
TEST(ManyRowChanges, ASortOfManyRowsMovesTheTextsWithTheirRows)
{
    constexpr int kRows = 60'000;
    Columns before = TableColumns(kRows);
    before.x[10] = -1;  // the least energy: row 10 sorts first
    TableOfColumns table(before);
    QAbstractItemModel* cells = table.Table()->GetModel();
    cells->setData(cells->index(10, 1), QStringLiteral("n/a"), Qt::EditRole);
    Select(table.Table(), {0, kRows, 1, 1});
    table.Table()->sortColData->trigger();
    EXPECT_EQ(table.Table()->GetCellText(0, 1), QStringLiteral("n/a"));
    EXPECT_TRUE(IsMissingValue(table.Values().y[0]));
    EXPECT_EQ(table.Table()->GetCellText(10, 1), QString::number(table.Values().y[10], 'g', 6));
}

// A change of the cells as the table asks its model for it.
struct ModelChange {
    const char* name;
    std::function<void(DataSetTableModel& cells)> change;
};

// The model of a table of millions of values makes its new columns on a
// thread of its own, and the window's thread only swaps them in (it made
// them itself before): the window's thread asks for no block of even a
// quarter of a column, so it copies no column, while another thread asks
// for the new columns' blocks. The model is asked without a view, whose
// own work (its row header's rows moved) is no part of the change.
TEST(ManyRowChangesBudget, AreMadeOffTheWindowsThread)
{
    constexpr int kRows = 2'000'000;
    constexpr int kFirst = kRows / 3;
    constexpr std::size_t kQuarterColumn = kRows / 4 * sizeof(double);
    const RowValue doubledFlux = [](int row, const RowCellReader& read, double* value) {
        *value = 2 * read(row, 1) + read(row, 0);
        return true;
    };
    const Columns before = TableColumns(kRows);
    const std::vector<ColumnCells> energies{{before.x, {}}};
    const auto rowsFromFirst = [](const std::vector<double>& values) {
        return ColumnCells{{values.begin(), values.begin() + kRows / 3}, {}};
    };
    const std::vector<ColumnCells> firstRows{rowsFromFirst(before.x), rowsFromFirst(before.y)};
    const ModelChange changes[] = {
        {"the flux set by a formula", [&](DataSetTableModel& cells) { cells.FillColumn(1, doubledFlux); }},
        {"the rows sorted by energy", [](DataSetTableModel& cells) { cells.SortByColumn(0, true); }},
        {"the flux column cut", [](DataSetTableModel& cells) { cells.CutBlock({0, kRows, 1, 1}); }},
        {"the energies pasted onto the flux",
         [&](DataSetTableModel& cells) { cells.PasteBlock(1, 0, energies); }},
        {"many rows cut", [](DataSetTableModel& cells) { cells.CutBlock({kFirst, kRows / 3, 0, 2}); }},
        {"many rows pasted", [&](DataSetTableModel& cells) { cells.PasteBlock(0, kFirst, firstRows); }},
        {"a thousand rows inserted", [](DataSetTableModel& cells) { cells.InsertRows(kFirst, 1000); }},
        {"a thousand rows deleted", [](DataSetTableModel& cells) { cells.RemoveRows(kFirst, 1000); }},
    };
    for (const ModelChange& change : changes) {
        SCOPED_TRACE(change.name);
        TableOfColumns table(before);
        DataSetTableModel cells(table.SetId(), nullptr);
        cells.Load();
        LargeBlocks made;
        {
            const LargeBlockCount count(kQuarterColumn);
            change.change(cells);
            made = count.Counted();
        }
        EXPECT_EQ(made.onCountingThread, 0) << "blocks of a quarter column or more made on the window's thread";
        EXPECT_GE(made.onOtherThreads, 1) << "the new columns made on the change's thread";
        EXPECT_FALSE(SameValues(table.Values().y, before.y) && SameValues(table.Values().x, before.x))
            << "changed";
    }
}

// Acts on the change's progress dialog once, as soon as it shows.
class WhenDialogShown {
public:
    explicit WhenDialogShown(std::function<void(QProgressDialog&)> act)
    {
        QObject::connect(&look_, &QTimer::timeout, [this, act = std::move(act)] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(widget);
                if (dialog != nullptr && dialog->objectName() == QLatin1String(kWorkProgressDialogName) &&
                    dialog->isVisible() && !acted) {
                    acted = true;
                    act(*dialog);
                }
            }
        });
        look_.start(10);
    }

    bool acted = false;

private:
    QTimer look_;
};

// Changes long enough for their dialog to show: a formula whose every row
// is a long chain of functions, and a sort of millions of rows.
struct SlowChange {
    Change change;
    int rows;
};

std::vector<SlowChange> SlowChanges()
{
    QString slow = QStringLiteral("col(2)");
    for (int i = 0; i < 40; ++i) {
        slow = QStringLiteral("sin(cos(%1))").arg(slow);
    }
    return {
        {FluxByFormula(slow, [](double, double) { return 0.0; }), 1'000'000},
        {ManyRowChanges(3'000'000)[1], 3'000'000},
    };
}

// Changes long enough for their dialog to show, cancelled: the columns,
// the table's rows and the texts are as they were.
TEST(ManyRowChanges, CancelledLeaveTheDataSetAsItWas)
{
    for (const SlowChange& c : SlowChanges()) {
        SCOPED_TRACE(c.change.name);
        TableOfColumns table(TableColumns(c.rows));
        QAbstractItemModel* cells = table.Table()->GetModel();
        cells->setData(cells->index(7, 1), QStringLiteral("n/a"), Qt::EditRole);
        const Columns typed = table.Values();
        c.change.ready(table.Table());
        const BigDataTable::Block selected = table.Table()->GetSelectionBlock();
        {
            const WhenDialogShown cancel([](QProgressDialog& dialog) { dialog.findChild<QPushButton*>()->click(); });
            c.change.command(table.Table());
            ASSERT_TRUE(cancel.acted) << "the dialog showed";
        }
        const Columns after = table.Values();
        EXPECT_TRUE(SameValues(after.x, typed.x));
        EXPECT_TRUE(SameValues(after.y, typed.y));
        EXPECT_EQ(table.Table()->GetRowCount(), c.rows);
        EXPECT_EQ(table.Table()->GetCellText(7, 1), QStringLiteral("n/a"));
        // The selection stays for the command to be given again.
        const BigDataTable::Block kept = table.Table()->GetSelectionBlock();
        EXPECT_EQ(kept.firstRow, selected.firstRow);
        EXPECT_EQ(kept.rows, selected.rows);
        EXPECT_EQ(kept.firstColumn, selected.firstColumn);
        EXPECT_EQ(kept.columns, selected.columns);
        EXPECT_GT(selected.rows, 0);
    }
}

// The pages of new memory the calling thread has written first: the
// system maps a page in for the thread that first writes it.
long PagesFirstWrittenByThisThread()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

TEST(ManyRowChanges, AColumnInsertedIsFilledOffTheWindowsThread)
{
    constexpr int kRows = 8'000'000;  // a column of 64 MB, mapped anew
    constexpr long kColumnPages = long(sizeof(double)) * kRows / 4096;
    TableOfColumns table(TableColumns(kRows));
    Select(table.Table(), {0, kRows, 1, 1});
    const long before = PagesFirstWrittenByThisThread();
    table.Table()->insertCols->trigger();
    const long written = PagesFirstWrittenByThisThread() - before;
    const std::vector<double> inserted = table.Values().y;
    ASSERT_EQ(inserted.size(), std::size_t{kRows});
    EXPECT_TRUE(std::all_of(inserted.begin(), inserted.end(), IsMissingValue)) << "a column of empty cells";
    EXPECT_LT(written, kColumnPages / 8) << "pages the window's thread wrote first, of the column's " << kColumnPages;
}

// Every change of the table's menus that works on a thread of its own: those
// of many rows, a row added past the columns' room, a column inserted and
// one added.
std::vector<Change> ChangesOfTheMenus(int rows)
{
    std::vector<Change> changes = ManyRowChanges(rows);
    const auto unchanged = [](const Columns& before) { return before; };
    changes.push_back({"a row added", [](VGraphDataTable*) {},
                       [](VGraphDataTable* table) { table->addRows->trigger(); }, unchanged});
    changes.push_back({"a column inserted", [rows](VGraphDataTable* table) { Select(table, {0, rows, 1, 1}); },
                       [](VGraphDataTable* table) { table->insertCols->trigger(); }, unchanged});
    changes.push_back({"a column added", [](VGraphDataTable*) {},
                       [](VGraphDataTable* table) { table->addCols->trigger(); }, unchanged});
    return changes;
}

// How a change comes to nothing: no thread can start for it, or its
// dialog's Cancel is pressed while its work is held at its first block of
// `heldBytes` or more.
struct Refusal {
    const char* name;
    std::function<void(const std::function<void()>& command)> refuse;
    QString said;  // a part of the message
};

std::vector<Refusal> Refusals(std::size_t heldBytes)
{
    return {
        {"no thread", [](const std::function<void()>& command) {
             const UnstartableThreads none;
             command();
         },
         ThreadNotStartedText(QStringLiteral("background"))},
        {"cancelled", [heldBytes](const std::function<void()>& command) {
             HeldLargeBlocks held(heldBytes);
             const WhenDialogShown cancel([&held](QProgressDialog& dialog) {
                 dialog.findChild<QPushButton*>()->click();
                 held.Release();
             });
             command();
             EXPECT_TRUE(cancel.acted) << "the dialog showed";
         },
         QStringLiteral("was cancelled: the table is as it was.")},
    };
}

TEST(ManyRowChanges, RefusedAThreadOrCancelledLeaveTheTableAsItWasAndSaySo)
{
    constexpr int kRows = 60'000;
    const Columns before = TableColumns(kRows);
    for (const Change& change : ChangesOfTheMenus(kRows)) {
        // Half a column: every change makes a column at least.
        for (const Refusal& refusal : Refusals(kRows * sizeof(double) / 2)) {
            SCOPED_TRACE(std::string(change.name) + ", " + refusal.name);
            TableOfColumns table(before);
            RecordingPlotMessages messages;
            change.ready(table.Table());
            messages.Clear();
            refusal.refuse([&] { change.command(table.Table()); });
            const Columns after = table.Values();
            EXPECT_TRUE(SameValues(after.x, before.x)) << "energies";
            EXPECT_TRUE(SameValues(after.y, before.y)) << "fluxes";
            EXPECT_EQ(table.Table()->GetRowCount(), kRows);
            EXPECT_EQ(table.Table()->GetColumnCount(), 2);
            EXPECT_EQ(table.SetColumnCount(), 2);
            ASSERT_EQ(messages.Texts().size(), 1) << messages.Texts().join('\n').toStdString();
            EXPECT_TRUE(messages.Texts().front().contains(refusal.said)) << messages.Texts().front().toStdString();
        }
    }
}

// A quit of the application while a change's dialog shows, as a desktop's
// logout asks it, with the application's main window and the table's
// window open: the change stops, leaving the data set as it was, and the
// application's event loop ends, as it would with no change going on.
TEST(ManyRowChanges, AQuitDuringAChangeStopsItAndEndsTheApplication)
{
    constexpr int kQuitUnanswered = 3;  // the loop's code when the quit went unanswered
    QApplication& application = PlotTestApplication();
    for (const SlowChange& c : SlowChanges()) {
        SCOPED_TRACE(c.change.name);
        TableOfColumns table(TableColumns(c.rows));
        const Columns before = table.Values();
        QWidget mainWindow;
        mainWindow.show();
        table.Table()->window()->show();
        c.change.ready(table.Table());
        const WhenDialogShown quit([](QProgressDialog&) { QCoreApplication::quit(); });
        QTimer::singleShot(0, &application, [&] { c.change.command(table.Table()); });
        QTimer unanswered;
        unanswered.setSingleShot(true);
        QObject::connect(&unanswered, &QTimer::timeout, [] { QCoreApplication::exit(kQuitUnanswered); });
        unanswered.start(20'000);
        EXPECT_EQ(application.exec(), 0) << "the quit ended the application's event loop";
        ASSERT_TRUE(quit.acted) << "the dialog showed";
        const Columns after = table.Values();
        EXPECT_TRUE(SameValues(after.x, before.x));
        EXPECT_TRUE(SameValues(after.y, before.y));
        EXPECT_EQ(table.Table()->GetRowCount(), c.rows);
    }
}

}  // namespace
}  // namespace didevod::test
