// Pictures of the EXODUS-II variables page (the names of the small test
// mesh, vf1 and vf2 mapped to materials) and of the LSP page, written for
// review by eye. Runs on a (virtual) X display.

#include "setup/hydrocode_vars_params_wgt_impl.h"
#include "setup/pic_params_wgt_impl.h"
#include "tests/app/screenshot_files.h"
#include "tests/setup/simulation_file_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

TEST(SetupPageScreenshots, TheExodusAndLspPagesArePictured)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR)));
    FakeMainWindow mainWindow;
    PageMessages messages;
    UseSimulationFile(mainWindow, {.variables = {"te", "ti", "rho", "vf1", "vf2"}, .coordinates = {"r", "z"},
                                   .nodal = {"rn", "zn"}});
    HydrocodeVarsRunParams& stored = mainWindow.Params().hydrocodeVars;
    stored.temperatureVariable = QStringLiteral("te");
    stored.densityVariable = QStringLiteral("rho");
    stored.materialFracVariables = {"vf1", "vf2"};
    HydrocodeVarsParamsWgtImpl exodus(nullptr, mainWindow);
    ASSERT_EQ(mainWindow.ShowAsHost(exodus), 0);

    UseSimulationFile(mainWindow, {.name = QStringLiteral("/data/foil.lsp"), .format = SimTypeRunParams::kLsp,
                                   .species = {{0, 26.9815, "26.98"}, {1, -1.0, nullptr}, {2, -1.0, nullptr}}});
    PICParamsWgtImpl pic(nullptr, mainWindow);
    ASSERT_EQ(mainWindow.ShowAsHost(pic), 0);

    for (const QString& path :
         {SavedScreenshot(exodus, "exodus_variables_page.png"), SavedScreenshot(pic, "lsp_page.png")})
        EXPECT_GT(QFileInfo(path).size(), 1000) << path.toStdString();
    EXPECT_TRUE(messages.texts.isEmpty());
}

}  // namespace
}  // namespace didevod::test
