/*
 * Checks how the PDB variables page carries the hydrocode variables from the run parameters into
 * its widgets and back. A test writes the stored values, shows the page through the fake main
 * window, reads or edits widgets by object name, and then calls StorePageParams and compares the
 * same stored values again. The show has to succeed first: a store before it, or after a failed
 * one, returns 0 and leaves the parameters as they were. Names without "@" count as belonging to
 * another format and give way to the history defaults.
 */
#include "setup/pdb_params_wgt_impl.h"
#include "tests/setup/simulation_file_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// A PDB variables page; the test writes the file and the stored component
// before it shows the page.
class PdbPage : public testing::Test {
protected:
    // The members, the page among them, are constructed before this body runs. The page therefore
    // exists before the simulation file is set and has to take the file up when it is shown.
    PdbPage() { UseSimulationFile(mainWindow, {.name = QStringLiteral("/data/run.pdb"), .format = SimTypeRunParams::kPdb}); }

    // Returns a reference into the live parameters, so what a test writes here is what the page
    // reads, and a read after a store sees the new values.
    HydrocodeVarsRunParams& Stored() { return mainWindow.Params().hydrocodeVars; }
    QString Text(const char* edit) { return Child<QLineEdit>(&page, edit)->text(); }
    QString Item(const char* box) { return Child<QComboBox>(&page, box)->currentText(); }
    bool Checked(const char* radio) { return Child<QRadioButton>(&page, radio)->isChecked(); }

    // The order of these members matters: the page takes the main window in its constructor, so
    // the window is declared first and, as members are destroyed in reverse, outlives the page.
    FakeMainWindow mainWindow;
    PageMessages messages;
    PDBParamsWgtImpl page{nullptr, mainWindow};
};

using SetupPdbPage = PdbPage;

TEST_F(SetupPdbPage, ANewParameterSetShowsAndStoresTheHistoryDefaults)
{
    EXPECT_FALSE(Checked("m_staticRadio"));
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(Text("m_electronTemperatureEdit"), QStringLiteral("te@history"));
    EXPECT_EQ(Item("m_tempUnitsCombo"), QStringLiteral("keV"));
    EXPECT_EQ(Text("m_densityEdit"), QStringLiteral("d@history"));
    EXPECT_EQ(Item("m_densityUnitsCombo"), QStringLiteral("g/cm^3"));
    EXPECT_EQ(Text("m_pos1Edit"), QStringLiteral("rt@history"));
    EXPECT_EQ(Text("m_pos2Edit"), QStringLiteral("zt@history"));
    // The default for the third position is a single space, not an empty text, and the store below
    // writes that space back.
    EXPECT_EQ(Text("m_pos3Edit"), QStringLiteral(" "));
    EXPECT_EQ(Item("m_positionUnitsCombo"), QStringLiteral("cm"));
    EXPECT_TRUE(Checked("m_absoluteRadio"));
    EXPECT_FALSE(Child<QComboBox>(&page, "m_angleUnitsCombo")->isEnabled());

    ASSERT_EQ(page.StorePageParams(false), 0);
    const HydrocodeVarsRunParams& stored = Stored();
    EXPECT_EQ(stored.gridType, HydrocodeVarsRunParams::kMovingGrid);
    EXPECT_EQ(stored.temperatureVariable, QStringLiteral("te@history"));
    // Units are stored as numbers that follow the items of the boxes: for temperature 0 is deg-K,
    // 1 is eV and 2 is keV, so the keV shown above is stored as 2.
    EXPECT_EQ(stored.temperatureUnit, 2);
    EXPECT_EQ(stored.densityVariable, QStringLiteral("d@history"));
    EXPECT_EQ(stored.densityUnit, 0);
    EXPECT_EQ(stored.position1Variable, QStringLiteral("rt@history"));
    EXPECT_EQ(stored.position2Variable, QStringLiteral("zt@history"));
    EXPECT_EQ(stored.position3Variable, QStringLiteral(" "));
    EXPECT_EQ(stored.positionUnit, 0);
    EXPECT_TRUE(messages.texts.isEmpty());
}

