/*
 * Drives the Simulation Times page against a fake main window: a test puts file times and run
 * parameters in place, shows the page, works its widgets, stores, and compares the parameter set.
 * A steady-state run stores the checked file rows as 1-based indices, a time-dependent run its own
 * grid with one spectrum flag per row. Show comes before Store, since showing reads the file and
 * fills the lists. Rows typed in the times editor reach the page's grid through Apply or OK, not
 * through a store. The aliases give groups of tests their own suite names over one fixture.
 */
#include "setup/file_reading_table_impl.h"
#include "setup/fr_table_x_grid_dlg_impl.h"
#include "setup/time_run_params_wgt_impl.h"
#include "tests/setup/page_harness.h"
#include "tests/setup/simulation_file_fixture.h"
#include "tests/setup/table_editor_support.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace didevod::test {
namespace {

// The two extrapolation warnings let the run go ahead, while the two "not possible" texts below go
// with a run marked as outside the file's range.
const QString kBelowFirstFileTime = QStringLiteral(
    "Minimum simulation time is less than minimum hydro time. \n\nNo extrapolation will be done.");
const QString kAboveLastFileTime =
    QStringLiteral("Maximum simulation time exceeds maximum hydro time. \n\nNo extrapolation will be done.");
const QString kStartsAfterFile =
    QStringLiteral("Minimum simulation time exceeds maximum hydro time. \n\nSimulation is not possible.");
const QString kEndsBeforeFile =
    QStringLiteral("Maximum simulation time is less than minimum hydro time. \n\nSimulation is not possible.");

// Makes the QStringList that `messages.texts` is compared with. Only outer blanks go; those before
// the line breaks inside a text stay and have to match.
QStringList Stripped(const std::vector<QString>& texts)
{
    QStringList stripped;
    for (const QString& text : texts)
        stripped << text.trimmed();
    return stripped;
}

// Reads the top-level rows from first to last as the list holds them, so a comparison also checks
// their order.
QStringList ColumnTexts(const QTreeWidget* list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

// The 1-based positions of the checked rows.
std::vector<int> CheckedRows(const QTreeWidget* list)
{
    std::vector<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        // A row without check-state data reads as unchecked here, so this cannot tell a cleared
        // box from a missing one.
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            rows.push_back(i + 1);
    }
    return rows;
}

// Builds a one-column table with a row for each time: {1e-9, 2e-9} becomes the rows {1e-9} and
// {2e-9}. The order is kept as given.
TableRowList TimeGrid(const std::vector<double>& times)
{
    std::vector<std::vector<double>> rows;
    for (const double time : times)
        rows.push_back({time});
    return Rows(1, rows);
}

// A Simulation Times page for a one-dimensional simulation file whose times
// the test sets; the file is read when the page is first shown.
class SimTimesPage : public testing::Test {
protected:
    SimTimesPage()
    {
        // The times are assigned after this call so that they replace whatever it set. A test may
        // change them again until its first Show, which is when the page reads them.
        UseSimulationFile(mainWindow, {.dimensions = 1, .geometryType = GeometryRunParams::kPlanar1D});
        mainWindow.hydroFileData.times = {1e-9, 2e-9, 3e-9};
    }

    TVNRunParams& Times() { return mainWindow.Params().runTimes; }
    void SetRunKind(int collRadModel) { mainWindow.Params().simType.collRadModelId = collRadModel; }

