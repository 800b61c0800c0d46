/*
 * Drives the backlighter page through its widgets, against a workspace held by a fake main window,
 * and checks widget state, messages and stored values. Tests usually change the workspace first,
 * call ShowAsHost so that the page reloads from it, then click or type, and call StorePageParams
 * to write back. Steps made in the modal time-step dialog live in the page's list until that
 * store, whereas the profile buttons change the detector's projection code at once. A refused
 * store returns 1 with one message and leaves the spectral type and steps in the workspace alone.
 */
#include "setup/add_backlighter_time_dlg_impl.h"
#include "setup/backlighter_params_wgt_impl.h"
#include "setup/backlighter_time_list_view_item.h"
#include "tests/setup/modal_dialog.h"
#include "tests/setup/page_harness.h"
#include "tests/setup/setup_fixtures.h"
#include "tests/support/temp_dir.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace didevod::test {
namespace {

using Type = BacklighterRunParams::SpectralType;
using Dialog = AddBacklighterTimeDlgImpl;

// Indexed by the SpectralType value, so the order must follow the enum:
// ChooseType(Type::kExternalRadSource) clicks entry 4. There is no bounds check, so a new type
// needs an entry here before a test can choose it.
const char* const kTypeButtons[] = {"m_noneButton",          "m_lineButton",         "m_continuumButton",
                                    "m_lineContinuumButton", "m_useExtRadSrcButton", "m_fileButton"};

// Follows the linked list in its stored order, which can differ from the sorted rows that
// Column(0) reads. An empty list has a null head and gives an empty vector.
std::vector<double> StoredTimes(const BacklighterRunParams& params)
{
    std::vector<double> times;
    for (const BacklighterTimeRecord* step = params.timeSteps.head(); step != nullptr; step = step->next)
        times.push_back(step->time);
    return times;
}

// Appends straight to the workspace and bypasses the page, so call ShowAsHost afterwards, or the
// page will not have the new row.
void AddStoredStep(BacklighterRunParams& params, double time)
{
    params.timeSteps.AddNewItem()->time = time;
}

// A Backlighter page on a fresh workspace, shown as the host shows it.
class BacklighterPage : public testing::Test {
protected:
    // The members are complete before this body runs, so the page already exists and can be loaded
    // from the new workspace.
    BacklighterPage() { mainWindow.ShowAsHost(page); }

    WorkspaceRunParams& Params() { return mainWindow.Params(); }
    BacklighterRunParams& Backlighter() { return Params().backlighter; }
    QTreeWidget* List() { return page.m_spectralListView; }

    // Returns one column's texts from top to bottom in the order of display. Hidden columns can be
    // read too, because the items keep their texts.
    QStringList Column(int column)
    {
        QStringList texts;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            texts << List()->topLevelItem(i)->text(column);
        return texts;
    }

    QStringList VisibleColumns()
    {
        QStringList visible;
        for (int column = 0; column < List()->columnCount(); ++column) {
            if (!List()->isColumnHidden(column))
                visible << List()->headerItem()->text(column);
        }
        return visible;
    }

    void ChooseType(int type) { Click(&page, kTypeButtons[type]); }

    // Runs the time-step dialog from `button`, lets `fill` type into it and
    // clicks OK; true when the dialog ran.
    bool RunDialog(const std::function<void()>& open, const std::function<void(Dialog&)>& fill)
    {
        // The fill callback runs while the dialog is open, and OK is clicked last. A true result
        // does not prove that OK was accepted, so callers check the rows or the held values as
        // well.
        return WhileModal<Dialog>(open, [&](Dialog& dialog) {
            fill(dialog);
            Click(&dialog, "m_okButton");
        });
    }

    bool AddStep(const char* time, const std::function<void(Dialog&)>& more = {})
    {
        return RunDialog([&] { Click(&page, "m_addButton"); },
                         [&](Dialog& dialog) {
                             TypeInto(&dialog, "m_timeEdit", QString::fromLatin1(time));
                             // The time is typed before the extra fields. Calling an empty
                             // std::function throws, so the default argument has to be tested
                             // first.
                             if (more)
                                 more(dialog);
                         });
    }

    // The row counts in displayed order, after sorting by time, and must exist, because
    // topLevelItem returns null beyond the end. Clearing first leaves this row as the only one
    // selected even if the list allows several.
    void Select(int row)
    {
        List()->clearSelection();
        List()->topLevelItem(row)->setSelected(true);
    }

