/*
 * Runs the LSP page against a fake main window and a described simulation file, then compares the
 * species list, the hot electron check box and the stored pic parameters with what the file should
 * give. ShowAsHost reads the file and fills the page, returning 0 when the page is shown and 1
 * when it refuses, so the tests that look at contents show the page first. StorePageParams then
 * carries the check box back into the window's parameters.
 */
#include "setup/pic_params_wgt_impl.h"
#include "tests/setup/simulation_file_fixture.h"

#include <QCheckBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace didevod::test {
namespace {

using SpeciesRows = std::vector<std::pair<QString, QString>>;

// Reads top-level items and their first two columns; a row nested under another would not be seen
// here.
SpeciesRows ShownRows(QWidget* page)
{
    SpeciesRows rows;
    const auto* list = Child<QTreeWidget>(page, "m_speciesListView");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.emplace_back(list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1));
    return rows;
}

// The species of the file, kinds, values and ion labels → the rows top to
// bottom and the second column's title.
TEST(SetupPicPage, ListsTheSpeciesLastFirst)
{
    const struct Case {
        const char* name;
        int format;
        // Kind, value and ion label in file order. Kind 0 is listed as a thermal ion, 1 as a
        // thermal electron and 2 as a hot electron; a null label leaves the second column empty.
        std::vector<SimulationFile::Species> species;
        const char* valueTitle;
        // The reverse of the file order: ion 12.011, ion 1.008 and an electron come out as
        // electron, unlabelled ion, ion "12.01". Kinds 3 and -1 give no row, so the last case
        // lists one species of three.
        SpeciesRows rows;
    } cases[] = {
        {"an LSP file", SimTypeRunParams::kLsp,
         {{0, 26.9815, "26.98"}, {1, -1.0, nullptr}, {2, -1.0, nullptr}}, "Atomic Weight",
         {{"Hot electron", ""}, {"Thermal electron", ""}, {"Thermal ion", "26.98"}}},
        {"an LSP-2 file", SimTypeRunParams::kLsp2,
         {{0, 13.0, "Aluminum"}, {1, -1.0, nullptr}, {2, -1.0, nullptr}}, "Element",
         {{"Hot electron", ""}, {"Thermal electron", ""}, {"Thermal ion", "Aluminum"}}},
        {"more ions than labels", SimTypeRunParams::kLsp,
         {{0, 12.011, "12.01"}, {0, 1.008, nullptr}, {1, -1.0, nullptr}}, "Atomic Weight",
         {{"Thermal electron", ""}, {"Thermal ion", ""}, {"Thermal ion", "12.01"}}},
        {"a kind of no species", SimTypeRunParams::kLsp2,
         {{3, 1.0, nullptr}, {0, 1.0, "Hydrogen"}, {-1, 0.0, nullptr}}, "Element", {{"Thermal ion", "Hydrogen"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so the single file read checked below belongs to this case
        // alone.
        FakeMainWindow mainWindow;
        PageMessages messages;
        PICParamsWgtImpl page(nullptr, mainWindow);
        UseSimulationFile(mainWindow, {.name = QStringLiteral("/data/run.lsp"), .format = c.format,
                                       .species = c.species});
        ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
        EXPECT_EQ(mainWindow.hydroFile.reads, 1);
        EXPECT_TRUE(page.isVisible());
        const auto* list = Child<QTreeWidget>(&page, "m_speciesListView");
        EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Species Type"));
        EXPECT_EQ(list->headerItem()->text(1), QString::fromLatin1(c.valueTitle));
        EXPECT_EQ(ShownRows(&page), c.rows);
        EXPECT_TRUE(messages.texts.isEmpty());
    }
}

TEST(SetupPicPage, TheCheckBoxStoresTheHotElectronModel)
{
    FakeMainWindow mainWindow;
    PageMessages messages;
    PICParamsWgtImpl page(nullptr, mainWindow);
    UseSimulationFile(mainWindow, {.name = QStringLiteral("/data/run.lsp"), .format = SimTypeRunParams::kLsp,
                                   .species = {{0, 1.008, "1.01"}, {1, -1.0, nullptr}}});
    auto* box = Child<QCheckBox>(&page, "m_includeHotElectronsCheckBox");
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    // The file has no species of kind 2, yet the box starts checked and can be changed.
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(mainWindow.Params().pic.hotElectronModel, 1);

    ClickButton(box);
    EXPECT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(mainWindow.Params().pic.hotElectronModel, 0);
    // The second visit has to load the stored 0; falling back to the checked state of the first
    // visit would turn the model on again at the next store.
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(mainWindow.Params().pic.hotElectronModel, 0);
}

TEST(SetupPicPage, WithoutAFileNameThePageIsNotShown)
{
    FakeMainWindow mainWindow;
    PageMessages messages;
    PICParamsWgtImpl page(nullptr, mainWindow);
    UseSimulationFile(mainWindow, {.name = QString(), .format = SimTypeRunParams::kLsp});
    EXPECT_EQ(mainWindow.ShowAsHost(page), 1);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("No hydro file has been entered")});
    EXPECT_FALSE(page.isVisible());
    // The missing name is noticed before the file is opened, hence one message and no read.
    EXPECT_EQ(mainWindow.hydroFile.reads, 0);
}

TEST(SetupPicPage, HelpBackAndNextFollowTheNavigationTable)
{
    FakeMainWindow mainWindow;
    PICParamsWgtImpl page(nullptr, mainWindow);
    // The page is not shown first: the three buttons work without a simulation file, and the calls
    // are recorded in click order.
    Click(&page, "m_helpButton");
    Click(&page, "m_backButton");
    Click(&page, "m_nextButton");
    EXPECT_EQ(mainWindow.calls,
              (std::vector<std::string>{"help setup/plasma_properties_lsp.html", "OnGeometryBtn", "OnMaterialsBtn"}));
}

}  // namespace
}  // namespace didevod::test
