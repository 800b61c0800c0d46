// The simulation-file data window, the information dialog and the
// line-of-sight window on a mesh read through the engine's own reader: a
// quadrilateral and two triangles.

#include "display/exodus_plot_wgt_impl.h"
#include "display/image_3d_wgt.h"
#include "display/image_contour_plot.h"
#include "display/view_los_window_impl.h"
#include "display/tvns_plot_window.h"
#include "display/view_netcdf_info_dlg_impl.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "tests/app/exodus_file_window.h"

#include "engine/runtime/run_state.h"
#include "engine/state/engine_error.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// Points the main window's parameters at small.exo and names its temperature and position
// variables before a test builds a window on them. The tests then select rows as a user would and
// compare what is shown with the values known for that file.
class DisplayDataWindows : public testing::Test {
protected:
    DisplayDataWindows()
    {
        WorkspaceRunParams& params = mainWindow.Params();
        params.simType.hydroModelId = SimTypeRunParams::kSimulationFile;
        params.simType.fileFormatId = SimTypeRunParams::kExodus;
        params.simType.hydroFileName = QStringLiteral(DIDEVOD_HYDRO_FIXTURE_DIR "/small.exo");
        params.hydrocodeVars.temperatureVariable = QStringLiteral("te");
        params.hydrocodeVars.temperatureUnit = 1;
        params.hydrocodeVars.position1Variable = QStringLiteral("r");
        params.hydrocodeVars.position2Variable = QStringLiteral("z");
    }

    // A detector of 3 x 3 pixels, 10 cm out along x.
    void SetThreeByThreeDetector()
    {
        // Tests call this before they build their window. With three pixels each way the middle
        // one falls on the detector's centre, so its line of sight is expected to start at x = 10.
        WorkspaceRunParams& params = mainWindow.Params();
        params.geometry.geometryType = 5;
        params.detector.projectionGeometry = 1;
        params.detector.pixelCountHoriz = 3;
        params.detector.pixelCountVert = 3;
        params.detector.detectorPos = {10.0, 0.0, 0.0};
    }

    // Declared first, so it is in place before the main window is built and until after that is
    // destroyed.
    PageMessages messages;
    ExodusFileWindow mainWindow;
};

