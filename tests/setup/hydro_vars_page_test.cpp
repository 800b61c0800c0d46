/*
 * Drives the hydrocode variables page through its widgets on a fake main window and checks what it
 * shows and what it stores. A test describes a simulation file, seeds the stored component through
 * Stored(), calls Show() to load the widgets from both, may then click or choose, and calls
 * StorePageParams to write the widgets back. Loading and storing are separate steps, so many tests
 * look at the component before or after the store. Table tests reuse one page for all their cases,
 * which also checks that a new load replaces what the previous one left.
 */
#include "setup/hydrocode_vars_params_wgt_impl.h"
#include "tests/setup/simulation_file_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// Texts come in row order, so comparing the result checks the order of the entries as well as
// their presence.
QStringList ListTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// An EXODUS-II variables page on a fresh workspace; the test writes the
// file and the stored component before it shows the page.
class HydroVarsPage : public testing::Test {
protected:
    // Gives 0 when the page was loaded and 1 when there is no file to load from. It can be called
    // again on the same page to load it anew.
    int Show() { return mainWindow.ShowAsHost(page); }

    // A reference into the live workspace: the same call seeds the component before a load and
    // reads it after a store.
    HydrocodeVarsRunParams& Stored() { return mainWindow.Params().hydrocodeVars; }
    QComboBox* Combo(const char* name) { return Child<QComboBox>(&page, name); }
    QListWidget* List(const char* name) { return Child<QListWidget>(&page, name); }
    QStringList Variables() { return ListTexts(List("m_varNamesListBox")); }
    QStringList Fractions() { return ListTexts(List("m_materialFracsListBox")); }
    QRadioButton* Radio(const char* name) { return Child<QRadioButton>(&page, name); }

    // The order of the members matters: the page is built on mainWindow, so the window has to be
    // constructed before it and destroyed after it.
    FakeMainWindow mainWindow;
    PageMessages messages;
    HydrocodeVarsParamsWgtImpl page{nullptr, mainWindow};
};

using SetupHydroVarsPage = HydroVarsPage;

TEST_F(SetupHydroVarsPage, ShowsItsCaptionsAndPreselectsWithoutStoring)
{
    UseSimulationFile(mainWindow, {.variables = {"DENSITY", "VOLFRC2", "TEMPE", "volfrc1"}, .coordinates = {"x", "y"}});
    ASSERT_EQ(Show(), 0);
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Map Hydrocode Variables to Physical Parameters"));
    EXPECT_EQ(Child<QLabel>(&page, "textLabel1")->text(),
              QStringLiteral("Variables used for Mapping to DIDEVOD Materials:"));
    EXPECT_EQ(Radio("m_staticRadio")->text(), QStringLiteral("Static (Eulerian)     "));
    EXPECT_EQ(ComboItems(Combo("m_modelCombo")),
              (QStringList{"Partial density [ rho(i) ]", "Volume fraction [ rho(i) / rho(total) ]"}));
    EXPECT_FALSE(Child<QComboBox>(&page, "m_angleUnitsCombo")->isEnabled());

    // The names starting with vol, in either case, move ahead of the others, and each group keeps
    // the file's order: VOLFRC2 stays before volfrc1, DENSITY before TEMPE.
    EXPECT_EQ(Variables(), (QStringList{"VOLFRC2", "volfrc1", "DENSITY", "TEMPE"}));
    EXPECT_EQ(Combo("m_elecTempCombo")->currentText(), QStringLiteral("TEMPE"));
    EXPECT_EQ(Combo("m_densityCombo")->currentText(), QStringLiteral("DENSITY"));
    // Preselecting changes the boxes alone. The component stays empty until the store, so merely
    // looking at the page does not alter the workspace.
    EXPECT_TRUE(Stored().temperatureVariable.isEmpty());
    EXPECT_TRUE(Stored().densityVariable.isEmpty());

    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(Stored().temperatureVariable, QStringLiteral("TEMPE"));
    EXPECT_EQ(Stored().densityVariable, QStringLiteral("DENSITY"));
    EXPECT_TRUE(messages.texts.isEmpty());
}