// Stored names with and without "@" and the stored grid type → the widgets
// and what a store without edits writes. Each case follows the one before on
// the same page, so radio states left over from a previous set show.
TEST_F(SetupPdbPage, StoredPdbNamesAreShownAndOthersReplacedByTheDefaults)
{
    // The first four values after the name go into the parameters, the rest are expected back.
    // "TEMP" has no "@", so the name and its unit are both replaced: 1 (eV) becomes keV, while the
    // positions and the static grid stay. "r" as first position replaces more: the second position
    // goes to its default although "y@h" has an "@", and the stored static grid, 1, turns into a
    // moving one, 2.
    const struct Case {
        const char* name;
        const char* storedTemperature;
        int storedTemperatureUnit;
        const char* storedPosition1;
        int storedGridType;
        const char* temperature;
        const char* temperatureUnit;
        const char* position1;
        const char* position2;
        bool staticChecked;
        int gridType;
    } cases[] = {
        {"a stored static grid", "te@t", 1, "x@h", 1, "te@t", "eV", "x@h", "y@h", true, 1},
        {"a temperature name of another format", "TEMP", 1, "x@h", 1, "te@history", "keV", "x@h", "y@h", true, 1},
        {"a stored moving grid", "te@t", 0, "x@h", 2, "te@t", "deg-K", "x@h", "y@h", false, 2},
        {"back to a static grid", "te@t", 0, "x@h", 1, "te@t", "deg-K", "x@h", "y@h", true, 1},
        {"a grid type of 0 is moving", "te@t", 0, "x@h", 0, "te@t", "deg-K", "x@h", "y@h", false, 2},
        {"positions of another format", "te@t", 0, "r", 1, "te@t", "deg-K", "rt@history", "zt@history", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All fields are written anew in each pass, because the store at the end of the previous
        // pass has overwritten them. The reference stays good for that later store too, so the
        // checks after it read the stored result.
        HydrocodeVarsRunParams& stored = Stored();
        stored.temperatureVariable = QString::fromLatin1(c.storedTemperature);
        stored.temperatureUnit = c.storedTemperatureUnit;
        stored.densityVariable = QStringLiteral("rho@h");
        stored.densityUnit = 1;
        stored.position1Variable = QString::fromLatin1(c.storedPosition1);
        stored.position2Variable = QStringLiteral("y@h");
        // This name has an "@" and is still not shown: the third position comes up as a single
        // space in every case and is stored that way.
        stored.position3Variable = QStringLiteral("z@h");
        stored.positionUnit = 1;
        stored.gridType = c.storedGridType;
        ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
        EXPECT_EQ(Text("m_electronTemperatureEdit"), QString::fromLatin1(c.temperature));
        EXPECT_EQ(Item("m_tempUnitsCombo"), QString::fromLatin1(c.temperatureUnit));
        EXPECT_EQ(Text("m_densityEdit"), QStringLiteral("rho@h"));
        EXPECT_EQ(Item("m_densityUnitsCombo"), QStringLiteral("kg/m^3"));
        EXPECT_EQ(Text("m_pos1Edit"), QString::fromLatin1(c.position1));
        EXPECT_EQ(Text("m_pos2Edit"), QString::fromLatin1(c.position2));
        EXPECT_EQ(Text("m_pos3Edit"), QStringLiteral(" "));
        EXPECT_EQ(Checked("m_staticRadio"), c.staticChecked);
        EXPECT_EQ(Checked("m_absoluteRadio"), !c.staticChecked);

        ASSERT_EQ(page.StorePageParams(false), 0);
        // The grid type written back is 1 or 2 in these cases; a stored 0 shows as moving and
        // comes back as 2.
        EXPECT_EQ(stored.gridType, c.gridType);
        EXPECT_EQ(stored.temperatureVariable, QString::fromLatin1(c.temperature));
        EXPECT_EQ(stored.position3Variable, QStringLiteral(" "));
    }
}

TEST_F(SetupPdbPage, ListsTheFilesMaterialsAndStoresThemByIndex)
{
    // Replaces the file that the fixture set, which was given no materials. Each entry is an
    // atomic number and an atomic weight.
    UseSimulationFile(mainWindow, {.name = QStringLiteral("/data/run.pdb"), .format = SimTypeRunParams::kPdb,
                                   .pdbMaterials = {{13, 26.9815385}, {1, 1.008}, {79, 196.966569}}});
    // Two stored names that match no index in the file. After the store they must be gone,
    // replaced by one index per listed material, and the count must go from 2 to 3, while the
    // model stays as it was.
    Stored().materialFracVariables = {"a", "b"};
    Stored().numMaterialFracVariables = 2;
    Stored().materialModel = HydrocodeVarsRunParams::kPartialDensities;
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    // Showing the page once reads the file once.
    EXPECT_EQ(mainWindow.hydroFile.reads, 1);
    const auto* list = Child<QTreeWidget>(&page, "m_pdbMaterialsListView");
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Index"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Atomic #"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Atomic Wt."));
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Weights appear with six significant digits: 26.9815385 becomes 26.9815 and 196.966569
    // becomes 196.967, while 1.008 has no more digits to show.
    const char* rows[][3] = {{"0", "13", "26.9815"}, {"1", "1", "1.008"}, {"2", "79", "196.967"}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(list->topLevelItem(row)->text(column), QString::fromLatin1(rows[row][column]));
    }
    EXPECT_EQ(Item("m_modelCombo"), QStringLiteral("Partial density [ rho(i) ]"));

    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(Stored().materialFracVariables, (QStringList{"0", "1", "2"}));
    EXPECT_EQ(Stored().numMaterialFracVariables, 3);
    EXPECT_EQ(Stored().materialModel, HydrocodeVarsRunParams::kPartialDensities);
}

TEST_F(SetupPdbPage, StoresNothingWithoutAReadableFile)
{
    Stored().temperatureVariable = QStringLiteral("kept");
    // First store: the page has not been shown yet. The return value is 0 all the same, so a
    // caller cannot tell from it that nothing was written.
    EXPECT_EQ(page.StorePageParams(false), 0);
    // The result of the file read comes back unchanged from the show, here 4, and the page stays
    // hidden after one message with the file name on its second line.
    mainWindow.hydroFile.result = 4;
    EXPECT_EQ(mainWindow.ShowAsHost(page), 4);
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Unable to read the hydro file \n/data/run.pdb")});
    EXPECT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(Stored().temperatureVariable, QStringLiteral("kept"));
}

TEST_F(SetupPdbPage, TypedNamesAreStoredAsTyped)
{
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    TypeInto(&page, "m_electronTemperatureEdit", QStringLiteral("tele@zone"));
    // With an empty text TypeInto just selects and deletes. The cleared name is stored empty; the
    // default is not put back in its place.
    TypeInto(&page, "m_pos2Edit", QString());
    Click(&page, "m_staticRadio");
    ChooseItem(Child<QComboBox>(&page, "m_positionUnitsCombo"), QStringLiteral("m"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(Stored().temperatureVariable, QStringLiteral("tele@zone"));
    EXPECT_TRUE(Stored().position2Variable.isEmpty());
    EXPECT_EQ(Stored().gridType, HydrocodeVarsRunParams::kStaticGrid);
    // "m" is the second unit, after "cm" at 0.
    EXPECT_EQ(Stored().positionUnit, 1);
    EXPECT_TRUE(Stored().materialFracVariables.isEmpty());
}

}  // namespace
}  // namespace didevod::test