TEST_F(DisplayDataWindows, DrawsAVariableOfTheFileAtEachTime)
{
    ExodusPlotWgtImpl window(nullptr, mainWindow);
    window.ShowWindow();
    ASSERT_TRUE(window.isVisible()) << messages.texts.join("\n").toStdString();
    EXPECT_EQ(window.GetDimensionCount(), 2);
    window.m_variablesListBox->setCurrentRow(0);
    ASSERT_EQ(window.m_variablesListBox->currentItem()->text().toStdString(), "te(electron temperature)");
    // Each time has its own range: row 1 runs from 110 to 310 and row 2 from 120 to 320, so a plot
    // still holding the earlier time's values fails.
    for (const auto& [row, low, high] : {std::tuple{1, 110.0, 310.0}, std::tuple{2, 120.0, 320.0}}) {
        window.m_timesListView->setCurrentItem(window.m_timesListView->topLevelItem(row));
        // A new time is drawn in the plot window already there, so the count stays at one.
        ASSERT_EQ(window.GetPlotWindows().size(), 1);
        const VGraphLayer* layer = window.GetPlotWindows().first()->GetGraphWidget()->GetActiveLayer();
        auto* plot = dynamic_cast<VContourPlot*>(layer->GetFirstPlot());
        ASSERT_NE(plot, nullptr) << row;
        double max = 0.0;
        double min = 0.0;
        // The maximum is the first argument; swapping the two would still compile.
        plot->GetCellDataRange(max, min);
        EXPECT_DOUBLE_EQ(min, low) << row;
        EXPECT_DOUBLE_EQ(max, high) << row;
    }
    // Row 2 was chosen last, so the caption must carry its time.
    EXPECT_EQ(window.GetPlotWindows().first()->windowTitle().toStdString(), "electron temperature, t = 2e-09s");
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

TEST_F(DisplayDataWindows, TheInformationDialogShowsTheMeshSizes)
{
    ViewNetCDFInfoDlgImpl dialog(nullptr, mainWindow);
    dialog.SetHydroFileInfo();
    QStringList shown;
    for (QLineEdit* field : {dialog.m_exoFileNameEdit, dialog.m_numNodesEdit, dialog.m_numElementsEdit,
                             dialog.m_numBlocksEdit, dialog.m_numElementsPerBlockEdit})
        shown << field->text();
    // One quadrilateral and two triangles make 3 elements in 2 blocks, and the last field lists
    // the elements of each block: 1, then 2. The file name is shown without its directory.
    EXPECT_EQ(shown, (QStringList{"small.exo", "6", "3", "2", "1, 2"}));
}

TEST_F(DisplayDataWindows, TheLineOfSightWindowPaintsTheTargetAndTheEngineHoldsItsLines)
{
    SetThreeByThreeDetector();
    ViewLOSWindowImpl window(nullptr, mainWindow);
    window.ShowWindow();
    ASSERT_TRUE(window.isVisible());
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
    window.m_variablesListBox->setCurrentRow(0);
    // The same variable and time row as the first step of the data window's test, so the range
    // must again be 110 to 310.
    window.m_timesListView->setCurrentItem(window.m_timesListView->topLevelItem(1));
    Image3DWgt* view = window.GetCurrentView();
    ASSERT_TRUE(view->IsLoaded());
    ASSERT_NE(view->GetImagePlot(), nullptr);
    double max = 0.0;
    double min = 0.0;
    view->GetImagePlot()->GetCellDataRange(max, min);
    EXPECT_DOUBLE_EQ(min, 110.0);
    EXPECT_DOUBLE_EQ(max, 310.0);
    EXPECT_GT(view->GetUpperCorner().x(), view->GetLowerCorner().x());
    // The engine computed the lines of sight of the workspace's detector.
    EngineQueries::Vector3 start{};
    EngineQueries::Vector3 end{};
    EngineQueries::Vector3 unused{};
    // The status 0 is asserted first, because the vectors start as zeros and say nothing about the
    // line unless the engine has filled them.
    ASSERT_EQ(mainWindow.queries->GetEngineGridData(view->GetLineIndex(1), 1, start, end, unused), 0);
    EXPECT_NEAR(start[0], 10.0, 1e-9) << "the centre pixel lies on the detector";
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

// The last run was aborted: the window's lines of sight are set up all the
// same, to the end (the detector's distance follows the placing of the lines).
TEST_F(DisplayDataWindows, TheLinesOfSightAreSetUpAfterAnAbortedRun)
{
    // This state belongs to the engine and not to the window, so it is set before the window is
    // built and is in force during the whole set-up.
    user_abort_state = 2;
    // Cleared so that the 10.0 expected at the end has to come from this set-up and not from an
    // earlier test in the same process.
    run_state().distance_to_detector = 0.0;
    SetThreeByThreeDetector();
    ViewLOSWindowImpl window(nullptr, mainWindow);
    window.ShowWindow();
    window.m_variablesListBox->setCurrentRow(0);
    window.m_timesListView->setCurrentItem(window.m_timesListView->topLevelItem(1));
    Image3DWgt* view = window.GetCurrentView();
    ASSERT_TRUE(view->IsLoaded());
    EngineQueries::Vector3 start{};
    EngineQueries::Vector3 end{};
    EngineQueries::Vector3 unused{};
    ASSERT_EQ(mainWindow.queries->GetEngineGridData(view->GetLineIndex(1), 1, start, end, unused), 0);
    EXPECT_NEAR(start[0], 10.0, 1e-9) << "the centre pixel lies on the detector";
    // The detector at (10, 0, 0) lies 10 from the origin. A value still at 0 would mean that the
    // set-up stopped after placing the lines.
    EXPECT_EQ(run_state().distance_to_detector, 10.0);
}

}  // namespace
}  // namespace didevod::test