// The file's variables and the stored names → the variable list, the
// fraction list and the preselected temperature and density, then what the
// store writes.
TEST_F(SetupHydroVarsPage, StoredNamesAreMatchedAgainstTheFilesVariables)
{
    const struct Case {
        const char* name;
        QStringList variables;
        // An exact match that ignores case is tried first, then the first variable the stored name
        // begins. With "volfrc" nothing matches exactly, so VOLFRC2, the earlier of the two
        // candidates in the file, is taken and volfrc1 stays.
        QStringList storedFractions;
        // A stored name the file has is kept. Otherwise the first variable containing TEMP is
        // taken, so "missing" becomes ATEMPB. Lower-case "temp" does not count for that search,
        // and is chosen in the last case just because it is the first variable.
        const char* storedTemperature;
        const char* storedDensity;
        // What remains after each stored fraction has used up one variable. With VOLFRC1 and
        // volfrc1 stored, the first takes volfrc1 and the second, finding it gone, takes volfrc10,
        // which leaves te and rho.
        QStringList variableList;
        // Entries keep their stored spelling, not the file's. A name that finds no free variable
        // is dropped: "f1" stored twice against a single f1 appears once.
        QStringList fractionList;
        const char* temperature;
        const char* density;
    } cases[] = {
        {"a stored prefix takes out the first variable it begins",
         {"DENSITY", "VOLFRC2", "TEMPE", "volfrc1"}, {"volfrc"}, "", "",
         {"volfrc1", "DENSITY", "TEMPE"}, {"volfrc"}, "TEMPE", "DENSITY"},
        {"an exact name goes before a longer name it begins",
         {"volfrc10", "volfrc1", "te", "rho"}, {"volfrc1"}, "te", "rho",
         {"volfrc10", "te", "rho"}, {"volfrc1"}, "te", "rho"},
        {"the exact match ignores case, keeps the spelling, and a repeat takes a longer name",
         {"volfrc10", "volfrc1", "te", "rho"}, {"VOLFRC1", "volfrc1"}, "te", "rho",
         {"te", "rho"}, {"VOLFRC1", "volfrc1"}, "te", "rho"},
        {"names without a variable are dropped",
         {"te", "rho", "f1"}, {"gone", "f1", "f1"}, "te", "rho", {"te", "rho"}, {"f1"}, "te", "rho"},
        {"a stored name the file lacks is forgotten for a TEMP or DENS variable",
         {"rho", "ATEMPB", "DENSE", "f1"}, {}, "missing", "rho",
         {"rho", "ATEMPB", "DENSE", "f1"}, {}, "ATEMPB", "rho"},
        {"the fallback is case-sensitive, else the first variable",
         {"temp", "dens", "f1"}, {}, "", "", {"temp", "dens", "f1"}, {}, "temp", "temp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSimulationFile(mainWindow, {.variables = c.variables, .coordinates = {"r", "z"}});
        Stored().materialFracVariables = c.storedFractions;
        // The list and its count are stored as a pair, so the seed has to set both and the store
        // is checked for both.
        Stored().numMaterialFracVariables = static_cast<int>(c.storedFractions.size());
        Stored().temperatureVariable = QString::fromLatin1(c.storedTemperature);
        Stored().densityVariable = QString::fromLatin1(c.storedDensity);
        // The same page is loaded again for each case, so entries left from the previous case
        // would show up in the lists below.
        ASSERT_EQ(Show(), 0);
        EXPECT_EQ(Variables(), c.variableList);
        EXPECT_EQ(Fractions(), c.fractionList);
        EXPECT_EQ(Combo("m_elecTempCombo")->currentText(), QString::fromLatin1(c.temperature));
        EXPECT_EQ(Combo("m_densityCombo")->currentText(), QString::fromLatin1(c.density));

        ASSERT_EQ(page.StorePageParams(false), 0);
        // The store writes the cleaned list, so names dropped while loading are gone from the
        // workspace too, and the count shrinks with them.
        EXPECT_EQ(Stored().materialFracVariables, c.fractionList);
        EXPECT_EQ(Stored().numMaterialFracVariables, c.fractionList.size());
        EXPECT_EQ(Stored().temperatureVariable, QString::fromLatin1(c.temperature));
        EXPECT_EQ(Stored().densityVariable, QString::fromLatin1(c.density));
    }
}

// Loading is not a step that may be applied twice to the same lists: fractions are taken out of
// the variables and positions are added to boxes. A nested or repeated load must therefore end
// with each name present once.
TEST_F(SetupHydroVarsPage, ShowingFromInsideTheFirstReadLoadsAsOnce)
{
    UseSimulationFile(mainWindow, {.variables = {"te", "volf1", "rho", "volf2"}, .coordinates = {"r", "z"},
                                   .nodal = {"rn", "zn"}});
    Stored().materialFracVariables = {"volf2"};
    Stored().gridType = HydrocodeVarsRunParams::kMovingGrid;
    ASSERT_EQ(Show(), 0);
    // The file is read once for the first show and its contents serve the second, so the counter
    // is still 1 further down.
    EXPECT_EQ(mainWindow.hydroFile.reads, 1);
    const QStringList variables = Variables();
    const QStringList fractions = Fractions();
    const QStringList positions = ComboItems(Combo("m_position1Combo"));
    // volf2 has moved to the fractions, and volf1 has gone ahead of te although the file lists te
    // first.
    EXPECT_EQ(variables, (QStringList{"volf1", "te", "rho"}));
    EXPECT_EQ(fractions, QStringList{"volf2"});
    EXPECT_EQ(positions, (QStringList{"rn", "zn"}));

    // A second show has to rebuild the lists, not append to them, so each one is compared with its
    // copy from the first show.
    ASSERT_EQ(Show(), 0);
    EXPECT_EQ(mainWindow.hydroFile.reads, 1);
    EXPECT_EQ(Variables(), variables);
    EXPECT_EQ(Fractions(), fractions);
    EXPECT_EQ(ComboItems(Combo("m_position1Combo")), positions);
}

// Dimensions, offered names, stored positions and grid type → the position
// boxes, the radio chosen and what the store writes.
TEST_F(SetupHydroVarsPage, PositionBoxesFollowTheGridTypeAndDimensions)
{
    const struct Case {
        const char* name;
        // Decides how many boxes are filled and enabled. In the two-dimensional cases the third
        // box has no items and stores an empty name.
        int dimensions;
        QStringList coordinates;
        // The names offered for a moving grid. Without them the moving radio is disabled and a
        // stored moving grid falls back to static, as in the one-dimensional case.
        QStringList nodal;
        // A value that is neither static nor moving, such as 7, is loaded as moving when the file
        // has nodal names, and the store then replaces it with kMovingGrid.
        int storedGridType;
        QStringList storedPositions;
        QStringList items[3];
        // A box without a stored name takes the item at its own index, or the first one past the
        // end: with x and y offered, the three boxes show x, y, x. A stored name that is not
        // offered gives the first item, so "q" in the second box becomes r and not z.
        QStringList current;  // current texts of the three boxes
        bool movingOffered;
        int gridType;  // stored after the visit
    } cases[] = {
        {"one dimension without moving names",
         1, {"x"}, {}, HydrocodeVarsRunParams::kMovingGrid, {"", "", ""},
         {{"x"}, {}, {}}, {"x", "", ""}, false, HydrocodeVarsRunParams::kStaticGrid},
        {"three dimensions, nothing stored", 3, {"x", "y", "z"}, {"xn", "yn", "zn"},
         HydrocodeVarsRunParams::kStaticGrid, {"", "", ""},
         {{"x", "y", "z"}, {"x", "y", "z"}, {"x", "y", "z"}}, {"x", "y", "z"}, true,
         HydrocodeVarsRunParams::kStaticGrid},
        {"three dimensions with two offered names", 3, {"x", "y"}, {},
         HydrocodeVarsRunParams::kStaticGrid, {"", "", ""},
         {{"x", "y"}, {"x", "y"}, {"x", "y"}}, {"x", "y", "x"}, false, HydrocodeVarsRunParams::kStaticGrid},
        {"a stored moving grid", 2, {"r", "z"}, {"rn", "zn"}, HydrocodeVarsRunParams::kMovingGrid,
         {"zn", "rn", ""}, {{"rn", "zn"}, {"rn", "zn"}, {}}, {"zn", "rn", ""}, true,
         HydrocodeVarsRunParams::kMovingGrid},
        {"stored names that are not offered", 2, {"r", "z"}, {"rn", "zn"}, HydrocodeVarsRunParams::kStaticGrid,
         {"rn", "q", ""}, {{"r", "z"}, {"r", "z"}, {}}, {"r", "r", ""}, true, HydrocodeVarsRunParams::kStaticGrid},
        {"an unknown grid type is a moving grid", 2, {"r", "z"}, {"rn", "zn"}, 7, {"", "", ""},
         {{"rn", "zn"}, {"rn", "zn"}, {}}, {"rn", "zn", ""}, true, HydrocodeVarsRunParams::kMovingGrid},
        {"repeated names are offered once", 2, {"r", "r"}, {}, HydrocodeVarsRunParams::kStaticGrid, {"", "", ""},
         {{"r"}, {"r"}, {}}, {"r", "r", ""}, false, HydrocodeVarsRunParams::kStaticGrid},
    };
    const char* boxes[] = {"m_position1Combo", "m_position2Combo", "m_position3Combo"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSimulationFile(mainWindow, {.dimensions = c.dimensions, .variables = {"te", "rho"},
                                       .coordinates = c.coordinates, .nodal = c.nodal});
        // Each case sets the type and all three positions, since the store at the end of the
        // previous case has written its own values there.
        Stored().gridType = c.storedGridType;
        Stored().position1Variable = c.storedPositions[0];
        Stored().position2Variable = c.storedPositions[1];
        Stored().position3Variable = c.storedPositions[2];
        ASSERT_EQ(Show(), 0);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(boxes[k]);
            EXPECT_EQ(ComboItems(Combo(boxes[k])), c.items[k]);
            EXPECT_EQ(Combo(boxes[k])->currentText(), c.current[k]);
            // A box past the dimension count is disabled as well as empty.
            EXPECT_EQ(Combo(boxes[k])->isEnabled(), k == 0 || k < c.dimensions);
        }
        EXPECT_EQ(Radio("m_absoluteRadio")->isEnabled(), c.movingOffered);
        const bool moving = c.gridType == HydrocodeVarsRunParams::kMovingGrid;
        // Both radios are checked, so a load that left neither or both of them chosen would fail.
        EXPECT_EQ(Radio("m_absoluteRadio")->isChecked(), moving);
        EXPECT_EQ(Radio("m_staticRadio")->isChecked(), !moving);

        ASSERT_EQ(page.StorePageParams(false), 0);
        EXPECT_EQ(Stored().gridType, c.gridType);
        // The displayed text is what gets stored, including a name chosen as a fallback, so a
        // visit can replace a stored name the file does not offer.
        EXPECT_EQ(Stored().position1Variable, c.current[0]);
        EXPECT_EQ(Stored().position2Variable, c.current[1]);
        EXPECT_EQ(Stored().position3Variable, c.current[2]);
    }
}

