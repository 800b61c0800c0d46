/*
 * Drives the Kinetics Model page through its own widgets, against a fake main window that holds
 * the run parameters and records calls. A test writes parameters, calls Show() to load them into
 * the page, edits widgets found by object name, calls Store() and then compares the parameters or
 * the messages raised. Page and test work on the same parameter object, so the order matters:
 * values set after Show() are not what the widgets hold, and edits are looked for in the
 * parameters only after Store(). The cases are mostly tables, with a new fixture per row so that
 * no row inherits the state of the one before.
 */
#include "setup/kinetics_model_params_wgt_impl.h"
#include "setup/line_width_params_dlg_impl.h"
#include "tests/setup/page_harness.h"
#include "tests/support/temp_dir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// A Kinetics Model page over a workspace of geometry type g; a
// simulation-file run reads a file of N zones when it needs one.
struct KineticsFixture {
    // The page member is already built when this body runs, so the geometry, the file name and the
    // zone count can reach its widgets only through a later Show().
    explicit KineticsFixture(int g, int zones = 40, bool singleCell = false)
    {
        WorkspaceRunParams& params = mainWindow.Params();
        params.geometry.geometryType = g;
        params.simType.hydroFileName = QStringLiteral("run.exo");
        if (singleCell)
            params.simType.hydroModelId = SimTypeRunParams::kSingleCell;
        // The zone count sets the upper limit of some angle counts: 40 zones give the azimuthal
        // label "(3 - 40)".
        mainWindow.hydroFileData.numElements = zones;
    }

    // Gives 0 when the page could be loaded and 1 when the file it needs cannot be read. It may be
    // called again on the same fixture to reload the widgets from the parameters.
    int Show() { return mainWindow.ShowAsHost(page); }
    // Gives 0 when the shown fields are accepted and 1 when one is refused; the refusal text is
    // then found in messages.
    int Store() { return page.StorePageParams(false); }
    QComboBox* Transport() { return Child<QComboBox>(&page, "m_photoProcessesCombo"); }
    QTabWidget* Tabs() { return Child<QTabWidget>(&page, "m_advancedTabWgt"); }
    QString LabelText(const char* name) { return Child<QLabel>(&page, name)->text(); }
    // isVisibleTo(&page) asks whether the widget would be seen if the page itself were, so the
    // answer does not depend on the state of the host window. A hidden parent in between still
    // counts, which includes a tab that is not the current one.
    bool Shown(const char* name) { return Child<QWidget>(&page, name)->isVisibleTo(&page); }
    // A reference into the live parameters: writes before Show() are the input of a test, reads
    // after Store() are its result.
    KineticsModelRunParams& Stored() { return mainWindow.Params().kineticsModel; }

    // Declared before page because the page is built with a reference to it; members are destroyed
    // in reverse order, so the page goes first.
    FakeMainWindow mainWindow;
    PageMessages messages;
    KineticsModelParamsWgtImpl page{nullptr, mainWindow};
};

