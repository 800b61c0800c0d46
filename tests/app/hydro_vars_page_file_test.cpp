// The EXODUS-II variables page on a mesh read through the engine's own
// reader, stored, written into a workspace file and read back.

#include "app/driver_engine_queries.h"
#include "setup/engine_queries.h"
#include "setup/hydrocode_file_data.h"
#include "setup/hydrocode_vars_params_wgt_impl.h"
#include "tests/app/exodus_file_window.h"
#include "tests/app/shell_support.h"
#include "tests/setup/page_harness.h"
#include "tests/support/temp_dir.h"
#include "workspace/engine_input_record.h"

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace didevod::test {
namespace {

// Follows one set of choices through every form it takes: the page's widgets, the stored
// parameters, the workspace file and the engine's input record.
TEST(SetupHydroVarsFile, ARealMeshIsMappedStoredAndFilledIntoTheRecord)
{
    ExodusFileWindow mainWindow;
    PageMessages messages;
    HydrocodeVarsParamsWgtImpl page(nullptr, mainWindow);
    // Registers the page with the window, which is how HydrocodeVarsParamsWgtImpl::Of finds it
    // near the end.
    mainWindow.pages.Set(SetupPageId::HydroVars, &page);
    WorkspaceRunParams& params = mainWindow.Params();
    params.simType.hydroFileName = QStringLiteral(DIDEVOD_HYDRO_FIXTURE_DIR "/small.exo");
    params.geometry.geometryType = GeometryRunParams::kCylindricalRZ;

    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    // Showing the page reads the mesh exactly once, and its lists are filled from that read.
    EXPECT_EQ(mainWindow.hydroFile.reads, 1);
    auto* variables = Child<QListWidget>(&page, "m_varNamesListBox");
    EXPECT_EQ(ListTexts(variables), (QStringList{"te", "ti", "rho", "vf1", "vf2"}));
    EXPECT_EQ(ComboItems(Child<QComboBox>(&page, "m_position1Combo")), (QStringList{"r", "z"}));
    EXPECT_EQ(Child<QComboBox>(&page, "m_position2Combo")->currentText(), QStringLiteral("z"));
    EXPECT_TRUE(Child<QRadioButton>(&page, "m_absoluteRadio")->isEnabled());
    // Switching to absolute positions changes what the combos offer, from the file's coordinate
    // names r and z to its nodal variables rn and zn. The positions stored later are therefore rn
    // and zn without a further choice.
    Click(&page, "m_absoluteRadio");
    EXPECT_EQ(ComboItems(Child<QComboBox>(&page, "m_position1Combo")), (QStringList{"rn", "zn"}));

    // The add button works on the current item, so each variable is selected first. The order of
    // adding is the order stored.
    for (const char* name : {"vf1", "vf2"}) {
        variables->setCurrentItem(variables->findItems(QString::fromLatin1(name), Qt::MatchExactly).value(0));
        Click(&page, "m_addButton");
    }
    ChooseItem(Child<QComboBox>(&page, "m_elecTempCombo"), QStringLiteral("te"));
    ChooseItem(Child<QComboBox>(&page, "m_densityCombo"), QStringLiteral("rho"));
    ChooseItem(Child<QComboBox>(&page, "m_tempUnitsCombo"), QStringLiteral("eV"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    const HydrocodeVarsRunParams& stored = params.hydrocodeVars;
    EXPECT_EQ(stored.materialFracVariables, (QStringList{"vf1", "vf2"}));
    EXPECT_EQ(stored.gridType, HydrocodeVarsRunParams::kMovingGrid);
    EXPECT_EQ(stored.position1Variable, QStringLiteral("rn"));
    EXPECT_EQ(stored.position2Variable, QStringLiteral("zn"));

    // Taken before the file is reopened, because stored refers to the window's own parameters,
    // which the reopening replaces.
    const std::string written = WrittenText(stored);
    TempDir dir;
    SaveAndReopen(mainWindow, QString::fromStdString((dir.path() / "small.spw").string()));
    EXPECT_EQ(WrittenText(params.hydrocodeVars), written);

    const auto record = std::make_unique<EngineInputRecord>();
    QString problem;
    ASSERT_EQ(HydrocodeVarsParamsWgtImpl::Of(mainWindow)->LoadHydroVarsToStruct(*record, &problem), 0);
    EXPECT_TRUE(problem.isEmpty());
    const SimulationFileInput& input = record->simulation_file;
    EXPECT_EQ(input.input_data_type, 1);
    EXPECT_STREQ(input.hydro_file_name, DIDEVOD_HYDRO_FIXTURE_DIR "/small.exo");
    // The moving grid chosen on the page arrives as mode 2, with its names in the alternative
    // position fields.
    EXPECT_EQ(input.node_position_read_mode, 2);
    EXPECT_STREQ(input.position_var_name_alt[0], "rn");
    EXPECT_STREQ(input.position_var_name_alt[1], "zn");
    // The mesh has two dimensions, so the third name is unused and holds a single blank rather
    // than an empty string.
    EXPECT_STREQ(input.position_var_name_alt[2], " ");
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(SetupHydroVarsFile, TheApplicationWindowHandsItsExodusPageToTheDisplayWindows)
{
    // The pages are the application's own here, and no mesh has been chosen or read.
    ShellWindow shell(std::nullopt, ShellPages::Application);
    HydrocodeVarsParamsWgtImpl* page = HydrocodeVarsParamsWgtImpl::Of(*shell.window);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->PageWidget(), shell.ApplicationPage(SetupPageId::HydroVars));
    EngineInputRecord record;
    // The page is reachable but has no variables to hand over, which it reports as status 2. The
    // problem text is optional and left out.
    EXPECT_EQ(page->LoadHydroVarsToStruct(record), 2);
}

}  // namespace
}  // namespace didevod::test