    // Reading the fixture changes only the workspace; showing the page again is what brings the
    // values into its widgets.
    void LoadFixture(const char* name)
    {
        ReadSetupFixture(mainWindow, name);
        mainWindow.ShowAsHost(page);
    }

    // Declared before the page, which takes it by reference: it is built first and destroyed last,
    // so the reference holds for the page's whole life.
    FakeMainWindow mainWindow;
    PageMessages messages;
    BacklighterParamsWgtImpl page{nullptr, mainWindow};
};

using SetupBacklighterPage = BacklighterPage;
using SetupBacklighterTimeSteps = BacklighterPage;
using SetupBacklighterSpot = BacklighterPage;
using SetupBacklighterBoundary = BacklighterPage;

TEST_F(SetupBacklighterPage, ANewWorkspaceShowsNoBacklighterWithAUniformSpot)
{
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Set Backlighter Parameters"));
    EXPECT_TRUE(page.m_noneButton->isChecked());
    EXPECT_TRUE(page.m_uniformBLBtn->isChecked());
    EXPECT_FALSE(page.m_finiteSizeGroupBox->isEnabled());
    // The group box is disabled, which makes isEnabled false for everything inside it. isEnabledTo
    // looks at the button's own state below the group and so shows that it is disabled in its own
    // right.
    EXPECT_FALSE(page.m_distributedBLBtn->isEnabledTo(page.m_finiteSizeGroupBox));
    EXPECT_EQ(page.m_spotSizeParamsWgtStack->currentIndex(), 0);
    const struct {
        const char* edit;
        const char* text;
    } fields[] = {{"m_spotRadiuslLneEdit", "100"},     {"m_numRadialPointsLineEdit", "2"},
                  {"m_numAzimuthPointsLineEdit", "2"}, {"m_superGaussExpLineEdit", "1"},
                  {"m_foilAngleLineEdit", "90"},       {"m_uniformSpotRadiuslLneEdit", "10"}};
    for (const auto& field : fields)
        EXPECT_EQ(Child<QLineEdit>(&page, field.edit)->text(), QString::fromLatin1(field.text)) << field.edit;
    EXPECT_EQ(page.m_filePhotEnergyUnitsCombo->currentText(), QStringLiteral("eV"));
    EXPECT_EQ(page.m_fileIntensityUnitsCombo->currentText(), QStringLiteral("erg/cm2/s/ster/eV"));
    // Compares pointers: the accessor must hand out the very widget that carries this object name,
    // not another radio button.
    EXPECT_EQ(page.UniformBLButton(), Child<QRadioButton>(&page, "m_uniformBLBtn"));
}

TEST_F(SetupBacklighterPage, HelpBackAndNextFollowTheNavigationTable)
{
    Click(&page, "m_helpButton");
    Click(&page, "m_backButton");
    Click(&page, "m_nextButton");
    // The page is not shown again after this change, so the second Back proves that the target is
    // looked up at the click: the first went to OnDetectorBtn, this one goes to
    // OnKineticsModelBtn.
    Params().simType.hydroModelId = SimTypeRunParams::kSingleCell;
    Click(&page, "m_backButton");
    EXPECT_EQ(mainWindow.calls, (std::vector<std::string>{"help setup/backlighter.html", "OnDetectorBtn",
                                                          "OnSpectralGridBtn", "OnKineticsModelBtn"}));
}

// Each spectral type: the columns shown, what is enabled, and "Add..." for
// a list with one step.
TEST_F(SetupBacklighterPage, EachSpectralTypeShowsItsColumnsAndEnablesItsParts)
{
    const QString time = QStringLiteral("Time (s)");
    const QStringList line{QStringLiteral("Line Min Photon E (eV)"), QStringLiteral("Line Max Photon E (eV)"),
                           QStringLiteral("Line Brightness T (eV)")};
    const QString continuum = QStringLiteral("Continuum T (eV)");
    // The order of the cases matters. Types without steps leave the Add button as it was, so kNone
    // and kExternalRadSource expect true only because a type that enables Add came before them.
    // kFile stays last because its single step turns Add off. Starting with kLine also makes kNone
    // prove that shown columns are hidden again.
    const struct Case {
        int type;
        QStringList columns;
        bool boundary, units, finiteSize, timeSteps, add;
    } cases[] = {
        {Type::kLine, QStringList{time} + line, false, false, true, true, true},
        {Type::kNone, {time}, false, false, false, false, true},
        {Type::kContinuum, {time, continuum}, false, false, true, true, true},
        {Type::kLineAndContinuum, QStringList{time} + line + QStringList{continuum}, false, false, true, true, true},
        {Type::kExternalRadSource, {time}, true, false, true, false, true},
        {Type::kFile, {time, QStringLiteral("File Intensity Mult."), QStringLiteral("Filepath")}, false, true, true,
         true, false},
    };
    // One step is enough to separate the types: a file backlighter then has all it may take and
    // disables Add, while the line and continuum types still accept more.
    AddStoredStep(Backlighter(), 1e-9);
    mainWindow.ShowAsHost(page);
    for (const Case& c : cases) {
        SCOPED_TRACE(kTypeButtons[c.type]);
        ChooseType(c.type);
        EXPECT_EQ(VisibleColumns(), c.columns);
        EXPECT_EQ(page.m_extRadSourceCombo->isEnabled(), c.boundary);
        EXPECT_EQ(page.m_fileUnitsGroupBox->isEnabled(), c.units);
        EXPECT_EQ(page.m_finiteSizeGroupBox->isEnabled(), c.finiteSize);
        EXPECT_EQ(page.m_timeDepParamsGroupBox->isEnabled(), c.timeSteps);
        // Asked relative to the group box, since the whole group is disabled for kNone and
        // kExternalRadSource and isEnabled would be false there whatever the button's own state.
        EXPECT_EQ(page.m_addButton->isEnabledTo(page.m_timeDepParamsGroupBox), c.add);
    }
}

// A hidden column comes back with the width it had.
TEST_F(SetupBacklighterPage, AColumnShownAgainKeepsItsWidth)
{
    using Column = BacklighterTimeListViewItem::Column;
    ChooseType(Type::kLine);
    EXPECT_EQ(List()->columnWidth(Column::kLineMinPhotonEnergy), 110);
    // 150 differs from the initial 110, so the last check can tell a remembered width from a reset
    // one. Qt reports width 0 for a hidden column, so the width is read only after the column is
    // shown again.
    List()->setColumnWidth(Column::kLineMinPhotonEnergy, 150);
    ChooseType(Type::kContinuum);
    ASSERT_TRUE(List()->isColumnHidden(Column::kLineMinPhotonEnergy));
    ChooseType(Type::kLineAndContinuum);
    EXPECT_EQ(List()->columnWidth(Column::kLineMinPhotonEnergy), 150);
    EXPECT_EQ(List()->columnWidth(Column::kContinuumTemp), 130);
}

TEST_F(SetupBacklighterTimeSteps, AFileBacklighterTakesOneStep)
{
    ChooseType(Type::kFile);
    EXPECT_TRUE(page.m_addButton->isEnabled());
    ASSERT_TRUE(AddStep("1e-9", [](Dialog& dialog) { TypeInto(&dialog, "m_filepathEdit", QStringLiteral("a.txt")); }));
    EXPECT_FALSE(page.m_addButton->isEnabled());
    // Neither of these types uses steps, so the button must keep the disabled state that the one
    // file step gave it.
    ChooseType(Type::kNone);
    ChooseType(Type::kExternalRadSource);
    EXPECT_FALSE(page.m_addButton->isEnabledTo(page.m_timeDepParamsGroupBox))
        << "types without steps leave Add as it was";
    // The time-step group is disabled under the external source, and a disabled Delete button
    // would ignore the click, so a type with steps has to be chosen first. Removing the only row
    // then makes room for a new one.
    ChooseType(Type::kFile);
    Select(0);
    Click(&page, "m_deleteButton");
    EXPECT_TRUE(page.m_addButton->isEnabled());
    ASSERT_TRUE(AddStep("2e-9"));
    EXPECT_FALSE(page.m_addButton->isEnabled());
    // The row added above is still in the list, so it is the change of type alone that enables Add
    // again.
    ChooseType(Type::kLine);
    EXPECT_TRUE(page.m_addButton->isEnabled());
}

// The spectral type chosen with no steps or with steps of one time, then
// the page stored.
TEST_F(SetupBacklighterTimeSteps, TypesThatUseStepsNeedDistinctTimes)
{
    const QString none = QStringLiteral("No data has been entered for the backlighter times.");
    const QString duplicate = QStringLiteral("Duplicate time steps have been entered.");
    // The repeated time need not be next to its twin: 1e-9, 2e-9, 1e-9 is refused. With kNone the
    // same kind of repeat passes, because the steps are not checked for a type that does not use
    // them. An empty message means that none may appear.
    const struct Case {
        int type;
        std::vector<double> times;
        int result;
        QString message;
    } cases[] = {
        {Type::kLine, {}, 1, none},
        {Type::kContinuum, {}, 1, none},
        {Type::kLineAndContinuum, {}, 1, none},
        {Type::kFile, {}, 1, none},
        {Type::kNone, {}, 0, {}},
        {Type::kExternalRadSource, {}, 0, {}},
        {Type::kLine, {1e-9, 2e-9, 1e-9}, 1, duplicate},
        {Type::kNone, {1e-9, 1e-9}, 0, {}},
        {Type::kContinuum, {1e-9, 2e-9, 3e-9}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kTypeButtons[c.type]);
        // Each case starts from defaults, which drops the steps and the type left by the one
        // before. Without it the continuum case would still hold an older 1e-9 and be refused as a
        // duplicate.
        Backlighter().SetDefaults(&Params());
        for (const double time : c.times)
            AddStoredStep(Backlighter(), time);
        mainWindow.ShowAsHost(page);
        messages.texts.clear();
        ChooseType(c.type);
        EXPECT_EQ(page.StorePageParams(false), c.result);
        EXPECT_EQ(messages.texts, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // A refused store must not write even the type, so the workspace keeps the kNone that
        // SetDefaults gave it although another button is checked.
        EXPECT_EQ(Backlighter().spectralType, c.result == 0 ? c.type : Type::kNone);
    }
}

TEST_F(SetupBacklighterTimeSteps, AStepEditedToAnotherStepsTimeIsADuplicate)
{
    ChooseType(Type::kLine);
    ASSERT_TRUE(AddStep("1e-9"));
    ASSERT_TRUE(AddStep("2e-9"));
    Select(1);
    // The dialog accepts the repeated time, since it looks at one step and not at the rest of the
    // list. Both rows then read 1e-09, and the duplicate is found only when the page is stored.
    ASSERT_TRUE(RunDialog([&] { Click(&page, "m_editButton"); },
                          [](Dialog& dialog) { TypeInto(&dialog, "m_timeEdit", QStringLiteral("1e-9")); }));
    EXPECT_EQ(Column(0), (QStringList{"1e-09", "1e-09"}));
    EXPECT_EQ(page.StorePageParams(false), 1);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Duplicate time steps have been entered.")});
    // Both steps exist only as rows of the page; the refused store copied none of them into the
    // workspace.
    EXPECT_TRUE(StoredTimes(Backlighter()).empty());
}

TEST_F(SetupBacklighterTimeSteps, EditAndDeleteActOnTheSelectedStepOnly)
{
    ChooseType(Type::kLine);
    // Added out of order so that the rows, sorted as 1, 2, 3, differ from the order of entry,
    // which the stored list keeps.
    for (const char* time : {"3", "1", "2"})
        ASSERT_TRUE(AddStep(time));
    // Without a selection Edit must open no dialog at all, and the Delete below must remove
    // nothing.
    EXPECT_FALSE(WhileModal<Dialog>([&] { Click(&page, "m_editButton"); }, [](Dialog&) {})) << "no selection";
    Click(&page, "m_deleteButton");
    EXPECT_EQ(Column(0), (QStringList{"1", "2", "3"}));

    Select(1);
    Click(&page, "m_deleteButton");
    EXPECT_EQ(Column(0), (QStringList{"1", "3"}));
    // Calls the double-click slot directly with its item, so the edit is checked without any row
    // being selected first. After the deletion row 1 is the step at time 3, which is therefore the
    // one that gets brightness 750.
    const bool edited = RunDialog(
        [&] { page.OnDoubleClickSpectralListViewItem(List()->topLevelItem(1)); },
        [](Dialog& dialog) { TypeInto(&dialog, "m_lineBrightnessTempEdit", QStringLiteral("750")); });
    ASSERT_TRUE(edited);
    EXPECT_EQ(Column(BacklighterTimeListViewItem::kLineBrightnessTemp), (QStringList{"500", "750"}));
    ASSERT_EQ(page.StorePageParams(false), 0);
    // The workspace holds 3 before 1, the order in which they were added, while the rows show 1
    // before 3. That is why the head of the list is the edited step with 750.
    EXPECT_EQ(StoredTimes(Backlighter()), (std::vector<double>{3, 1}));
    EXPECT_EQ(Backlighter().timeSteps.head()->lineBrightnessTemp, 750.0);
}

// Add, Edit then Cancel, Add, and a refused OK: each use starts from the
// values the dialog holds.
TEST_F(SetupBacklighterTimeSteps, TheDialogStartsFromTheLastStepItTook)
{
    ChooseType(Type::kLineAndContinuum);
    ASSERT_TRUE(AddStep("1e-9", [](Dialog& dialog) { TypeInto(&dialog, "m_contDriveTempEdit", "800"); }));
    // Only the maximum is typed here, so this step takes over the continuum temperature of 800
    // from the step before. The dialog now holds 4e-9, 800 and 1200.
    ASSERT_TRUE(AddStep("4e-9", [](Dialog& dialog) { TypeInto(&dialog, "m_lineMaxPhotonEnergyEdit", "1200"); }));
    // Selects the first step, not the last one taken, so Edit has to load 1e-09, 800 and 1010 from
    // the row in place of the held 4e-9 and 1200.
    Select(0);
    QStringList shownForEdit;
    WhileModal<Dialog>([&] { Click(&page, "m_editButton"); },
                       [&](Dialog& dialog) {
                           shownForEdit = {dialog.m_timeEdit->text(), dialog.m_contDriveTempEdit->text(),
                                           dialog.m_lineMaxPhotonEnergyEdit->text()};
                           TypeInto(&dialog, "m_timeEdit", QStringLiteral("9e-9"));
                           Click(&dialog, "m_cancelButton");
                       });
    EXPECT_EQ(shownForEdit, (QStringList{"1e-09", "800", "1010"}));
    EXPECT_EQ(Column(0), (QStringList{"1e-09", "4e-09"})) << "a cancelled edit changes nothing";

    // Opening the edit made the selected step the held one, and Cancel does not bring back the
    // step held earlier. Add therefore starts from 1e-09 and 1010, not from 4e-09 and 1200.
    QStringList shownForAdd;
    WhileModal<Dialog>([&] { Click(&page, "m_addButton"); },
                       [&](Dialog& dialog) {
                           shownForAdd = {dialog.m_timeEdit->text(), dialog.m_contDriveTempEdit->text(),
                                          dialog.m_lineMaxPhotonEnergyEdit->text()};
                           TypeInto(&dialog, "m_timeEdit", QStringLiteral("2e-9"));
                           Click(&dialog, "m_okButton");
                       });
    EXPECT_EQ(shownForAdd, (QStringList{"1e-09", "800", "1010"})) << "the edited step's values";

    // A brightness of 0.05 is below the minimum of 0.1, so OK is refused and the dialog stays
    // open; the Cancel that follows is needed to end the modal run.
    WhileModal<Dialog>([&] { Click(&page, "m_addButton"); },
                       [&](Dialog& dialog) {
                           TypeInto(&dialog, "m_timeEdit", QStringLiteral("5e-9"));
                           TypeInto(&dialog, "m_lineBrightnessTempEdit", QStringLiteral("0.05"));
                           Click(&dialog, "m_okButton");
                           Click(&dialog, "m_cancelButton");
                       });
    // The time 5e-9 was valid but came with a refused field, so it was not taken: the held step is
    // still the 2e-9 accepted before, and no fourth row appears.
    EXPECT_EQ(page.TimeStepDialog().HeldValues().time, 2e-9);
    EXPECT_EQ(page.TimeStepDialog().HeldValues().continuumDriveTemp, 800.0);
    EXPECT_EQ(Column(0), (QStringList{"1e-09", "2e-09", "4e-09"}));
}

TEST_F(SetupBacklighterTimeSteps, RowsAreOrderedByTimeAndTheStoredListKeepsItsOrder)
{
    LoadFixture("backlit_line_continuum.spw");
    EXPECT_TRUE(page.m_lineContinuumButton->isChecked());
    EXPECT_EQ(Column(0), (QStringList{"2e-10", "1e-09", "3e-09"}));
    EXPECT_EQ(Column(BacklighterTimeListViewItem::kLineMinPhotonEnergy), (QStringList{"1100", "1200", "1300"}));
    ASSERT_EQ(page.StorePageParams(false), 0);
    // The stored order differs from the rows shown above, where 2e-10 comes first: sorting is for
    // display and must not reorder the workspace.
    EXPECT_EQ(StoredTimes(Backlighter()), (std::vector<double>{1e-9, 2e-10, 3e-9}));

    // 10 is added before 9 because a comparison of texts would put "10" ahead of "9". The expected
    // rows show that times are compared as numbers.
    ASSERT_TRUE(AddStep("10"));
    ASSERT_TRUE(AddStep("9"));
    EXPECT_EQ(Column(0), (QStringList{"2e-10", "1e-09", "3e-09", "9", "10"}));
}

// A field typed under a spectral type and a profile, then the page stored.
TEST_F(SetupBacklighterSpot, OnlyTheFieldsOfTheChosenProfileAreRead)
{
    const auto range = RangeMessage;
    // The cases that expect fields to be read use kExternalRadSource because it enables the spot
    // fields but needs no time steps. A line backlighter would be refused for its missing times
    // instead. The value 2e1 is taken as the integer 20, while 2.5 is refused because it is not
    // whole.
    const struct Case {
        const char* name;
        int type;
        bool distributed;
        const char* edit;
        const char* typed;
        QString message;
    } cases[] = {
        {"one radial point", Type::kExternalRadSource, true, "m_numRadialPointsLineEdit", "1",
         range("Number of radial points:", "[ 2 , 20 ]")},
        {"a fraction of a radial point", Type::kExternalRadSource, true, "m_numRadialPointsLineEdit", "2.5",
         QStringLiteral("Problem Converting Value to a Integer\n\nAt Label:  Number of radial points:")},
        {"radial points with an exponent", Type::kExternalRadSource, true, "m_numRadialPointsLineEdit", "2e1", {}},
        {"too many azimuthal points", Type::kExternalRadSource, true, "m_numAzimuthPointsLineEdit", "13",
         range("Number of azimuthal points:", "[ 2 , 12 ]")},
        {"a spot radius of 0", Type::kExternalRadSource, true, "m_spotRadiuslLneEdit", "0",
         range("Spot radius (1/e value):", "[ 0.001 , 1e+07 ]")},
        {"an exponent above the range", Type::kExternalRadSource, true, "m_superGaussExpLineEdit", "1001",
         range("Superguassian exponent:", "[ 0 , 1000 ]")},
        {"a flat foil", Type::kExternalRadSource, true, "m_foilAngleLineEdit", "180",
         range("Angle of foil w.r.t. the vertical:", "[ 0.1 , 179.9 ]")},
        {"a uniform radius is not read for a distributed spot", Type::kExternalRadSource, true,
         "m_uniformSpotRadiuslLneEdit", "none", {}},
        {"a uniform radius of 0", Type::kExternalRadSource, false, "m_uniformSpotRadiuslLneEdit", "0",
         range("Spot radius:", "[ 0.001 , 1e+07 ]")},
        {"distributed fields are not read for a uniform spot", Type::kExternalRadSource, false,
         "m_numRadialPointsLineEdit", "many", {}},
        {"no spot field is read without a backlighter", Type::kNone, true, "m_numRadialPointsLineEdit", "1", {}},
        {"nor for a uniform spot", Type::kNone, false, "m_uniformSpotRadiuslLneEdit", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile is not clicked but follows from the detector's projection code when the page
        // loads: 2 selects the distributed spot and 1 the uniform one.
        Params().detector.projectionGeometry = c.distributed ? 2 : 1;
        // Loading again replaces what the previous case typed. Otherwise a refused entry, such as
        // 13 azimuthal points, could still be in its field and produce a message in the next case.
        mainWindow.ShowAsHost(page);
        messages.texts.clear();
        ChooseType(c.type);
        TypeInto(&page, c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(page.StorePageParams(false), c.message.isEmpty() ? 0 : 1);
        EXPECT_EQ(messages.texts, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    // The later cases either stored this same 20 or did not read the field, so the "many" and the
    // "1" typed into it afterwards never reached the workspace.
    EXPECT_EQ(Backlighter().numRadialPoints, 20) << "from the case with an exponent";
}

// The detector's projection code decides the profile buttons; the buttons
// change it in the workspace at once.
TEST_F(SetupBacklighterSpot, TheProjectionCodeChoosesTheProfile)
{
    // Code 0 offers only the uniform profile and code 3 only the distributed one; 1 and 2 offer
    // both and are the pair the buttons switch between. The values expected after a click count
    // only where that button is enabled.
    const struct Case {
        int projection;
        bool uniformChecked, uniformEnabled, distributedChecked, distributedEnabled;
        int stackPage;
        int afterUniformClick, afterDistributedClick;
    } cases[] = {
        {0, true, true, false, false, 0, 0, 0},
        {1, true, true, false, true, 0, 1, 2},
        {2, false, true, true, true, 1, 1, 2},
        {3, false, false, true, true, 1, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projection);
        Params().detector.projectionGeometry = c.projection;
        mainWindow.ShowAsHost(page);
        // Checking a radio button while loading can fire the same signals as a click; these must
        // not write a code back.
        EXPECT_EQ(Params().detector.projectionGeometry, c.projection) << "loading changes nothing";
        ChooseType(Type::kLine);  // no profile is chosen without a backlighter
        EXPECT_EQ(page.m_uniformBLBtn->isChecked(), c.uniformChecked);
        EXPECT_EQ(page.m_uniformBLBtn->isEnabled(), c.uniformEnabled);
        EXPECT_EQ(page.m_distributedBLBtn->isChecked(), c.distributedChecked);
        EXPECT_EQ(page.m_distributedBLBtn->isEnabled(), c.distributedEnabled);
        EXPECT_EQ(page.m_spotSizeParamsWgtStack->currentIndex(), c.stackPage);
        if (c.uniformEnabled) {
            Click(&page, "m_uniformBLBtn");
            EXPECT_EQ(Params().detector.projectionGeometry, c.afterUniformClick);
            EXPECT_EQ(page.m_spotSizeParamsWgtStack->currentIndex(), 0);
        }
        if (c.distributedEnabled) {
            // The uniform click may have changed the code, for example from 2 to 1. Putting it
            // back makes the distributed click start from the case's own value.
            Params().detector.projectionGeometry = c.projection;
            Click(&page, "m_distributedBLBtn");
            EXPECT_EQ(Params().detector.projectionGeometry, c.afterDistributedClick);
            EXPECT_EQ(page.m_spotSizeParamsWgtStack->currentIndex(), 1);
        }
    }
}

// The simulation decides what the external radiation source offers; the
// stored boundary follows the combo box.
TEST_F(SetupBacklighterBoundary, TheGeometryDecidesTheSourceBoundaries)
{
    // The stored boundary is 0 for X min, 1 for X max and 2 for R max. In the first case 0 is
    // shown as X min, X max is chosen, and the store writes 1. When the source is the backlighter,
    // a cylindrical workspace has nothing to choose from, yet its stored 0 still becomes 2.
    const struct Case {
        const char* name;
        int geometry, dimensions, kind;
        int storedType, storedBoundary;
        const char* chosen;  // item chosen before the store, or nullptr
        QStringList items;
        QString shown;
        bool sourceEnabled;
        int boundary;
    } cases[] = {
        {"planar, x max", 1, 1, 0, Type::kExternalRadSource, 0, "X max", {"X min", "X max"}, "X min", true, 1},
        {"planar, x min", 1, 1, 0, Type::kExternalRadSource, 1, "X min", {"X min", "X max"}, "X max", true, 0},
        {"spherical", 3, 1, 0, Type::kExternalRadSource, 2, nullptr, {"R max"}, "R max", true, 2},
        // Without the source as backlighter the boundary is not the page's to change.
        {"x max of a spherical workspace", 3, 1, 0, Type::kNone, 1, nullptr, {"R max"}, "R max", true, 1},
        {"cylindrical", 2, 1, 0, Type::kNone, 0, nullptr, {}, "", true, 0},
        {"cylindrical, the source as backlighter", 2, 1, 0, Type::kExternalRadSource, 0, nullptr, {}, "", true, 2},
        {"two dimensions", 5, 2, 0, Type::kExternalRadSource, 2, nullptr, {}, "", false, 2},
        {"a single cell", 1, 1, 1, Type::kNone, 1, nullptr, {"X min", "X max"}, "X max", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Params().geometry.geometryType = c.geometry;
        Params().geometry.numDimensions = c.dimensions;
        Params().simType.hydroModelId = c.kind;
        Backlighter().spectralType = c.storedType;
        Backlighter().extRadSourceBoundary = c.storedBoundary;
        mainWindow.ShowAsHost(page);
        QStringList items;
        for (int i = 0; i < page.m_extRadSourceCombo->count(); ++i)
            items << page.m_extRadSourceCombo->itemText(i);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(page.m_extRadSourceCombo->currentText(), c.shown);
        EXPECT_EQ(page.m_useExtRadSrcButton->isEnabled(), c.sourceEnabled);
        // The combo box follows the stored type and not whether the source's button is enabled. In
        // two dimensions the button is disabled, but the combo box stays enabled because the
        // source is the stored type.
        const bool typeFour = c.storedType == Type::kExternalRadSource;
        EXPECT_EQ(page.m_useExtRadSrcButton->isChecked(), typeFour);
        EXPECT_EQ(page.m_extRadSourceCombo->isEnabled(), typeFour) << "the type's slot decides";
        if (c.chosen != nullptr) {
            page.m_extRadSourceCombo->setCurrentText(QString::fromLatin1(c.chosen));
            // Qt emits activated only for a choice made by the user, not for setCurrentText, so
            // the signal is raised by hand to reach whatever the page connected to it.
            emit page.m_extRadSourceCombo->activated(page.m_extRadSourceCombo->currentIndex());
        }
        // Both types used in these cases need no time steps, so the store can succeed although the
        // list is empty.
        ASSERT_EQ(page.StorePageParams(false), 0);
        EXPECT_EQ(Backlighter().extRadSourceBoundary, c.boundary);
        EXPECT_EQ(Backlighter().spectralType, c.storedType);
    }
}

TEST_F(SetupBacklighterPage, AWorkspaceIsStoredAsItWasShown)
{
    LoadFixture("backlit_line_continuum.spw");
    EXPECT_TRUE(page.m_distributedBLBtn->isChecked());
    EXPECT_EQ(page.m_numRadialPointsLineEdit->text(), QStringLiteral("6"));
    ExpectShowAndStoreKeep(mainWindow, page, Backlighter());
    EXPECT_EQ(Params().detector.projectionGeometry, 2);

    // Switching the type directly in the workspace brings the file fields into play for the second
    // round trip. The fixture's three steps stay in the list, although Add stops at one for this
    // type.
    Backlighter().spectralType = Type::kFile;
    Backlighter().filePhotonEnergyUnits = 2;
    Backlighter().timeSteps.head()->filePath = QStringLiteral("spectra/bl.txt");
    Backlighter().timeSteps.head()->includeFileEnergies = 1;
    ExpectShowAndStoreKeep(mainWindow, page, Backlighter());
    EXPECT_EQ(page.m_filePhotEnergyUnitsCombo->currentText(), QStringLiteral("angstroms"));
}

TEST_F(SetupBacklighterPage, APageStoredAndSavedShowsTheSameAfterReopening)
{
    // Code 1 selects the uniform spot, so the uniform radius typed below is read by the store.
    Params().detector.projectionGeometry = 1;
    mainWindow.ShowAsHost(page);
    ChooseType(Type::kFile);
    page.m_filePhotEnergyUnitsCombo->setCurrentIndex(1);
    // The path is typed with a blank on each side, and the reopened page must show it without
    // them.
    ASSERT_TRUE(AddStep("1.5e-9", [](Dialog& dialog) {
        TypeInto(&dialog, "m_filepathEdit", QStringLiteral(" spectra/ti.txt "));
        TypeInto(&dialog, "m_intensityMultEdit", QStringLiteral("0.25"));
    }));
    TypeInto(&page, "m_uniformSpotRadiuslLneEdit", QStringLiteral("12.5"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    // Kept for the last check: the written text also covers stored fields that the page does not
    // display, so a loss in saving or reading shows up there.
    const std::string stored = WrittenText(Backlighter());

    TempDir temp;
    SaveAndReopen(mainWindow, QString::fromStdString((temp.path() / "backlit.spw").string()));
    mainWindow.ShowAsHost(page);
    EXPECT_TRUE(page.m_fileButton->isChecked());
    EXPECT_EQ(page.m_filePhotEnergyUnitsCombo->currentText(), QStringLiteral("keV"));
    EXPECT_EQ(Column(0), QStringList{"1.5e-09"});
    EXPECT_EQ(Column(BacklighterTimeListViewItem::kIntensityMult), QStringList{"0.25"});
    EXPECT_EQ(Column(BacklighterTimeListViewItem::kFilePath), QStringList{"spectra/ti.txt"});
    EXPECT_EQ(page.m_uniformSpotRadiuslLneEdit->text(), QStringLiteral("12.5"));
    // The limit of one file step must also hold for a step that came from the saved workspace and
    // not from the Add button.
    EXPECT_FALSE(page.m_addButton->isEnabled());
    EXPECT_EQ(WrittenText(Backlighter()), stored);
}

}  // namespace
}  // namespace didevod::test