    // A time-dependent run over the grid, with its spectrum flags.
    void UseTimeDependentGrid(const std::vector<double>& times, const std::vector<bool>& flags)
    {
        // Switches the run kind too, so a test that wants another kind has to set it after this
        // call. The count follows the grid, but `flags` may be shorter than `times`, as one test
        // needs.
        SetRunKind(SimTypeRunParams::kTimeDependent);
        Times().tdepTimeGrid = TimeGrid(times);
        Times().numTdepTimes = static_cast<int>(times.size());
        Times().computeSpectrumFlags = flags;
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so the test's later
    // checks still run and may fail as a consequence.
    void Show() { ASSERT_EQ(mainWindow.ShowAsHost(page), 0); }
    void Store() { ASSERT_EQ(page.StorePageParams(false), 0); }
    FileReadingTableImpl& Editor() { return page.TimesEditor(); }

    // Declared before `page`, which is built from it: members are destroyed in reverse order, so
    // the window and the message catcher outlive the page.
    FakeMainWindow mainWindow;
    PageMessages messages;
    TimeRunParamsWgtImpl page{nullptr, mainWindow};
};

using SetupSimTimesSteadyState = SimTimesPage;
using SetupSimTimesTimeDependent = SimTimesPage;
using SetupSimTimesRange = SimTimesPage;
using SetupSimTimesEditor = SimTimesPage;

// Index 5 has no row among the three file times, so only row 2 is checked. The store then writes
// {2}: an index without a row is lost by a visit.
TEST_F(SetupSimTimesSteadyState, FileTimesAreCheckRowsInFileOrder)
{
    Times().hydroTimeIndices = {2, 5};
    Show();
    // Constructing the page did not read the file; the one read belongs to the show.
    EXPECT_EQ(mainWindow.hydroFile.reads, 1);
    QTreeWidget* list = page.m_hydroTimesListView;
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(ColumnTexts(list, 1), (QStringList{"1e-09", "2e-09", "3e-09"}));
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_TRUE(list->topLevelItem(i)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(CheckedRows(list), std::vector<int>{2});
    // Rows have to stay in file order because their positions are what is stored; sorted as text,
    // "10" would also come before "2".
    EXPECT_FALSE(list->isSortingEnabled());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_TRUE(page.m_didevodSimTimesGroupBox->isHidden());
    EXPECT_FALSE(page.m_hydroTimesSelectAll->isHidden());
    EXPECT_FALSE(page.m_hydroTimesSelectNone->isHidden());

    Store();
    EXPECT_EQ(Times().hydroTimeIndices, std::vector<int>{2});
}

// With three file times the valid indices are 1 to 3. The cases try 0 and 4 just outside, negative
// and extreme values that must not be turned into a position, a duplicate that checks its row
// once, and {3, 1}, which comes back as {1, 3}.
TEST_F(SetupSimTimesSteadyState, StoredIndicesAreMatchedToRowsNeverUsedAsPositions)
{
    const struct {
        std::vector<int> stored;
        std::vector<int> checked;
    } cases[] = {
        {{2, 5}, {2}},
        {{3, 1}, {1, 3}},
        {{0, -1, INT_MIN, INT_MAX, 4}, {}},
        {{2, 2, 3}, {2, 3}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // The same page serves all cases, so each show also has to clear the checks of the case
        // before: the last one expects none after {2, 3}.
        Times().hydroTimeIndices = c.stored;
        Show();
        EXPECT_EQ(CheckedRows(page.m_hydroTimesListView), c.checked);
        Store();
        // What a store writes is the checked rows in list order.
        EXPECT_EQ(Times().hydroTimeIndices, c.checked);
    }
}

TEST_F(SetupSimTimesSteadyState, SelectAllAndClearAllDecideWhatIsStored)
{
    // More times than the engine takes are collected all the same: the
    // run's validation refuses them with its own message.
    mainWindow.hydroFileData.times.assign(1500, 1e-9);
    // One stored index to start from, so the count of 1500 can only come from the button. The 1500
    // equal times stay separate rows, stored as 1 to 1500.
    Times().hydroTimeIndices = {1};
    Show();
    Click(&page, "m_hydroTimesSelectAll");
    Store();
    ASSERT_EQ(Times().numHydroTimes(), 1500);
    EXPECT_EQ(Times().hydroTimeIndices.front(), 1);
    EXPECT_EQ(Times().hydroTimeIndices.back(), 1500);

    Click(&page, "m_hydroTimesSelectNone");
    Store();
    EXPECT_EQ(Times().numHydroTimes(), 0);
}

TEST_F(SetupSimTimesSteadyState, StoreLeavesTheTimeDependentHalf)
{
    UseTimeDependentGrid({1e-9, 2e-9}, {true, false});
    // Has to follow UseTimeDependentGrid, which set the kind to time dependent.
    SetRunKind(SimTypeRunParams::kSteadyState);
    // Both indices have rows and stand in list order, so a store writes them back as they are; {3,
    // 1} would come back sorted.
    Times().hydroTimeIndices = {1, 3};
    ExpectShowAndStoreKeep(mainWindow, page, Times());
    // Any kind other than time dependent is run, and validated, as steady state.
    SetRunKind(2);
    ExpectShowAndStoreKeep(mainWindow, page, Times());
    EXPECT_TRUE(page.m_didevodSimTimesGroupBox->isHidden());
    EXPECT_TRUE(page.m_hydroTimesListView->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable);
}

TEST_F(SetupSimTimesTimeDependent, FileTimesAreShownWithoutCheckBoxes)
{
    UseTimeDependentGrid({1e-9, 2.5e-9, 3e-9}, {true, false, true});
    Show();
    QTreeWidget* fileTimes = page.m_hydroTimesListView;
    ASSERT_EQ(fileTimes->topLevelItemCount(), 3);
    for (int i = 0; i < fileTimes->topLevelItemCount(); ++i) {
        EXPECT_FALSE(fileTimes->topLevelItem(i)->flags() & Qt::ItemIsUserCheckable);
        // Qt draws a check box for any valid check-state value, even an unchecked one, so the data
        // has to be absent; clearing the flag alone would leave a dead box.
        EXPECT_FALSE(fileTimes->topLevelItem(i)->data(0, Qt::CheckStateRole).isValid());
    }
    EXPECT_TRUE(page.m_hydroTimesSelectAll->isHidden());
    EXPECT_TRUE(page.m_hydroTimesSelectNone->isHidden());
    EXPECT_FALSE(page.m_didevodSimTimesGroupBox->isHidden());
    EXPECT_EQ(page.m_didevodSimTimesGroupBox->title(), QStringLiteral("DIDEVOD simulation times"));

    QTreeWidget* grid = page.m_tdepSimulationTimesListView;
    EXPECT_EQ(ColumnTexts(grid, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(ColumnTexts(grid, 1), (QStringList{"1e-09", "2.5e-09", "3e-09"}));
    EXPECT_EQ(CheckedRows(grid), (std::vector<int>{1, 3}));
    // The blank interval is no number, so pressing the select button before typing one checks
    // nothing, as the " " case of the interval test shows.
    EXPECT_EQ(page.m_nthTimeEdit->text(), QStringLiteral(" "));
    EXPECT_EQ(page.m_startIndexEdit->text(), QStringLiteral("1"));
}

// Two flags for three rows: the third row has none, so it shows unchecked instead of being read
// past the end. The store then writes one flag per row, adding the missing false.
TEST_F(SetupSimTimesTimeDependent, FlagsAreReadOnlyWithinTheirLength)
{
    UseTimeDependentGrid({1e-9, 2e-9, 3e-9}, {false, true});
    Show();
    EXPECT_EQ(CheckedRows(page.m_tdepSimulationTimesListView), std::vector<int>{2});
    Store();
    EXPECT_EQ(Times().computeSpectrumFlags, (std::vector<bool>{false, true, false}));
}

// Checking starts at the start row and goes on in steps of the interval: "3" from "2" gives 2, 5
// and 8, as 11 is past the ten rows. Row 3 stays checked throughout, because the button adds
// checks and clears none. An interval or start below 1, a start past the end or text that is no
// int changes nothing. For 2147483647 from 10, the next row would overflow an int, yet row 10 is
// still checked.
TEST_F(SetupSimTimesTimeDependent, RegularIntervalsCheckEveryNthRowFromTheStart)
{
    std::vector<double> times;
    for (int i = 1; i <= 10; ++i)
        times.push_back(i * 1e-10);
    const struct {
        const char* interval;
        const char* start;
        std::vector<int> checked;  // with row 3 checked before
    } cases[] = {
        {"3", "2", {2, 3, 5, 8}},
        {"4", "1", {1, 3, 5, 9}},
        {"1", "9", {3, 9, 10}},
        {"1", "10", {3, 10}},
        {"1", "11", {3}},
        {"0", "1", {3}},
        {"-2", "1", {3}},
        {"2", "0", {3}},
        {"2147483647", "10", {3, 10}},
        {"99999999999", "1", {3}},
        {" ", "1", {3}},
        {"2", "x", {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.interval) + " from " + c.start);
        // Fresh flags for each case, so that checks made by the previous one do not carry over.
        UseTimeDependentGrid(times, std::vector<bool>(10, false));
        Times().computeSpectrumFlags[2] = true;
        Show();
        // Set as text: the page must cope with what the validator lets stand.
        page.m_nthTimeEdit->setText(QString::fromLatin1(c.interval));
        page.m_startIndexEdit->setText(QString::fromLatin1(c.start));
        Click(&page, "m_selectBtn");
        EXPECT_EQ(CheckedRows(page.m_tdepSimulationTimesListView), c.checked);
    }
}

// Each click works on the checks the one before left: the last-time button adds row 4 to row 2,
// then all rows are checked, then none. A cleared grid still stores four false flags, not an empty
// list.
TEST_F(SetupSimTimesTimeDependent, SelectionButtonsCheckAndClearTheGrid)
{
    UseTimeDependentGrid({1e-9, 2e-9, 3e-9, 4e-9}, {false, true, false, false});
    Show();
    Click(&page, "m_selectLastTimeBtn");
    EXPECT_EQ(CheckedRows(page.m_tdepSimulationTimesListView), (std::vector<int>{2, 4}));
    Click(&page, "m_selectAllBtn");
    EXPECT_EQ(CheckedRows(page.m_tdepSimulationTimesListView), (std::vector<int>{1, 2, 3, 4}));
    Click(&page, "m_selectNoneBtn");
    EXPECT_TRUE(CheckedRows(page.m_tdepSimulationTimesListView).empty());
    Store();
    EXPECT_EQ(Times().computeSpectrumFlags, std::vector<bool>(4, false));

    // Without rows there is no last one to check; the click has to pass without touching a row.
    UseTimeDependentGrid({}, {});
    Show();
    Click(&page, "m_selectLastTimeBtn");
    EXPECT_EQ(page.m_tdepSimulationTimesListView->topLevelItemCount(), 0);
}

// The order {3, 1} is the telling part: a steady-state store would write {1, 3}. The grid values
// have more digits than a short text shows, so a store that read them back from rounded text would
// change them.
TEST_F(SetupSimTimesTimeDependent, StoreLeavesTheHydroTimeIndices)
{
    Times().hydroTimeIndices = {3, 1};
    UseTimeDependentGrid({1.0 / 3.0 * 1e-9, 2e-9, 2.9999999e-9}, {true, false, true});
    ExpectShowAndStoreKeep(mainWindow, page, Times());
    EXPECT_EQ(Times().hydroTimeIndices, (std::vector<int>{3, 1}));
}

// Flags belong to row positions, so they cannot outlive a change of the grid: with 5e-10 put in
// front, the check on row 1 would move from 1e-9 to 5e-10. Apply and OK both clear them; Apply
// keeps the editor open and OK closes it.
TEST_F(SetupSimTimesEditor, ApplyingANewGridClearsEveryCheck)
{
    UseTimeDependentGrid({1e-9, 2e-9, 3e-9}, {true, false, true});
    Show();
    Click(&page, "m_editTimesButton");
    ASSERT_TRUE(Editor().isVisible());
    EXPECT_EQ(Editor().windowTitle(), QStringLiteral("Simulation Times"));
    // Below the three stored rows.
    TypeRows(Editor(), {{""}, {""}, {""}, {"4e-9"}, {"0.5e-9"}});
    Click(&Editor(), "m_applyBtn");
    EXPECT_TRUE(Editor().isVisible());
    QTreeWidget* grid = page.m_tdepSimulationTimesListView;
    // The two new times were typed as 4e-9 and then 0.5e-9 at the end; the grid takes them in
    // ascending order.
    EXPECT_EQ(ColumnTexts(grid, 1), (QStringList{"5e-10", "1e-09", "2e-09", "3e-09", "4e-09"}));
    EXPECT_TRUE(CheckedRows(grid).empty());

    // Checks rows again, so that OK has something to clear.
    Click(&page, "m_selectLastTimeBtn");
    Click(&page, "m_selectAllBtn");
    // Five blanks now, since the editor holds the five applied rows; a blank leaves its cell as it
    // is.
    TypeRows(Editor(), {{""}, {""}, {""}, {""}, {""}, {"6e-9"}});
    Click(&Editor(), "m_okBtn");
    EXPECT_FALSE(Editor().isVisible());
    EXPECT_EQ(grid->topLevelItemCount(), 6);
    EXPECT_TRUE(CheckedRows(grid).empty());

    Store();
    EXPECT_EQ(Times().numTdepTimes, 6);
    EXPECT_EQ(Times().computeSpectrumFlags, std::vector<bool>(6, false));
    EXPECT_EQ(Values(Times().tdepTimeGrid),
              (std::vector<std::vector<double>>{{5e-10}, {1e-9}, {2e-9}, {3e-9}, {4e-9}, {6e-9}}));
}

// 2e10 is above the upper limit of 1e10, so OK applies nothing: the page keeps its old grid and
// checks, and the later store writes that grid without a second warning.
TEST_F(SetupSimTimesEditor, OkWithATimeOutOfRangeWarnsOnceAndStaysOpen)
{
    UseTimeDependentGrid({1e-9, 2e-9}, {true, true});
    Show();
    Click(&page, "m_editTimesButton");
    Editor().ClearTable();
    TypeRows(Editor(), {{"2e10"}});
    // Drops whatever came up while typing, so the list holds only what OK itself reports.
    messages.texts.clear();
    Click(&Editor(), "m_okBtn");
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral(
                                  "Table entry lies outside of allowable range of [ 0 , 1e+10 ] \n\n  row = 1 , column = 1")
                                  .trimmed()});
    EXPECT_TRUE(Editor().isVisible());
    EXPECT_EQ(CheckedRows(page.m_tdepSimulationTimesListView), (std::vector<int>{1, 2}));
    messages.texts.clear();
    Store();
    EXPECT_EQ(Values(Times().tdepTimeGrid), (std::vector<std::vector<double>>{{1e-9}, {2e-9}}));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupSimTimesEditor, TimesEditorIsSetUpForSecondsOnALogarithmicGrid)
{
    UseTimeDependentGrid({1e-9, 2e-9}, {false, false});
    Show();
    Click(&page, "m_editTimesButton");
    QTableWidget* grid = Grid(Editor());
    ASSERT_EQ(grid->columnCount(), 1);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Simulation Time"));
    EXPECT_EQ(Editor().objectName(), QStringLiteral("min1t"));
    EXPECT_FALSE(MenuTitles(Editor()).contains(QStringLiteral("&Plot")));
    // The spacing dialog is opened before its buttons are looked at, so the checked one is what a
    // user would meet.
    Click(&Editor(), "m_setXGridBtn");
    EXPECT_TRUE(Editor().XGridDialog().isVisible());
    EXPECT_TRUE(Editor().XGridDialog().m_logSpacingRadio->isChecked());
    EXPECT_EQ(Editor().XGridDialog().m_logSpacingRadio->text(), QStringLiteral("Logarithmic"));
}

// A store neither takes over nor checks the typed rows: 2e10 would be refused by OK, but here it
// raises no message. The text stays in the third and fourth row, 2 and 3 counted from zero, and
// the set gets the page's own grid.
TEST_F(SetupSimTimesEditor, StoreLeavesRowsStillBeingTypedInTheEditor)
{
    UseTimeDependentGrid({1e-9, 3e-9}, {true, false});
    Show();
    Click(&page, "m_editTimesButton");
    TypeRows(Editor(), {{""}, {""}, {"2e10"}, {"5e-10"}});
    messages.texts.clear();
    Store();
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(CellText(Editor(), 2, 0).trimmed(), QStringLiteral("2.000e+10"));
    EXPECT_EQ(CellText(Editor(), 3, 0).trimmed(), QStringLiteral("5.000e-10"));
    EXPECT_EQ(Values(Times().tdepTimeGrid), (std::vector<std::vector<double>>{{1e-9}, {3e-9}}));
}

TEST_F(SetupSimTimesEditor, LeavingThePageClosesTheEditor)
{
    UseTimeDependentGrid({1e-9, 2e-9}, {false, false});
    Show();
    Click(&page, "m_editTimesButton");
    Click(&Editor(), "m_setXGridBtn");
    // Without this, the checks after hiding would also pass for an editor that never opened.
    ASSERT_TRUE(Editor().isVisible());
    Store();
    page.hide();
    EXPECT_FALSE(Editor().isVisible());
    EXPECT_FALSE(Editor().XGridDialog().isVisible());
}

// The file runs from 1e-9 to 5e-9. A grid from 0.5e-9 only brings the extrapolation warning, and
// 5.0004e-9 passes quietly, as it is over by less than a hundredth of a percent. A grid from 6e-9
// to 8e-9 lies wholly outside and marks the run. An empty grid is treated as lying before the
// file. The "not possible" text returns at every store, the extrapolation warning once a visit.
TEST_F(SetupSimTimesRange, GridsOutsideTheFileTimesWarnAndMarkTheRun)
{
    mainWindow.hydroFileData.times = {1e-9, 2e-9, 3e-9, 4e-9, 5e-9};
    const struct {
        std::vector<double> grid;
        std::vector<QString> firstStore;
        std::vector<QString> secondStore;
        bool outside;
    } cases[] = {
        {{0.5e-9, 4e-9}, {kBelowFirstFileTime}, {}, false},
        {{1e-9, 5.0004e-9}, {}, {}, false},
        {{6e-9, 8e-9}, {kAboveLastFileTime, kStartsAfterFile}, {kStartsAfterFile}, true},
        {{}, {kBelowFirstFileTime, kEndsBeforeFile}, {kEndsBeforeFile}, true},
    };
    for (const auto& c : cases) {
        // Calling back() on an empty vector is undefined, hence the 0.0 for the empty grid.
        SCOPED_TRACE(c.grid.size() > 0 ? c.grid.back() : 0.0);
        UseTimeDependentGrid(c.grid, std::vector<bool>(c.grid.size(), false));
        // Two visits: each new visit warns about extrapolation once again.
        for (int visit = 0; visit < 2; ++visit) {
            Show();
            // Messages raised by the show are dropped, so the list below holds those of one store.
            messages.texts.clear();
            Store();
            EXPECT_EQ(messages.texts, Stripped(c.firstStore));
            EXPECT_EQ(Times().timesOutsideRange, c.outside);
            messages.texts.clear();
            Store();
            EXPECT_EQ(messages.texts, Stripped(c.secondStore));
            EXPECT_EQ(Times().timesOutsideRange, c.outside);
        }
    }
}

TEST_F(SetupSimTimesRange, FileWithoutTimesIsNotCompared)
{
    mainWindow.hydroFileData.times.clear();
    UseTimeDependentGrid({6e-9, 8e-9}, {false, false});
    // Set beforehand to show that the store resets the mark: with no file times there is nothing
    // for 6e-9 to 8e-9 to lie outside of.
    Times().timesOutsideRange = true;
    Show();
    EXPECT_EQ(page.m_hydroTimesListView->topLevelItemCount(), 0);
    Store();
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_FALSE(Times().timesOutsideRange);
}

// The read's status 3 comes back from ShowAsHost, the user gets one message naming the file, and
// the list stays empty although an index is stored.
TEST_F(SetupSimTimesRange, AnUnreadableFileLeavesThePageHidden)
{
    mainWindow.hydroFile.result = 3;
    Times().hydroTimeIndices = {1};
    EXPECT_EQ(mainWindow.ShowAsHost(page), 3);
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(page.m_hydroTimesListView->topLevelItemCount(), 0);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Unable to read the hydro file \n/data/run.exo").trimmed()});
}

}  // namespace
}  // namespace didevod::test
