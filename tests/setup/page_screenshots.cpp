// Pictures of the Geometry, Kinetics Model, External Radiation Source and
// Simulation Times pages, of the line-width dialog and of the table editor
// with its dialogs, written for review by eye. Runs on a (virtual) X display.

#include "setup/file_column_selector_impl.h"
#include "setup/file_reading_table_impl.h"
#include "setup/fr_table_x_grid_dlg_impl.h"
#include "setup/geometry_params_wgt_impl.h"
#include "setup/kinetics_model_params_wgt_impl.h"
#include "setup/line_width_params_dlg_impl.h"
#include "setup/rad_source_params_wgt_impl.h"
#include "setup/time_run_params_wgt_impl.h"
#include "tests/app/screenshot_files.h"
#include "tests/setup/page_harness.h"
#include "tests/setup/simulation_file_fixture.h"
#include "tests/setup/table_editor_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

TEST(SetupPageScreenshots, GeometryKineticsAndLineWidthsArePictured)
{
    // mkpath also returns true when the directory is already there, so a second run into the same
    // place passes. It is an ASSERT because no picture could be written without the directory.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR)));
    FakeMainWindow mainWindow;
    PageMessages messages;
    WorkspaceRunParams& params = mainWindow.Params();
    params.simType.hydroFileName = QStringLiteral("run.exo");
    params.geometry.geometryType = GeometryRunParams::kCartesianXY;
    params.geometry.transformationId = 1;
    params.geometry.numRepeatingSectors = 8;
    mainWindow.hydroFile.numDimensions = 2;
    params.atomicData.elements.AddNewItem()->SetElement(18, -1);
    params.atomicData.elements.AddNewItem()->SetElement(6, -1);
    // The three rules differ so that the dialog shows both kinds of row. The first names atomic
    // number 18 with 2 electrons, upper level 3 and multiplier 0.5; the second has -1 for both
    // numbers, level 4 and multiplier 1.0. The third, level 5, uses the constant instead, though
    // its multiplier field still gets 1.5.
    for (int i = 0; i < 3; ++i) {
        LineWidthRecord* rule = params.kineticsModel.lineWidths->records.AddNewItem();
        rule->atomicNumber = i == 0 ? 18 : -1;
        rule->numElectrons = i == 0 ? 2 : -1;
        rule->upperLevel = 3 + i;
        rule->useMultiplier = i != 2;
        rule->useConstant = i == 2;
        rule->multiplier = 0.5 * (i + 1);
    }

    GeometryParamsWgtImpl geometry(nullptr, mainWindow);
    ASSERT_EQ(mainWindow.ShowAsHost(geometry), 0);
    KineticsModelParamsWgtImpl kinetics(nullptr, mainWindow);
    ASSERT_EQ(mainWindow.ShowAsHost(kinetics), 0);
    Click(&kinetics, "m_advancedButton");
    LineWidthParamsDlgImpl& dialog = kinetics.LineWidthDialog();
    // The settings are loaded by a direct call, and the row count is asserted before the picture
    // is taken: three rows for the three records added above, so the image cannot be of an empty
    // table.
    dialog.LoadLineWidthSettings();
    ASSERT_EQ(Child<QTableWidget>(&dialog, "m_lineWidthParamsTable")->rowCount(), 3);

    const QString paths[] = {SavedScreenshot(geometry, "geometry_page.png"),
                             SavedScreenshot(kinetics, "kinetics_page_lte.png"),
                             SavedScreenshot(dialog, "line_width_dialog.png")};
    // QFileInfo::size gives 0 for a file that does not exist, so this one check catches both a
    // picture that was not written and one too small to hold a drawn page. EXPECT lets the loop go
    // on and name each failing path.
    for (const QString& path : paths)
        EXPECT_GT(QFileInfo(path).size(), 1000) << path.toStdString();
    // A page that reported a problem while it was filled would still give a picture, so the
    // collected messages have to be empty as well.
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(SetupPageScreenshots, TableEditorColumnSelectorAndXGridArePictured)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR)));
    FakeMainWindow mainWindow;
    PageMessages messages;
    FileReadingTableImpl editor(nullptr, mainWindow, 2, QStringLiteral("min1t"));
    SetUpAsDriveTemperatureEditor(editor, QStringLiteral("Time (ns)"));
    // Four rows of two values, with the first value rising from 0.0 to 4.0. They are set before
    // ShowStoredTable, which brings them into the editor.
    editor.SetTableRowList(Rows(2, {{0.0, 1.0}, {1.0, 150.0}, {2.5, 220.0}, {4.0, 90.0}}));
    editor.ShowStoredTable();

    // The answer to the file choice has to be in place before the import starts. The import is
    // what leaves a column selector behind; it is asserted non-null because it is dereferenced for
    // its picture below.
    mainWindow.WillChoose(QStringLiteral(DIDEVOD_TEST_DATA_DIR "/setup/table_import.txt"));
    editor.ImportTableData();
    ASSERT_NE(editor.ColumnSelector(), nullptr);
    FRTableXGridDlgImpl& xGrid = editor.XGridDialog();

    const QString paths[] = {SavedScreenshot(editor, "table_editor.png"),
                             SavedScreenshot(*editor.ColumnSelector(), "table_column_selector.png"),
                             SavedScreenshot(xGrid, "table_x_grid_dialog.png")};
    for (const QString& path : paths)
        EXPECT_GT(QFileInfo(path).size(), 1000) << path.toStdString();
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(SetupPageScreenshots, RadiationSourceAndSimulationTimesArePictured)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR)));
    FakeMainWindow mainWindow;
    PageMessages messages;
    UseSimulationFile(mainWindow, {.dimensions = 1, .geometryType = GeometryRunParams::kCylindrical1D});
    // Six file times from 0 to 2.5 ns in steps of 0.5 ns. The time grid further down lies midway
    // between them: 0.25 ns falls between 0 and 0.5 ns, 1.75 ns between 1.5 and 2 ns.
    mainWindow.hydroFileData.times = {0.0, 0.5e-9, 1e-9, 1.5e-9, 2e-9, 2.5e-9};
    WorkspaceRunParams& params = mainWindow.Params();
    params.radSource.rmaxSourceOn = 1;
    params.radSource.rmaxSourceModel = RadSourceRunParams::kTwoTemperatureTable;
    params.radSource.rmax2TTable = Rows(3, {{0.0, 100.0, 90.0}, {1.0, 250.0, 200.0}});
    params.simType.collRadModelId = SimTypeRunParams::kTimeDependent;
    params.runTimes.tdepTimeGrid = Rows(1, {{0.25e-9}, {0.75e-9}, {1.25e-9}, {1.75e-9}});
    // The count and the flags go with the grid row by row: four times, four flags, with the
    // spectrum flag set for the second and fourth, 0.75 and 1.75 ns.
    params.runTimes.numTdepTimes = 4;
    params.runTimes.computeSpectrumFlags = {false, true, false, true};

    RadSourceParamsWgtImpl radSource(nullptr, mainWindow);
    ASSERT_EQ(mainWindow.ShowAsHost(radSource), 0);
    TimeRunParamsWgtImpl times(nullptr, mainWindow);
    ASSERT_EQ(mainWindow.ShowAsHost(times), 0);

    const QString paths[] = {SavedScreenshot(radSource, "rad_source_page_rmax.png"),
                             SavedScreenshot(times, "simulation_times_page_tdep.png")};
    for (const QString& path : paths)
        EXPECT_GT(QFileInfo(path).size(), 1000) << path.toStdString();
    EXPECT_TRUE(messages.texts.isEmpty());
}

}  // namespace
}  // namespace didevod::test
