// The detector image of the progress window, drawn by the application's own
// image plane at the window's first size: its colour scale and titles stand
// beside the image, clear of it and of each other.

#include "app/engine_events.h"
#include "app/information_kinds.h"
#include "app/progress_controller.h"
#include "app/progress_wgt_impl.h"
#include "app/shell_parts.h"
#include "display/image_plane_plot_wgt.h"
#include "tests/app/run_control_support.h"
#include "tests/app/test_application.h"
#include "tests/display/image_plane_fixtures.h"
#include "tests/plot/text_layout_checks.h"
#include "workspace/engine_input_record.h"

#include <QDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>

namespace didevod::test {
namespace {

// A run on a detector of columns x rows pixels, every pixel reported.
void ShowRunOnDetector(ProgressWgtImpl& monitor, int columns, int rows)
{
    auto input = std::make_unique<EngineInputRecord>();
    input->detector.pixel_count_1 = columns;
    input->detector.pixel_count_2 = rows;
    input->detector.detector_extent_1 = 0.1 * (columns - 1);
    input->detector.detector_extent_2 = 0.1 * (rows - 1);
    input->simulation_file.num_time_indices = 1;
    input->simulation_file.time_index[0] = 1;
    monitor.StartRun(*input, SimulationRunInfo{"r1", "r1.swc", "cell.spw", QDir::currentPath()});
    const int pixels = columns * rows;
    const auto info = [&](int kind, int value, double realValue = -1.0) {
        monitor.DisplayInformationEvent(InformationEvent(kind, QString(), value, -1, -1, realValue));
    };
    info(kInfoStepStarted, 1);
    info(kInfoPixelTotal, pixels);
    std::vector<los_display_record> records(static_cast<std::size_t>(pixels));
    for (int k = 0; k < pixels; ++k) {
        const double pq[2] = {-0.1 * (k % columns), 0.1 * (k / columns)};
        std::memcpy(records[std::size_t(k)].words.data(), pq, sizeof pq);
    }
    monitor.DisplayInformationEvent(InformationEvent(kInfoLosRecords, records));
    // Intensities over five decades, as a hot spot on a cold background gives.
    for (int pixel = 1; pixel <= pixels; ++pixel)
        info(kInfoPixel, pixel, 3.0e4 * std::pow(10.0, 5.0 * (pixel - 1) / pixels));
}

TEST(ProgressImageLayout, TheColourScaleAndTitlesStandBesideTheImageAtTheWindowsFirstSize)
{
    TestApplication();
    FakeRunHost host;
    host.batch = false;
    host.openGL = true;
    host.makeImagePlane = DefaultShellParts().makeImagePlaneDisplay;
    ScriptedEngine engine;
    ProgressController controller(host, engine);
    ProgressWgtImpl& monitor = *controller.ProgressWidget();
    controller.ShowProgressWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor.window()));
    auto* image = monitor.m_LOSImageFrame->findChild<ImagePlanePlotWgt*>();
    ASSERT_NE(image, nullptr);
    ShowRunOnDetector(monitor, 20, 20);
    ASSERT_TRUE(WaitForCells(*image));
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR));
    monitor.window()->grab().save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/progress_image_layout.png"));

    ASSERT_GT(image->width(), 100);
    ASSERT_GT(image->height(), 100);
    // The colour scale and the two empty axis titles the image keeps.
    ExpectTextsClearOfDataAndEachOther(*image, 3);
}

}  // namespace
}  // namespace didevod::test
