// EXODUS-II files as the format's own library writes them, in the set-up
// application: the EXODUS-II variables page lists their variables and
// position names, and the data and line-of-sight windows open on them.

#include "display/exodus_plot_wgt_impl.h"
#include "display/image_3d_wgt.h"
#include "display/view_los_window_impl.h"
#include "setup/hydrocode_vars_params_wgt_impl.h"
#include "tests/app/exodus_file_window.h"
#include "tests/support/exodus_fixture.h"
#include "tests/support/temp_dir.h"
#include "workspace/workspace_data.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

// Each case pairs a mesh written by the EXODUS-II library with the example workspace it is read
// with and with what the variables page should then show. Set-up writes the mesh and puts its path
// into the loaded workspace before a test body starts, so both tests work on the same parameters.
// One test shows the page, compares its widgets with the case and stores the page back; the other
// opens the data and line-of-sight windows and picks a variable and a time in each. Both end by
// requiring that no message was recorded.
struct WindowCase {
    const char* name;
    ExodusFixture fixture;
    const char* example;  // the workspace whose settings the file is read with
    QStringList variables;
    // One name for the slab, two for the cylinder; the length also sets how many stored positions
    // are compared.
    QStringList positions;
    bool movingGridOffered;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
// bytes.
void PrintTo(const WindowCase& c, std::ostream* out)
{
    *out << c.name;
}

// The 58 variables ahead of a mesh's own in the files with many variables.
QStringList Padding()
{
    QStringList names;
    // Zero-padded to two digits, aux01 to aux58; with te and the density that makes 60 variables.
    for (int k = 1; k <= 58; ++k)
        names << QStringLiteral("aux%1").arg(k, 2, 10, QLatin1Char('0'));
    return names;
}

class LibraryExodusWindows : public testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override
    {
        const WindowCase& c = GetParam();
        file = QString::fromStdString((dir.path() / "mesh.exo").string());
        // A fatal failure in SetUp keeps the test body from running, so no window is opened on a
        // mesh that was not written.
        ASSERT_TRUE(WriteExodusFixture(file.toStdString(), c.fixture));
        const fs::path examples = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
        QFile workspace(QString::fromStdString((examples / c.example).string()));
        ASSERT_EQ(mainWindow.workspace.ReadWorkspace(workspace, true), 0);
        mainWindow.Params().SetWorkspaceDir(QString::fromStdString(examples.string()));
        // Set after ReadWorkspace, which would otherwise put the example's own mesh back.
        mainWindow.Params().simType.hydroFileName = file;
    }

    TempDir dir;
    QString file;
    // Declared before the main window, so it is constructed first and outlives it.
    PageMessages messages;
    ExodusFileWindow mainWindow;
};

TEST_P(LibraryExodusWindows, ThePageListsEveryVariableAndAPositionNameForEveryDimension)
{
    HydrocodeVarsParamsWgtImpl page(nullptr, mainWindow);
    mainWindow.pages.Set(SetupPageId::HydroVars, &page);
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0) << messages.texts.join("\n").toStdString();
    // The page keeps the stored fraction out of the list.
    QStringList listed = GetParam().variables;
    // value(0) gives a null string when the workspace names no fraction, and the expected list
    // then stays whole.
    listed.removeAll(mainWindow.Params().hydrocodeVars.materialFracVariables.value(0));
    EXPECT_EQ(ListTexts(Child<QListWidget>(&page, "m_varNamesListBox")), listed);
    EXPECT_EQ(ComboItems(Child<QComboBox>(&page, "m_position1Combo")), GetParam().positions);
    EXPECT_EQ(Child<QRadioButton>(&page, "m_absoluteRadio")->isEnabled(), GetParam().movingGridOffered);
    ASSERT_EQ(page.StorePageParams(false), 0);
    const HydrocodeVarsRunParams& stored = mainWindow.Params().hydrocodeVars;
    // mid() cuts the pair to the mesh's dimensions: the slab compares position 1 alone, the
    // cylinder both.
    EXPECT_EQ(QStringList({stored.position1Variable, stored.position2Variable}).mid(0, GetParam().positions.size()),
              GetParam().positions)
        << "the workspace's positions are kept";
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

TEST_P(LibraryExodusWindows, TheDataAndLineOfSightWindowsOpenOnTheElectronTemperature)
{
    ExodusPlotWgtImpl data(nullptr, mainWindow);
    data.ShowWindow();
    ASSERT_TRUE(data.isVisible()) << messages.texts.join("\n").toStdString();
    data.m_variablesListBox->setCurrentRow(0);
    // te has to be in row 0 even where the file puts 58 other variables ahead of it; stopping here
    // keeps the plot of another variable from passing for it.
    ASSERT_TRUE(data.m_variablesListBox->currentItem()->text().startsWith(QStringLiteral("te(")));
    // With the variable already chosen, picking one time has to give exactly one plot window.
    data.m_timesListView->setCurrentItem(data.m_timesListView->topLevelItem(0));
    ASSERT_EQ(data.GetPlotWindows().size(), 1);

    ViewLOSWindowImpl lineOfSight(nullptr, mainWindow);
    lineOfSight.ShowWindow();
    ASSERT_TRUE(lineOfSight.isVisible()) << messages.texts.join("\n").toStdString();
    lineOfSight.m_variablesListBox->setCurrentRow(0);
    lineOfSight.m_timesListView->setCurrentItem(lineOfSight.m_timesListView->topLevelItem(0));
    EXPECT_TRUE(lineOfSight.GetCurrentView()->IsLoaded());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, LibraryExodusWindows,
    testing::Values(
        WindowCase{"slab_default", {"slab", "default", {}}, "exodus_1d.spw", {"te", "rho_ch"}, {"x"}, false},
        WindowCase{"slab_netcdf4", {"slab", "netcdf4", {}}, "exodus_1d.spw", {"te", "rho_ch"}, {"x"}, false},
        WindowCase{"slab_60_variables", {"slab", "default", {"many-variables"}}, "exodus_1d.spw",
                   Padding() + QStringList{"te", "rho_ch"}, {"x"}, false},
        WindowCase{"slab_sparse", {"slab", "default", {"two-blocks-sparse"}}, "exodus_1d.spw",
                   {"te", "rho_ch", "rho_a", "rho_b"}, {"x"}, false},
        WindowCase{"cylinder_default", {"cylinder", "default", {}}, "exodus_rz.spw", {"te", "rho_al"}, {"r", "z"},
                   false},
        WindowCase{"cylinder_one_nodal_variable", {"cylinder", "default", {"one-nodal-variable"}}, "exodus_rz.spw",
                   {"te", "rho_al"}, {"r", "z"}, false},
        WindowCase{"cylinder_60_variables_netcdf4", {"cylinder", "netcdf4", {"many-variables", "nodal-positions"}},
                   "exodus_rz.spw", Padding() + QStringList{"te", "rho_al"}, {"r", "z"}, true}),
    [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace didevod::test