// Nine geometry types share four lists. The position of an item is not its stored value:
// "Multi-angle long characteristics" stands at index 2 for types 0 to 3 and at index 3 for types 4
// and 5, yet it is stored as 3 in either case, as the next test checks.
TEST(SetupKineticsTransport, TheChoicesFollowTheGeometryType)
{
    const QStringList oneD{"None", "Escape probability - local approximation", "Multi-angle long characteristics"};
    const QStringList twoD{"None", "Escape probability - local approximation", "Multi-angle short characteristics",
                           "Multi-angle long characteristics"};
    const QStringList otherTwoD{"None", "Escape probability - local approximation"};
    const struct Case {
        int g;
        QStringList items;
    } cases[] = {{0, oneD}, {1, oneD}, {2, oneD}, {3, oneD}, {4, twoD}, {5, twoD},
                 {6, otherTwoD}, {7, otherTwoD}, {8, {"None"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.g);
        KineticsFixture f(c.g);
        ASSERT_EQ(f.Show(), 0);
        EXPECT_EQ(ComboItems(f.Transport()), c.items);
        // Type 8, which offers nothing but "None", is also the one type whose output group is
        // disabled.
        EXPECT_EQ(Child<QGroupBox>(&f.page, "m_outputGroupBox")->isEnabled(), c.g < 8);
    }
}

// The stored model follows the words of the combo box's text.
TEST(SetupKineticsTransport, TheModelIsStoredByTheWordsOfTheText)
{
    // The rows with a null typed text check a stored model against the list. Model 2 is not
    // offered for geometry 1, so "None" is shown and 0 is stored; geometry 5 offers it and keeps
    // 2. The typed rows check the words alone: "my short rays" gives 2 even in geometry 1, whose
    // list has no short characteristics, and a text without such words gives 3 in the last row.
    const struct Case {
        int g;
        int storedModel;
        const char* typed;  // nullptr keeps the item shown
        const char* shown;
        int result;
    } cases[] = {
        {1, 2, nullptr, "None", 0},
        {5, 2, nullptr, "Multi-angle short characteristics", 2},
        {2, 3, nullptr, "Multi-angle long characteristics", 3},
        {8, 1, nullptr, "None", 0},
        {1, 1, "my short rays", nullptr, 2},
        {4, 3, "something else", nullptr, 3},
    };
    for (const Case& c : cases) {
        // Joins both inputs into one number for the failure output: geometry 5 with stored model 2
        // reads 52.
        SCOPED_TRACE(c.g * 10 + c.storedModel);
        KineticsFixture f(c.g);
        // Set explicitly because LTE disables the transport box, and these rows are about a box in
        // use.
        f.Stored().populationModel = KineticsModelRunParams::kCollisionalRadiative;
        f.Stored().photonProcessesModel = c.storedModel;
        ASSERT_EQ(f.Show(), 0);
        if (c.shown != nullptr) {
            EXPECT_EQ(f.Transport()->currentText(), QString::fromLatin1(c.shown));
        }
        // Replaces the text of the editable box without picking an item, so the stored result has
        // to come from the words.
        if (c.typed != nullptr)
            f.Transport()->setEditText(QString::fromLatin1(c.typed));
        ASSERT_EQ(f.Store(), 0);
        EXPECT_EQ(f.Stored().photonProcessesModel, c.result);
    }
}

// Walks one page through both population models. Under LTE the transport box and three of the five
// tabs are disabled; choosing collisional-radiative must bring all of them back without another
// Show().
TEST(SetupKineticsModel, LteDisablesTheTransportAndTheModelTabs)
{
    KineticsFixture f(4);
    f.Stored().populationModel = KineticsModelRunParams::kLte;
    ASSERT_EQ(f.Show(), 0);
    EXPECT_TRUE(Child<QRadioButton>(&f.page, "m_lteRadio")->isChecked());
    EXPECT_FALSE(f.Transport()->isEnabled());
    EXPECT_FALSE(f.Shown("m_advancedTabWgt"));
    EXPECT_EQ(Child<QPushButton>(&f.page, "m_advancedButton")->text(), QStringLiteral("Advanced >>"));

    Click(&f.page, "m_advancedButton");
    EXPECT_TRUE(f.Shown("m_advancedTabWgt"));
    EXPECT_EQ(Child<QPushButton>(&f.page, "m_advancedButton")->text(), QStringLiteral("<< Advanced"));
    // Under LTE the advanced part opens on this page; after the change of model below it opens on
    // "tab" instead.
    EXPECT_EQ(f.Tabs()->currentWidget()->objectName(), QStringLiteral("m_transitionsPage"));
    // Indexed by tab position: tabs 0, 1 and 3 are disabled under LTE, tabs 2 and 4 stay usable.
    const bool enabledUnderLte[] = {false, false, true, false, true};
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_EQ(f.Tabs()->isTabEnabled(tab), enabledUnderLte[tab]) << tab;

    // The advanced part is closed before the model changes, so the check of the current tab below
    // is made on a fresh opening.
    Click(&f.page, "m_advancedButton");
    EXPECT_FALSE(f.Shown("m_advancedTabWgt"));
    Click(&f.page, "m_collRadRadio");
    EXPECT_TRUE(f.Transport()->isEnabled());
    Click(&f.page, "m_advancedButton");
    EXPECT_EQ(f.Tabs()->currentWidget()->objectName(), QStringLiteral("tab"));
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_TRUE(f.Tabs()->isTabEnabled(tab)) << tab;
    ASSERT_EQ(f.Store(), 0);
    EXPECT_EQ(f.Stored().populationModel, KineticsModelRunParams::kCollisionalRadiative);
}

// A time-dependent run overrides a stored LTE choice: the page shows collisional-radiative,
// disables the LTE button and writes the change back on Store().
TEST(SetupKineticsModel, ATimeDependentRunIsCollisionalRadiative)
{
    KineticsFixture f(0);
    f.mainWindow.Params().simType.collRadModelId = SimTypeRunParams::kTimeDependent;
    f.Stored().populationModel = KineticsModelRunParams::kLte;
    ASSERT_EQ(f.Show(), 0);
    EXPECT_TRUE(Child<QRadioButton>(&f.page, "m_collRadRadio")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(&f.page, "m_lteRadio")->isEnabled());
    ASSERT_EQ(f.Store(), 0);
    EXPECT_EQ(f.Stored().populationModel, KineticsModelRunParams::kCollisionalRadiative);

    // The same page is shown again, so this also checks that the disabling done by the first
    // Show() is undone once the run is steady state.
    f.mainWindow.Params().simType.collRadModelId = SimTypeRunParams::kSteadyState;
    ASSERT_EQ(f.Show(), 0);
    EXPECT_TRUE(Child<QRadioButton>(&f.page, "m_lteRadio")->isEnabled());
}

// One field typed, then a store: the message, or what the component holds.
TEST(SetupKineticsFields, EachFieldIsReadInItsRange)
{
    // Builds the whole refusal text, which is compared exactly, blank lines and double spaces
    // included. The label is passed as the page writes it: most end in a colon, while "# cells for
    // short characteristics" has none.
    const auto range = [](const char* label, const char* limits) {
        return QStringLiteral("Value out of range.\n\nAt Label:  ") + QString::fromLatin1(label) +
               QStringLiteral("\n\nAllowable range =  ") + QString::fromLatin1(limits);
    };
    // Maps the name of a line edit to the parameter it fills; the integer counts are widened to
    // double so one table column serves all. An edit name without a branch falls through to
    // numCellsShortChar, so a new row for another field needs its own branch here.
    const auto field = [](KineticsModelRunParams& p, const char* edit) -> double {
        // Copied into a std::string so that == compares the characters; on two const char* it
        // would compare addresses.
        const std::string name = edit;
        if (name == "m_multCollExcDexEdit") return p.collExcMultiplier;
        if (name == "m_multCollIonizRecEdit") return p.collIzMultiplier;
        if (name == "m_multPhotoExcDexEdit") return p.photoExcMultiplier;
        if (name == "m_multPhotoIonizRecEdit") return p.photoIzMultiplier;
        if (name == "m_multSponEmisEdit") return p.spontEmisMultiplier;
        if (name == "m_multRadiativeRecEdit") return p.radRecMultiplier;
        if (name == "m_multAutoizDielRecEdit") return p.autoizDielRecMultiplier;
        if (name == "m_continuumPointsEdit") return p.numPtsContinuum;
        if (name == "m_linePointsEdit") return p.numPtsPerBB;
        if (name == "m_minOscStrengthEdit") return p.minOscStrength;
        return p.numCellsShortChar;
    };
    // The limits are inclusive: 2 and 10000 continuum points are accepted and 1 is refused, 50
    // line points are accepted and 51 refused. In a row with a message the stored column is not
    // used, since the parameter is then compared with its earlier value.
    const struct Case {
        const char* edit;
        const char* text;
        double stored;
        QString message;
    } cases[] = {
        {"m_multCollExcDexEdit", "0", 0.0, {}},
        {"m_multCollIonizRecEdit", "1e10", 1e10, {}},
        {"m_multPhotoExcDexEdit", "2.5", 2.5, {}},
        {"m_multPhotoIonizRecEdit", "0.125", 0.125, {}},
        {"m_multSponEmisEdit", "2e10", 0, range("Spontaneous emission:", "[ 0 , 1e+10 ]")},
        {"m_multRadiativeRecEdit", "-1", 0, range("Radiative Recombination:", "[ 0 , 1e+10 ]")},
        {"m_multAutoizDielRecEdit", "x", 0,
         QStringLiteral("Problem Converting Value to a Double\n\n"
                        "At Label:  Autoionization/Dielectronic Recombination:")},
        {"m_continuumPointsEdit", "1", 0, range("Number of continuum points:", "[ 2 , 10000 ]")},
        {"m_continuumPointsEdit", "2", 2, {}},
        {"m_continuumPointsEdit", "10000", 10000, {}},
        {"m_linePointsEdit", "51", 0, range("Number of extra points per line transition:", "[ 1 , 50 ]")},
        {"m_linePointsEdit", "50", 50, {}},
        {"m_minOscStrengthEdit", "1e-13", 0,
         range("Minimum oscillator strength for adding points", "[ 1e-12 , 100 ]")},
        {"m_minOscStrengthEdit", "1e-12", 1e-12, {}},
        {"m_numSCCellsLineEdit", "0", 0, range("# cells for short characteristics", "[ 1 , 100000 ]")},
        {"m_numSCCellsLineEdit", "100000", 100000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.text);
        KineticsFixture f(5);
        f.Stored().populationModel = KineticsModelRunParams::kCollisionalRadiative;
        // Short characteristics in geometry 5 bring up the row with the number of cells. Rows that
        // are hidden are not checked on Store(), so without this the last two cases would not test
        // their range.
        f.Stored().photonProcessesModel = KineticsModelRunParams::kShortCharacteristics;
        ASSERT_EQ(f.Show(), 0);
        // Read after Show() and before the edit, so a refused text can be shown to leave the
        // parameter as it was.
        const double before = field(f.Stored(), c.edit);
        Child<QLineEdit>(&f.page, c.edit)->setText(QString::fromLatin1(c.text));
        const bool fails = !c.message.isEmpty();
        EXPECT_EQ(f.Store(), fails ? 1 : 0);
        // Comparing the whole list also fails when one bad field raises a second message.
        EXPECT_EQ(f.messages.texts, fails ? QStringList{c.message} : QStringList{});
        EXPECT_EQ(field(f.Stored(), c.edit), fails ? before : c.stored);
    }
}

// The 1-D angle rows by geometry and zones: which rows show, their labels,
// and the counts accepted and refused.
TEST(SetupKineticsAngles, TheAngleRowsFollowTheGeometryAndTheZones)
{
    // The label and count columns are null where the row is not shown. The limits differ by
    // geometry: planar takes 1 to 5 polar angles, cylindrical 2 to 5, and spherical 3 up to the
    // number of zones. With only 2 zones the upper limit does not drop under the lower one: the
    // azimuthal label reads "(3 - 3)", so 3 is accepted and 4 refused.
    const struct Case {
        const char* name;
        int g, zones;
        bool singleCell;
        bool group, azimuthal, sn;
        const char* polarLabel;
        const char* azimuthalLabel;
        const char* polarShown;
        const char* azimuthalShown;
        std::vector<std::pair<const char*, bool>> polar;      // typed -> accepted
        std::vector<std::pair<const char*, bool>> azimuth;    // typed -> accepted
    } cases[] = {
        {"planar", 1, 40, false, true, false, false, "# polar angles (1-5)", nullptr, "5", nullptr,
         {{"1", true}, {"5", true}, {"6", false}, {"0", false}}, {}},
        {"cylindrical", 2, 40, false, true, true, false, "# polar angles (2-5)", "# azimuthal angles (3 - 40)", "2",
         "5", {{"6", false}, {"1", false}, {"4", true}}, {{"41", false}, {"2", false}, {"3", true}, {"40", true}}},
        {"spherical", 3, 40, false, true, false, false, "# polar angles (3 - 40)", nullptr, "5", nullptr,
         {{"41", false}, {"2", false}, {"40", true}}, {}},
        {"cylindrical with two zones", 2, 2, false, true, true, false, "# polar angles (2-5)",
         "# azimuthal angles (3 - 3)", "2", "5", {}, {{"3", true}, {"4", false}}},
        {"single cell", 1, 40, true, false, false, false, nullptr, nullptr, nullptr, nullptr, {}, {}},
        {"cylindrical r,z", 5, 40, false, false, false, true, nullptr, nullptr, nullptr, nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KineticsFixture f(c.g, c.zones, c.singleCell);
        ASSERT_EQ(f.Show(), 0);
        Click(&f.page, "m_advancedButton");
        // The pages of a tab widget other than the current one are hidden, so without this step
        // Shown() would be false for the angle groups in all rows.
        f.Tabs()->setCurrentIndex(KineticsModelParamsWgt::kPhotoabsorptionGridTab);
        // One read for each geometry with 1-D angle rows, planar included although its limits do
        // not depend on the zones, and none for a single cell or for r,z. This is counted here
        // because the checks below call Show() again.
        EXPECT_EQ(f.mainWindow.Count("ReadHydroFile"), c.group ? 1 : 0);
        EXPECT_EQ(f.Shown("m_angleSettingsGroupBox"), c.group);
        EXPECT_EQ(f.Shown("m_angleSettings2DGroupBox"), c.sn);
        // The rows left out here have null labels and no counts to try.
        if (!c.group)
            continue;
        EXPECT_EQ(f.Shown("m_numAzimuthalAnglesLineEdit"), c.azimuthal);
        EXPECT_EQ(f.LabelText("m_polarAngleLabel"), QString::fromLatin1(c.polarLabel));
        EXPECT_EQ(Child<QLineEdit>(&f.page, "m_numPolarAnglesLineEdit")->text(), QString::fromLatin1(c.polarShown));
        if (c.azimuthal) {
            EXPECT_EQ(f.LabelText("m_azimuthalAngleLabel"), QString::fromLatin1(c.azimuthalLabel));
            EXPECT_EQ(Child<QLineEdit>(&f.page, "m_numAzimuthalAnglesLineEdit")->text(),
                      QString::fromLatin1(c.azimuthalShown));
        }
        // Tries one count from a fresh load. The message must contain the row's label, which tells
        // a refused polar count from a refused azimuthal one.
        const auto check = [&](const char* edit, const char* label, const std::pair<const char*, bool>& typed) {
            SCOPED_TRACE(typed.first);
            // Reloading discards a refused text of an earlier try, which could otherwise raise its
            // own message while the other row is under test. Accepted counts have been stored and
            // come back: the cylinder's azimuthal counts are tried with 4 polar angles.
            f.Show();
            f.messages.texts.clear();
            Child<QLineEdit>(&f.page, edit)->setText(QString::fromLatin1(typed.first));
            EXPECT_EQ(f.Store(), typed.second ? 0 : 1);
            if (!typed.second) {
                // Guards the index below. Inside the lambda it leaves only this one try, and the
                // loop goes on with the next count.
                ASSERT_EQ(f.messages.texts.size(), 1);
                EXPECT_TRUE(f.messages.texts[0].contains(QString::fromLatin1(label)))
                    << f.messages.texts[0].toStdString();
            }
        };
        for (const auto& typed : c.polar)
            check("m_numPolarAnglesLineEdit", c.polarLabel, typed);
        for (const auto& typed : c.azimuth)
            check("m_numAzimuthalAnglesLineEdit", c.azimuthalLabel, typed);
    }
}

// The polar line edit fills a different parameter by geometry: numAnglesRR1 for the cylinder,
// where the azimuthal count takes numAnglesRR2, but numAnglesRR2 for the sphere.
TEST(SetupKineticsAngles, AcceptedCountsAreStoredInTheirFields)
{
    KineticsFixture cylindrical(2);
    ASSERT_EQ(cylindrical.Show(), 0);
    Child<QLineEdit>(&cylindrical.page, "m_numPolarAnglesLineEdit")->setText(QStringLiteral("4"));
    Child<QLineEdit>(&cylindrical.page, "m_numAzimuthalAnglesLineEdit")->setText(QStringLiteral("12"));
    ASSERT_EQ(cylindrical.Store(), 0);
    EXPECT_EQ(cylindrical.Stored().numAnglesRR1, 4);
    EXPECT_EQ(cylindrical.Stored().numAnglesRR2, 12);

    KineticsFixture spherical(3);
    // A marker for the parameter the sphere does not edit: after 7 is typed, numAnglesRR2 is 7 and
    // this 9 must still be there.
    spherical.Stored().numAnglesRR1 = 9;
    ASSERT_EQ(spherical.Show(), 0);
    Child<QLineEdit>(&spherical.page, "m_numPolarAnglesLineEdit")->setText(QStringLiteral("7"));
    ASSERT_EQ(spherical.Store(), 0);
    EXPECT_EQ(spherical.Stored().numAnglesRR2, 7);
    EXPECT_EQ(spherical.Stored().numAnglesRR1, 9);
}

// A stored 0 is shown as the count a run uses for it and stays 0 while the
// shown count is left as it is, whatever the photon model: the workspace
// then runs with the count shown. A count the user changes is stored.
TEST(SetupKineticsAngles, AStoredZeroIsShownAsTheCountItRunsWithAndKeptUntilChanged)
{
    // The angle counts are not set in the loop, so the rows rely on their default being 0.
    // "Changed" is judged by value: typing 5 over a shown 5 leaves the 0, while typing 3 stores 3.
    // The changed count goes to numAnglesRR1 for planar and to numAnglesRR2 for the sphere.
    const struct Case {
        const char* name;
        int g;
        int model;
        const char* shown;
        const char* typed;  // nullptr: left as shown
        int storedRR1, storedRR2;
    } cases[] = {
        {"planar", 1, KineticsModelRunParams::kNoPhotonProcesses, "5", nullptr, 0, 0},
        {"planar, long characteristics", 1, KineticsModelRunParams::kLongCharacteristics, "5", nullptr, 0, 0},
        {"planar, changed", 1, KineticsModelRunParams::kNoPhotonProcesses, "5", "3", 3, 0},
        {"planar, typed as shown", 1, KineticsModelRunParams::kNoPhotonProcesses, "5", "5", 0, 0},
        {"cylinder", 2, KineticsModelRunParams::kLongCharacteristics, "2", nullptr, 0, 0},
        {"sphere", 3, KineticsModelRunParams::kLongCharacteristics, "5", nullptr, 0, 0},
        {"sphere, changed", 3, KineticsModelRunParams::kNoPhotonProcesses, "5", "7", 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KineticsFixture f(c.g);
        f.Stored().populationModel = KineticsModelRunParams::kCollisionalRadiative;
        f.Stored().photonProcessesModel = c.model;
        ASSERT_EQ(f.Show(), 0);
        auto* polar = Child<QLineEdit>(&f.page, "m_numPolarAnglesLineEdit");
        EXPECT_EQ(polar->text(), QString::fromLatin1(c.shown));
        if (c.typed != nullptr)
            polar->setText(QString::fromLatin1(c.typed));
        ASSERT_EQ(f.Store(), 0);
        EXPECT_EQ(f.Stored().numAnglesRR1, c.storedRR1);
        EXPECT_EQ(f.Stored().numAnglesRR2, c.storedRR2);
        EXPECT_TRUE(f.messages.texts.isEmpty());
    }
}

// Geometry 2 is used because it reads the file while the page is being shown. The file's own
// result of 2 comes back from Show() as 1.
TEST(SetupKineticsAngles, AFileThatCannotBeReadLeavesThePageHidden)
{
    KineticsFixture f(2);
    f.mainWindow.hydroFile.result = 2;
    EXPECT_EQ(f.Show(), 1);
    EXPECT_TRUE(f.page.isHidden());
}

// The stored number is the one in the item's text, not its index: 4 is shown at index 1 and 8 at
// index 3, so the order is twice the index plus two.
TEST(SetupKineticsAngles, TheSnOrderIsTheItemsOrder)
{
    const struct Case {
        int stored;
        // An order that no item offers, such as 5, shows as -1, an empty selection. It is kept on
        // Store() unless an item is chosen, as the last row does with "SN - 2".
        int index;            // shown
        const char* chosen;   // nullptr keeps it
        int result;
    } cases[] = {{4, 1, nullptr, 4},
                 {8, 3, nullptr, 8},
                 {4, 1, "SN - 6", 6},
                 {5, -1, nullptr, 5},
                 {0, -1, "SN - 2", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Geometry 5 is one where the group with the SN order is shown.
        KineticsFixture f(5);
        f.Stored().rzAngleModel = c.stored;
        ASSERT_EQ(f.Show(), 0);
        auto* box = Child<QComboBox>(&f.page, "m_rzAngleModelCombo");
        EXPECT_EQ(box->currentIndex(), c.index);
        if (c.chosen != nullptr)
            ChooseItem(box, QString::fromLatin1(c.chosen));
        ASSERT_EQ(f.Store(), 0);
        EXPECT_EQ(f.Stored().rzAngleModel, c.result);
    }
}

// Fields whose rows are hidden are neither checked nor changed.
TEST(SetupKineticsHidden, HiddenFieldsAreStoredAsTheyWere)
{
    // Three ways to hide rows: a 2-D geometry whose photon model needs no angles, a single-cell
    // run, and a 1-D geometry, which has no SN order.
    const struct Case {
        const char* name;
        int g;
        bool singleCell;
        int model;
    } cases[] = {
        {"escape model in 2-D", 4, false, KineticsModelRunParams::kLocalEscapeProbability},
        {"single cell", 2, true, KineticsModelRunParams::kNoPhotonProcesses},
        {"1-D hides the SN order", 1, false, KineticsModelRunParams::kLongCharacteristics},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KineticsFixture f(c.g, 40, c.singleCell);
        f.Stored().photonProcessesModel = c.model;
        // Zero is outside the range 1 to 100000, so a check of the hidden row would raise a
        // message. The 3 in rzAngleModel below likewise matches no item of its box.
        f.Stored().numCellsShortChar = 0;
        f.Stored().numAnglesRR1 = 3;
        f.Stored().numAnglesRR2 = 7;
        f.Stored().rzAngleModel = 3;
        ASSERT_EQ(f.Show(), 0);
        ASSERT_EQ(f.Store(), 0);
        EXPECT_TRUE(f.messages.texts.isEmpty());
        EXPECT_EQ(f.Stored().numCellsShortChar, 0);
        EXPECT_EQ(f.Stored().rzAngleModel, 3);
        // The planar case shows its polar row, so its angle counts are not hidden fields and are
        // left out.
        if (c.g != 1) {
            EXPECT_EQ(f.Stored().numAnglesRR1, 3);
            EXPECT_EQ(f.Stored().numAnglesRR2, 7);
        }
    }
}

// Counts loaded for one workspace are not written into the next one.
TEST(SetupKineticsHidden, CountsOfAnEarlierWorkspaceAreNotCarriedOver)
{
    // One page object serves two workspaces in turn. The cylinder loads and stores 4 and 30;
    // geometry 4 then hides the 1-D rows, whose widgets were last filled with the old counts. The
    // new counts 1 and 9 must survive, and 1 would even be refused by the cylinder's range of 2 to
    // 5.
    KineticsFixture f(2);
    f.Stored().numAnglesRR1 = 4;
    f.Stored().numAnglesRR2 = 30;
    ASSERT_EQ(f.Show(), 0);
    ASSERT_EQ(f.Store(), 0);
    f.mainWindow.Params().geometry.geometryType = 4;
    f.Stored().numAnglesRR1 = 1;
    f.Stored().numAnglesRR2 = 9;
    ASSERT_EQ(f.Show(), 0);
    ASSERT_EQ(f.Store(), 0);
    EXPECT_EQ(f.Stored().numAnglesRR1, 1);
    EXPECT_EQ(f.Stored().numAnglesRR2, 9);
}

// The oscillator strength and the continuum points are given values of their own so that a reset
// reaching beyond the seven multipliers would show.
TEST(SetupKineticsButtons, ResetSetsOnlyTheMultipliers)
{
    KineticsFixture f(0);
    f.Stored().populationModel = KineticsModelRunParams::kCollisionalRadiative;
    f.Stored().collExcMultiplier = 3.0;
    f.Stored().autoizDielRecMultiplier = 0.5;
    f.Stored().minOscStrength = 0.01;
    f.Stored().numPtsContinuum = 300;
    ASSERT_EQ(f.Show(), 0);
    Click(&f.page, "m_advancedButton");
    Click(&f.page, "m_resetToDefaultsButton");
    for (const char* edit : {"m_multCollExcDexEdit", "m_multCollIonizRecEdit", "m_multPhotoExcDexEdit",
                             "m_multPhotoIonizRecEdit", "m_multSponEmisEdit", "m_multRadiativeRecEdit",
                             "m_multAutoizDielRecEdit"})
        EXPECT_EQ(Child<QLineEdit>(&f.page, edit)->text(), QStringLiteral("1.0")) << edit;
    EXPECT_EQ(Child<QLineEdit>(&f.page, "m_minOscStrengthEdit")->text(), QStringLiteral("0.01"));
    EXPECT_EQ(Child<QLineEdit>(&f.page, "m_continuumPointsEdit")->text(), QStringLiteral("300"));
    // Reset works on the line edits alone; the parameter still holds 3.0 here and becomes 1.0 with
    // the Store() that follows.
    EXPECT_EQ(f.Stored().collExcMultiplier, 3.0);
    ASSERT_EQ(f.Store(), 0);
    EXPECT_EQ(f.Stored().collExcMultiplier, 1.0);
    EXPECT_EQ(f.Stored().autoizDielRecMultiplier, 1.0);
}

TEST(SetupKineticsButtons, TheLineWidthButtonNeedsAnAtomicElementAndOpensTheDialog)
{
    KineticsFixture f(0);
    ASSERT_EQ(f.Show(), 0);
    EXPECT_FALSE(Child<QPushButton>(&f.page, "m_lineWidthButton")->isEnabled());

    f.mainWindow.Params().atomicData.elements.AddNewItem()->SetElement(18, -1);
    f.Stored().lineWidths->records.AddNewItem()->atomicNumber = 18;
    ASSERT_EQ(f.Show(), 0);
    EXPECT_TRUE(Child<QPushButton>(&f.page, "m_lineWidthButton")->isEnabled());
    // Stays -1, and fails the check below, if the timer's function does not run.
    int rowsShown = -1;
    // OnLineWidthButton() does not return until the dialog is closed, so the clicks are queued
    // beforehand and run from the dialog's own event loop. Capturing by reference works because
    // the locals outlive that call.
    QTimer::singleShot(0, [&] {
        LineWidthParamsDlgImpl& dialog = f.page.LineWidthDialog();
        rowsShown = Child<QTableWidget>(&dialog, "m_lineWidthParamsTable")->rowCount();
        Click(&dialog, "m_addButton");
        Click(&dialog, "m_okButton");
    });
    f.page.OnLineWidthButton();
    EXPECT_EQ(rowsShown, 1);
    // The stored rule plus the one added in the dialog.
    EXPECT_EQ(f.Stored().lineWidths->records.count(), 2);
    // Drops the calls recorded so far, so that the comparison below sees only those of the three
    // buttons.
    f.mainWindow.calls.clear();
    Click(&f.page, "m_nextButton");
    Click(&f.page, "m_backButton");
    Click(&f.page, "m_helpButton");
    EXPECT_EQ(f.mainWindow.calls,
              (std::vector<std::string>{"OnExtRadSourceBtn", "OnAtomicDataBtn", "help setup/kinetics_model.html"}));
}

// Gives the parameters distinct values, then passes them through the page, the line width dialog
// and a saved file, comparing their written text after each stage. The geometry is compared as
// well, since the page reads its type but must not alter it.
TEST(SetupKineticsRoundTrip, AComponentWithEveryFieldSetSurvivesThePagesAndTheFile)
{
    TempDir temp;
    KineticsFixture f(5);
    WorkspaceRunParams& params = f.mainWindow.Params();
    params.geometry.numDimensions = 2;
    params.geometry.transformationId = 1;
    params.geometry.bound1Min = -1e-3;
    params.geometry.bound1Max = 2e-3;
    params.geometry.bound2Min = -5;
    params.geometry.bound2Max = 5;
    params.atomicData.elements.AddNewItem()->SetElement(18, -1);
    params.atomicData.elements.AddNewItem()->SetElement(6, -1);
    KineticsModelRunParams& k = f.Stored();
    k.populationModel = KineticsModelRunParams::kCollisionalRadiative;
    k.photonProcessesModel = KineticsModelRunParams::kShortCharacteristics;
    k.collExcMultiplier = 1.5;
    k.collIzMultiplier = 2.5;
    k.photoExcMultiplier = 0.5;
    k.photoIzMultiplier = 0.25;
    k.spontEmisMultiplier = 3.0;
    k.radRecMultiplier = 1e-3;
    k.autoizDielRecMultiplier = 7.0;
    k.minOscStrength = 1.23457e-4;
    k.numPtsContinuum = 350;
    k.numPtsPerBB = 21;
    k.numCellsShortChar = 12;
    k.doublyExcitedTrans = 1;
    // Geometry 5 hides the 1-D angle rows, so these two counts test that hidden values survive as
    // well; the SN order 8 below is shown and is one of the offered items.
    k.numAnglesRR1 = 3;
    k.numAnglesRR2 = 11;
    k.rzAngleModel = 8;
    k.accelConvergence = 1;
    k.noContinuumLowering = 1;
    k.writeHeatCoolRates = 1;
    k.lineWidths->lineWidthUnits = 2;
    // Rule 0 is applied argon with 10 electrons, levels 3 and 1 and a multiplier of 0.5; rule 1 is
    // switched off, for all ions of carbon, with a constant of 0.004; rule 2 covers all elements
    // with a constant of 0.006. The values stay within what the dialog's lists offer, because
    // others would come back as "All".
    for (int i = 0; i < 3; ++i) {
        LineWidthRecord* rule = k.lineWidths->records.AddNewItem();
        rule->apply = i != 1;
        rule->atomicNumber = i == 0 ? 18 : (i == 1 ? 6 : -1);
        rule->numElectrons = i == 0 ? 10 : -1;
        rule->upperLevel = 3 + i;
        rule->lowerLevel = 1 + i;
        rule->transitionType = i;
        rule->useMultiplier = i == 0;
        rule->multiplier = 0.5 + i;
        rule->useConstant = i != 0;
        rule->constant = 2e-3 * (i + 1);
    }
    // Taken before the page or the dialog touches anything; the later stages are compared with
    // these texts.
    const std::string kinetics = WrittenText(k);
    const std::string geometry = WrittenText(params.geometry);
    ExpectShowAndStoreKeep(f.mainWindow, f.page, k);
    // Queued first for the same reason as in the line width button test. An OK without edits
    // rewrites the rules and must give the same text.
    QTimer::singleShot(0, [&] { Click(&f.page.LineWidthDialog(), "m_okButton"); });
    f.page.OnLineWidthButton();
    EXPECT_EQ(WrittenText(k), kinetics);

    SaveAndReopen(f.mainWindow, QString::fromStdString((temp.path() / "kinetics.spw").string()));
    // The parameters are fetched anew through mainWindow from here on, because k and params were
    // bound before the workspace was reopened.
    ExpectShowAndStoreKeep(f.mainWindow, f.page, f.mainWindow.Params().kineticsModel);
    EXPECT_EQ(WrittenText(f.mainWindow.Params().kineticsModel), kinetics);
    EXPECT_EQ(WrittenText(f.mainWindow.Params().geometry), geometry);
    EXPECT_TRUE(f.messages.texts.isEmpty());
}

}  // namespace
}  // namespace didevod::test
