// The cells in which the viewer hands engine-written images and
// space-resolved spectra to the contour plot: every value lands in the cell
// around its own (mirrored) position.

#include "tests/viewer/engine_runs.h"
#include "viewer/contour_cells.h"

#include <gtest/gtest.h>

#include <cmath>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

// The index of the cell whose edges hold the value.
std::size_t CellOf(const std::vector<double>& edges, double value)
{
    for (std::size_t i = 0; i + 1 < edges.size(); ++i)
        if (edges[i] < value && value < edges[i + 1])
            return i;
    ADD_FAILURE() << value << " lies in no cell";
    return 0;
}

ImagePlaneFile ImageOf(const ExampleRun& run)
{
    const fs::path directory = RunDirectoryOf(run);
    const FileRead<ImagePlaneFile> read = ReadDetectorImageFile(Q(StepFile(directory, 1, ".dti")));
    EXPECT_EQ(read.problem, "");
    return read.data;
}

TEST(ViewerContourCells, EveryPixelOfARectangleFillsTheCellAroundItsMirroredPosition)
{
    const ImagePlaneFile image = ImageOf(CylinderRun());
    ASSERT_EQ(image.pixels.size(), 24u * 12u);
    QString problem;
    const std::optional<CellGrid> cells = RectangleImageCells(image, 0, &problem);
    ASSERT_TRUE(cells) << problem.toStdString();
    ASSERT_EQ(cells->Columns(), 24u);
    ASSERT_EQ(cells->Rows(), 12u);
    // Pixels 0.008 / 23 cm apart, to the five digits of the file; the outer
    // cells as wide as the others.
    const double dx = 0.008 / 23;
    EXPECT_NEAR(cells->xEdges.front(), -0.004 - dx / 2, 1e-7);
    EXPECT_NEAR(cells->xEdges.back(), 0.004 + dx / 2, 1e-7);
    for (const ImagePixel& pixel : image.pixels) {
        const std::size_t i = CellOf(cells->xEdges, -pixel.x);
        const std::size_t j = CellOf(cells->yEdges, pixel.y);
        EXPECT_EQ(cells->values[j * 24 + i], pixel.values[0]);
    }
    // The cylinder, 0.006 cm across, shows bright between dark edges.
    EXPECT_GT(cells->values[6 * 24 + 12], 0.0);
    EXPECT_LT(cells->values[6 * 24 + 0], cells->values[6 * 24 + 12]);
}

// Pixel k of ring r lies at the angle pi/2 + k pi/2 of the image plane; the
// shown image mirrors it to pi/2 - k pi/2, the library's angle of sector k.
TEST(ViewerContourCells, EveryPixelOfADiskFillsTheNodeAtItsMirroredPosition)
{
    const ImagePlaneFile image = ImageOf(CylinderDiskRun());
    ASSERT_EQ(image.pixels.size(), 9u);
    QString problem;
    const std::optional<DiskProfile> disk = DiskImageProfile(image, 0, &problem);
    ASSERT_TRUE(disk) << problem.toStdString();
    EXPECT_EQ(disk->angles, 4);
    ASSERT_EQ(disk->radii.size(), 3u);
    EXPECT_NEAR(disk->radii[1], 0.002, 1e-12);
    EXPECT_NEAR(disk->radii[2], 0.004, 1e-12);
    ASSERT_EQ(disk->values.size(), 9u);
    EXPECT_EQ(disk->values[0], image.pixels[0].values[0]);
    for (std::size_t node = 1; node < 9; ++node) {
        const std::size_t sector = (node - 1) / 2;
        const double radius = disk->radii[1 + (node - 1) % 2];
        const double angle = DiskProfile::kFirstAngle - static_cast<double>(sector) * 1.5707963268;
        const double x = radius * std::cos(angle);
        const double y = radius * std::sin(angle);
        int matches = 0;
        for (const ImagePixel& pixel : image.pixels) {
            if (std::abs(-pixel.x - x) < 1e-9 && std::abs(pixel.y - y) < 1e-9) {
                ++matches;
                EXPECT_EQ(disk->values[node], pixel.values[0]) << node;
            }
        }
        EXPECT_EQ(matches, 1) << "node " << node;
    }
}

TEST(ViewerContourCells, TheHorizontalStripsTakeTheImagesMirroredPositions)
{
    const fs::path directory = RunDirectoryOf(SlabRun());
    for (const auto& [extension, horizontal] : {std::pair{".srh", true}, std::pair{".srv", false}}) {
        SCOPED_TRACE(extension);
        const FileRead<ResolvedSpectrum> read = ReadResolvedSpectrum(Q(StepFile(directory, 1, extension)));
        const ResolvedSpectrum& spectrum = read.data;
        QString problem;
        const std::optional<CellGrid> cells = ResolvedSpectrumCells(spectrum, horizontal, &problem);
        ASSERT_TRUE(cells) << problem.toStdString();
        ASSERT_EQ(cells->Columns(), spectrum.energies.size());
        ASSERT_EQ(cells->Rows(), 3u);
        for (std::size_t e = 0; e < spectrum.energies.size(); ++e) {
            for (std::size_t t = 0; t < 3; ++t) {
                const double position = horizontal ? -spectrum.positions[t] : spectrum.positions[t];
                const std::size_t row = CellOf(cells->yEdges, position);
                ASSERT_EQ(cells->values[row * cells->Columns() + e], spectrum.Value(e, t)) << e << " " << t;
            }
        }
    }
}

TEST(ViewerContourCells, NodesTakeTheMeanOfTheCellsAroundThem)
{
    const CellGrid grid{{0, 1, 2}, {0, 1}, {2, 4}};
    EXPECT_EQ(grid.NodeMeans(), (std::vector<double>{2, 3, 4, 2, 3, 4}));
}

}  // namespace
}  // namespace didevod::test