TEST_F(SetupHydroVarsPage, ClickingARadioRefillsThePositionsOnlyWhenTheGridTypeChanges)
{
    UseSimulationFile(mainWindow, {.variables = {"te", "rho"}, .coordinates = {"r", "z"}, .nodal = {"rn", "zn"}});
    ASSERT_EQ(Show(), 0);
    // Index 1 is z, a choice that differs from the preselected r. A refill would put r back, which
    // makes it visible in the next check.
    Combo("m_position1Combo")->setCurrentIndex(1);
    // Static is already the chosen type, so this click changes nothing and the user's selection
    // has to survive it.
    Click(&page, "m_staticRadio");
    EXPECT_EQ(Combo("m_position1Combo")->currentText(), QStringLiteral("z"));
    // Now the type does change: the coordinate names give way to the nodal ones, and the earlier
    // choice of z is lost because it is not among them.
    Click(&page, "m_absoluteRadio");
    EXPECT_EQ(ComboItems(Combo("m_position1Combo")), (QStringList{"rn", "zn"}));
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(Stored().gridType, HydrocodeVarsRunParams::kMovingGrid);
    EXPECT_EQ(Stored().position1Variable, QStringLiteral("rn"));
}

TEST_F(SetupHydroVarsPage, PositionLabelsFollowTheGeometry)
{
    const struct Case {
        int geometryType;
        // Each label is padded on the left to five characters, and an unused axis is five blanks,
        // not an empty string. The comparison is exact, so the padding counts.
        const char* labels[3];
    } cases[] = {
        {0, {"     ", "     ", "     "}}, {1, {"    X", "     ", "     "}}, {2, {"    R", "     ", "     "}},
        {3, {"    R", "     ", "     "}}, {4, {"    X", "    Y", "     "}}, {5, {"    R", "    Z", "     "}},
        {6, {"    R", "  Phi", "     "}}, {7, {"    X", "Theta", "     "}}, {8, {"    X", "    Y", "    Z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geometryType);
        // Nothing but the geometry type differs between the cases, so the labels must come from it
        // and not from the coordinate names, which stay x and y even where R, Z or Phi is
        // expected.
        UseSimulationFile(mainWindow, {.geometryType = c.geometryType, .coordinates = {"x", "y"}});
        ASSERT_EQ(Show(), 0);
        EXPECT_EQ(Child<QLabel>(&page, "m_dim1Label")->text(), QString::fromLatin1(c.labels[0]));
        EXPECT_EQ(Child<QLabel>(&page, "m_dim2Label")->text(), QString::fromLatin1(c.labels[1]));
        EXPECT_EQ(Child<QLabel>(&page, "m_dim3Label")->text(), QString::fromLatin1(c.labels[2]));
    }
}

// Starts each test from a shown page whose variable list is Volfrac2, vol1, TEMP, rho and whose
// fraction list is empty. The helpers act through mouse events on the lists, so the page's own
// signal handling does the moving.
class HydroVarsListMoves : public HydroVarsPage {
protected:
    void SetUp() override
    {
        UseSimulationFile(mainWindow, {.variables = {"TEMP", "Volfrac2", "rho", "vol1"}, .coordinates = {"r"}});
        // A fatal failure in SetUp keeps the test body from running, so the moves are not tried on
        // lists in an unexpected state.
        ASSERT_EQ(Show(), 0);
        ASSERT_EQ(Variables(), (QStringList{"Volfrac2", "vol1", "TEMP", "rho"}));
    }

    QPushButton* Add() { return Child<QPushButton>(&page, "m_addButton"); }
    QPushButton* Remove() { return Child<QPushButton>(&page, "m_deleteButton"); }

    // A click on the entry makes it current, as the user highlights it.
    void Highlight(const char* list, const char* text)
    {
        QListWidget* box = List(list);
        // value(0) gives a null pointer when nothing matches, which the assertion below reports
        // with the text that was looked for. The match is exact and case-sensitive.
        QListWidgetItem* item = box->findItems(QString::fromLatin1(text), Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << text;
        // The click goes to the viewport because that is the widget that receives the list's mouse
        // events, and visualItemRect is given in its coordinates.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(item).center());
    }

    void DoubleClick(const char* list, const char* text)
    {
        QListWidget* box = List(list);
        QListWidgetItem* item = box->findItems(QString::fromLatin1(text), Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << text;
        const QPoint at = box->visualItemRect(item).center();
        // A plain click comes first, as it does when a user double-clicks, so the entry is already
        // current when the double click arrives.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, at);
    }

    // The state expected whenever no entry is highlighted: at the start and after each completed
    // move.
    void ExpectButtonsDisabled()
    {
        EXPECT_FALSE(Add()->isEnabled());
        EXPECT_FALSE(Remove()->isEnabled());
    }
};

using SetupHydroVarsListMoves = HydroVarsListMoves;

TEST_F(SetupHydroVarsListMoves, TheButtonsMoveTheHighlightedEntryAndAreDisabledAfter)
{
    ExpectButtonsDisabled();
    Highlight("m_varNamesListBox", "rho");
    // A highlighted variable can be added but not removed; a highlighted fraction enables the
    // other button.
    EXPECT_TRUE(Add()->isEnabled());
    EXPECT_FALSE(Remove()->isEnabled());
    ClickButton(Add());
    EXPECT_EQ(Fractions(), QStringList{"rho"});
    EXPECT_EQ(Variables(), (QStringList{"Volfrac2", "vol1", "TEMP"}));
    ExpectButtonsDisabled();

    Highlight("m_varNamesListBox", "Volfrac2");
    ClickButton(Add());
    Highlight("m_materialFracsListBox", "Volfrac2");
    EXPECT_TRUE(Remove()->isEnabled());
    ClickButton(Remove());
    // The entry is back in first place, where it started, because a returning volume fraction goes
    // to the top of the list.
    EXPECT_EQ(Variables(), (QStringList{"Volfrac2", "vol1", "TEMP"}));
    EXPECT_EQ(Fractions(), QStringList{"rho"});
    ExpectButtonsDisabled();

    // Nothing is current after a move: the buttons move nothing.
    Add()->setEnabled(true);
    // The button is enabled by hand to get past the disabled state, so this click tests the
    // handler itself with no current entry.
    ClickButton(Add());
    EXPECT_EQ(Fractions(), QStringList{"rho"});
}

TEST_F(SetupHydroVarsListMoves, DoubleClicksMoveVolumeFractionsBackToTheTopAndOthersToTheEnd)
{
    DoubleClick("m_varNamesListBox", "TEMP");
    DoubleClick("m_varNamesListBox", "vol1");
    // Fractions are kept in the order they were added, and a variable such as TEMP can be moved
    // there although its name does not look like a fraction.
    EXPECT_EQ(Fractions(), (QStringList{"TEMP", "vol1"}));
    ExpectButtonsDisabled();
    DoubleClick("m_materialFracsListBox", "vol1");
    // vol1 lands ahead of Volfrac2, although the page first listed them the other way round: a
    // returning entry goes to the very top, not to its former row.
    EXPECT_EQ(Variables(), (QStringList{"vol1", "Volfrac2", "rho"}));
    DoubleClick("m_materialFracsListBox", "TEMP");
    // TEMP is not a volume fraction, so it goes behind rho and not back to its old place ahead of
    // it.
    EXPECT_EQ(Variables(), (QStringList{"vol1", "Volfrac2", "rho", "TEMP"}));
    EXPECT_TRUE(Fractions().isEmpty());
    ExpectButtonsDisabled();

    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_TRUE(Stored().materialFracVariables.isEmpty());
}

TEST_F(SetupHydroVarsPage, StoresNothingUnlessLoadedFromAReadableFile)
{
    HydrocodeVarsRunParams& stored = Stored();
    stored.temperatureVariable = QStringLiteral("kept");
    stored.gridType = HydrocodeVarsRunParams::kMovingGrid;
    // The page has not been shown yet, so its widgets hold nothing from the workspace. The store
    // reports success and leaves the component as it is.
    EXPECT_EQ(page.StorePageParams(true), 0);
    EXPECT_EQ(stored.temperatureVariable, QStringLiteral("kept"));

    UseSimulationFile(mainWindow, {.variables = {"te"}, .coordinates = {"r"}});
    // This load leaves values in the widgets that differ from the component: "kept" is not in the
    // file, so te is preselected, and without nodal names the static radio is chosen.
    ASSERT_EQ(Show(), 0);
    mainWindow.Params().simType.hydroFileName.clear();
    // The name and the read flag are both reset, so the next show can neither use the contents
    // already read nor find a file to read.
    mainWindow.hydroFileRead = false;
    EXPECT_EQ(Show(), 1);
    EXPECT_EQ(messages.texts, QStringList{"No hydro file has been entered"});
    EXPECT_FALSE(page.isVisible());
    // The failed show has to cancel the earlier successful load. Otherwise this store would
    // overwrite "kept" with te and the moving grid with static.
    EXPECT_EQ(page.StorePageParams(true), 0);
    EXPECT_EQ(stored.temperatureVariable, QStringLiteral("kept"));
    EXPECT_EQ(stored.gridType, HydrocodeVarsRunParams::kMovingGrid);
}

TEST_F(SetupHydroVarsPage, CodesOutsideTheItemsShowNoItemAndAreStoredBack)
{
    UseSimulationFile(mainWindow, {.variables = {"te", "rho"}, .coordinates = {"r", "z"}});
    HydrocodeVarsRunParams& stored = Stored();
    stored.temperatureUnit = 7;
    stored.densityUnit = -1;
    // The valid range differs from box to box: 2 is outside the position units but is the code
    // stored for keV among the temperature units below.
    stored.positionUnit = 2;
    stored.materialModel = 5;
    ASSERT_EQ(Show(), 0);
    for (const char* box : {"m_tempUnitsCombo", "m_densityUnitsCombo", "m_positionUnitsCombo", "m_modelCombo"})
        EXPECT_EQ(Combo(box)->currentIndex(), -1) << box;
    // The boxes have no current item, so the codes must be remembered from the load. Writing the
    // index instead would turn 7, 2 and 5 into -1.
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(stored.temperatureUnit, 7);
    EXPECT_EQ(stored.densityUnit, -1);
    EXPECT_EQ(stored.positionUnit, 2);
    EXPECT_EQ(stored.materialModel, 5);

    // Choosing an item replaces the remembered code: the temperature unit goes from 7 to 2.
    ChooseItem(Combo("m_tempUnitsCombo"), QStringLiteral("keV"));
    ChooseItem(Combo("m_modelCombo"), QStringLiteral("Partial density [ rho(i) ]"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(stored.temperatureUnit, 2);
    EXPECT_EQ(stored.materialModel, HydrocodeVarsRunParams::kPartialDensities);
}

TEST_F(SetupHydroVarsPage, AVisitWithoutEditsKeepsAConsistentComponent)
{
    UseSimulationFile(mainWindow, {.dimensions = 3, .geometryType = 8, .variables = {"t", "d", "f1", "f2"},
                                   .coordinates = {"x", "y", "z"}, .nodal = {"xn", "yn", "zn"}});
    HydrocodeVarsRunParams& stored = Stored();
    // The nodal names in the file are what let this type survive; without them the page would
    // switch to static and the visit would change the component.
    stored.gridType = HydrocodeVarsRunParams::kMovingGrid;
    stored.materialModel = HydrocodeVarsRunParams::kPartialDensities;
    stored.temperatureUnit = 1;
    stored.densityUnit = 2;
    stored.positionUnit = 1;
    stored.temperatureVariable = QStringLiteral("t");
    stored.densityVariable = QStringLiteral("d");
    // The positions and the fractions are stored in another order than the file's, so a page that
    // sorted or preselected by index would be caught.
    stored.position1Variable = QStringLiteral("zn");
    stored.position2Variable = QStringLiteral("xn");
    stored.position3Variable = QStringLiteral("yn");
    stored.materialFracVariables = {"f2", "f1"};
    stored.numMaterialFracVariables = 2;
    // Nothing here needs a fallback: the names exist in the file, the codes have items and the
    // count matches the list, so the visit has no reason to change a value.
    ExpectShowAndStoreKeep(mainWindow, page, stored);
}

TEST_F(SetupHydroVarsPage, HelpBackAndNextFollowTheNavigationTable)
{
    UseSimulationFile(mainWindow, {.variables = {"te"}, .coordinates = {"r"}});
    ASSERT_EQ(Show(), 0);
    // Drops whatever showing the page recorded, so the list below holds the results of the three
    // clicks alone, in click order.
    mainWindow.calls.clear();
    Click(&page, "m_helpButton");
    Click(&page, "m_backButton");
    Click(&page, "m_nextButton");
    EXPECT_EQ(mainWindow.calls, (std::vector<std::string>{"help setup/plasma_properties_exo.html", "OnGeometryBtn",
                                                          "OnMaterialsBtn"}));
}

}  // namespace
}  // namespace didevod::test
