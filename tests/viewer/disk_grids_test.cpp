// Disk detectors of the sizes users choose, run in batch by the engine and
// shown by the viewer: every grid's image is drawn, each pixel's value in
// the ring sector around the position its file gives.

#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/cell_middles.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/run_tree.h"
#include "viewer/contour_cells.h"
#include "viewer/viewer_window.h"
#include "workspace/workspace_run_params.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

struct DiskGrid {
    int radii;
    int angles;
    double radius;  // cm
};

// The sphere example seen on the disk.
ExampleRun SphereOnDisk(const DiskGrid& grid)
{
    const std::string name = "disk_" + std::to_string(grid.radii) + "x" + std::to_string(grid.angles);
    return {"sphere_disk_filters", name, [grid](WorkspaceRunParams& set) {
                set.detector.pixelCountRadial = grid.radii;
                set.detector.pixelCountAngular = grid.angles;
                set.detector.detectorRadius = grid.radius;
            }};
}

// Fine grids, the positions and spacing as the file prints them to four or
// five digits: ring K lies up to K x 5e-4 spacings from K printed spacings.
const DiskGrid kGrids[] = {{18, 90, 0.2}, {30, 180, 0.2}, {12, 60, 0.006}, {40, 36, 0.006}};

// The step entry of the run's list that holds its detector image.
QTreeWidgetItem* DetectorImageEntry(const QTreeWidget& tree)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* step = tree.topLevelItem(i);
        for (int c = 0; c < step->childCount(); ++c)
            if (step->child(c)->text(0) == QStringLiteral("Detector image"))
                return step->child(c);
    }
    return nullptr;
}

TEST(ViewerDiskGrids, EveryGridIsDrawnWithEachPixelInItsOwnSector)
{
    for (const DiskGrid& grid : kGrids) {
        const ExampleRun run = SphereOnDisk(grid);
        SCOPED_TRACE(run.name);
        const fs::path directory = RunDirectoryOf(run);
        ASSERT_FALSE(directory.empty());
        const FileRead<ImagePlaneFile> read = ReadDetectorImageFile(Q(StepFile(directory, 1, ".dti")));
        ASSERT_EQ(read.problem, "");
        const ImagePlaneFile& image = read.data;
        ASSERT_EQ(image.PixelCount(), std::size_t(1 + (grid.radii - 1) * grid.angles));
        QString problem;
        const std::optional<MeshCells> mesh = DiskImageCells(image, 0, &problem);
        ASSERT_TRUE(mesh) << problem.toStdString();
        // Each cell's middle lies in its pixel's sector: within half a ring
        // spacing of the pixel's distance from the centre and half a sector
        // of its direction.
        const double spacing = grid.radius / (grid.radii - 1);
        int misplaced = 0;
        const std::vector<std::array<double, 2>> middles = CellMiddles(*mesh);
        for (std::size_t cell = 0; cell < mesh->values.size(); ++cell) {
            const auto [x, y] = middles[cell];
            if (std::hypot(x, y) < spacing / 2)
                continue;  // the central disc
            const int ring = int(std::lround(std::hypot(x, y) / spacing));
            const double sector = 2 * std::numbers::pi / grid.angles;
            const double turn = std::atan2(y, x) - std::numbers::pi / 2;
            const int angle = int(std::lround(std::remainder(turn, 2 * std::numbers::pi) / sector + grid.angles)) %
                grid.angles;
            const std::size_t pixel = std::size_t(1 + (ring - 1) * grid.angles + angle);
            misplaced += mesh->values[cell] != image.values[0][pixel] ||
                std::abs(std::hypot(image.x[pixel], image.y[pixel]) - ring * spacing) > spacing / 2;
        }
        EXPECT_EQ(misplaced, 0);
    }
}

TEST(ViewerDiskGrids, TheViewersImageEntriesShowGraphsNotMessages)
{
    PlotTestApplication();
    for (const DiskGrid& grid : kGrids) {
        const ExampleRun run = SphereOnDisk(grid);
        SCOPED_TRACE(run.name);
        const fs::path directory = RunDirectoryOf(run);
        ASSERT_FALSE(directory.empty());
        ViewerWindow window;
        ASSERT_TRUE(window.OpenRun(Q(directory)));
        QTreeWidgetItem* image = DetectorImageEntry(*window.RunTree());
        ASSERT_NE(image, nullptr);
        for (int q = 0; q < image->childCount(); ++q) {
            SCOPED_TRACE(image->child(q)->text(0).toStdString());
            ShowEntry(window, image->child(q));
            VGLGraphWidget* graph = window.CurrentGraph();
            ASSERT_NE(graph, nullptr) << "a message in place of the image";
            EXPECT_NE(qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot()), nullptr);
        }
    }
}

}  // namespace
}  // namespace didevod::test
