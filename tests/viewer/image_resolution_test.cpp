// An image too large to draw in full is drawn at the resolution its graph
// shows it at: a band of rings, or a block of rows and columns, narrower
// than a pixel in the value that stands out among them, and every pixel on
// its own once zoomed in far enough to see it, its colours those of the
// whole image; a picked point reads the pixel under it.

#include "plot/axis.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/region_data.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/cell_middles.h"
#include "tests/viewer/image_plane_pixels.h"
#include "viewer/contour_cells.h"
#include "viewer/image_resolution.h"
#include "viewer/result_graphs.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

namespace didevod::test {
namespace {

constexpr int kRings = 10'000;

// A disk of kRings radii and one angle as its file gives it: each pixel
// straight above the centre at its ring's radius, its value its ring.
ImagePlaneFile ManyRingDisk()
{
    ImagePlaneFile image;
    image.grid = {true, kRings, 1, kSpacing, 0.0, (kRings - 1) * kSpacing, 0.0};
    image.quantities = {{QStringLiteral("Ring"), QString()}};
    for (int ring = 0; ring < kRings; ++ring)
        AddPixel(image, 0.0, ring * kSpacing, {double(ring)});
    return image;
}

// The ring whose value a cell shows, and the ring its middle lies in.
struct CellRings {
    int shown;
    int at;
};

std::vector<CellRings> RingsOfCells(const MeshCells& mesh)
{
    std::vector<CellRings> rings;
    const std::vector<std::array<double, 2>> middles = CellMiddles(mesh);
    for (std::size_t cell = 0; cell < middles.size(); ++cell)
        rings.push_back({int(mesh.values[cell]), int(std::lround(std::hypot(middles[cell][0], middles[cell][1]) / kSpacing))});
    return rings;
}

TEST(ViewerImageResolution, AManyRingDiskIsFirstCutAsAScreenShowsItWhole)
{
    QString problem;
    const std::optional<MeshCells> mesh = DiskImageCells(ManyRingDisk(), 0, &problem);
    ASSERT_TRUE(mesh) << problem.toStdString();
    ASSERT_NE(mesh->disk, nullptr);
    // Bands a pixel wide on 512 pixels across, 96 pieces a turn each; in
    // full, 96 for each of the 10,000 rings.
    EXPECT_LE(mesh->values.size(), 257u * 96);
    // A pixel is about 39 rings wide: each cell shows a ring of its band.
    const double ringsPerPixel = 2 * kRings / 512.0;
    for (const auto& [shown, at] : RingsOfCells(*mesh))
        EXPECT_LE(std::abs(shown - at), ringsPerPixel + 1) << "a cell at ring " << at;
}

TEST(ViewerImageResolution, ZoomingInShowsEveryRingInViewInTheWholeImagesColours)
{
    PlotTestApplication();
    QString problem;
    const std::optional<MeshCells> mesh = DiskImageCells(ManyRingDisk(), 0, &problem);
    ASSERT_TRUE(mesh) << problem.toStdString();
    std::unique_ptr<VGLGraphWidget> graph(
        MakeMeshContourGraph(nullptr, {QStringLiteral("Rings"), QStringLiteral("x"), QStringLiteral("y")}, *mesh,
                             QStringLiteral("Ring")));
    graph->resize(600, 600);
    QCoreApplication::processEvents();
    WaitUntilCutAtSeenResolution(graph.get());
    auto* plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
    ASSERT_NE(plot, nullptr);
    const auto shownRings = [&] {
        const RegionData& region = *plot->DrawnRegions().front();
        const std::vector<double>& values = region.GetCellValues().front().Values();
        return std::set<int>(values.begin(), values.end());
    };
    // Seen whole: bands of many rings.
    EXPECT_LT(shownRings().size(), 1000u);
    // Zoomed to 0.02 cm at the top of the disk: some 200 rings in view,
    // wider than a pixel each.
    VGraphLayer* layer = graph->GetActiveLayer();
    const auto zoom = [&](int axis, double from, double to) {
        const AxisData& data = layer->GetAxis(axis)->GetAxisData();
        const auto normalized = [&](double v) { return (v - data.GetMin()) / (data.GetMax() - data.GetMin()) - 0.5; };
        layer->ApplyZoom(layer->GetAxis(axis), normalized(from), normalized(to));
    };
    zoom(0, -0.01, 0.01);
    zoom(1, 0.98, 1.0);
    emit layer->AxisDataChanged();
    QCoreApplication::processEvents();
    WaitUntilCutAtSeenResolution(graph.get());
    const std::set<int> zoomed = shownRings();
    int missing = 0;
    for (int ring = 9'801; ring < kRings; ++ring)
        missing += zoomed.count(ring) == 0;
    EXPECT_EQ(missing, 0);
    double most = 0.0;
    double least = 0.0;
    plot->GetDataRange(VContourPlot::kFlat, most, least);
    EXPECT_EQ(least, 0.0);
    EXPECT_EQ(most, kRings - 1.0);
}

// The plot of a graph made of the cells, 600 x 600 pixels on screen.
struct ShownImage {
    std::unique_ptr<VGLGraphWidget> graph;
    VContourPlot* plot = nullptr;
};

ShownImage ShowImage(const CellGrid& cells)
{
    PlotTestApplication();
    ShownImage shown;
    shown.graph.reset(MakeCellContourGraph(nullptr, {QStringLiteral("Rows"), QStringLiteral("x"), QStringLiteral("y")},
                                           cells, QStringLiteral("Row"), false));
    shown.graph->resize(600, 600);
    QCoreApplication::processEvents();
    WaitUntilCutAtSeenResolution(shown.graph.get());
    shown.plot = qobject_cast<VContourPlot*>(shown.graph->GetActiveLayer()->GetFirstPlot());
    return shown;
}

ShownImage ShowImage(const MeshCells& cells)
{
    PlotTestApplication();
    ShownImage shown;
    shown.graph.reset(MakeMeshContourGraph(nullptr, {QStringLiteral("Rings"), QStringLiteral("x"), QStringLiteral("y")},
                                           cells, QStringLiteral("Ring")));
    shown.graph->resize(600, 600);
    QCoreApplication::processEvents();
    WaitUntilCutAtSeenResolution(shown.graph.get());
    shown.plot = qobject_cast<VContourPlot*>(shown.graph->GetActiveLayer()->GetFirstPlot());
    return shown;
}

constexpr int kSide = 600;
constexpr int kOddRow = 333;

// A square image of kSide x kSide pixels 1e-4 cm apart, as its file gives
// it: every pixel the usual value but those of row kOddRow (counted from
// the least y).
ImagePlaneFile SquareWithAnOddRow(double usual, double odd)
{
    ImagePlaneFile image;
    image.grid = {false, kSide, kSide, kSpacing, kSpacing, (kSide - 1) * kSpacing, (kSide - 1) * kSpacing};
    image.quantities = {{QStringLiteral("Row"), QString()}};
    const DetectorImageGrid layout = LayoutGridOf(image.grid);
    for (int k = 0; k < kSide * kSide; ++k) {
        const ImagePlanePoint at = NominalPixelCentre(layout, k);
        AddPixel(image, at.x, at.y, {RectanglePlaceOf(layout, k).row == kOddRow ? odd : usual});
    }
    return image;
}

// A rectangle larger than a screen is first cut as 512 pixels show it
// whole: two rows and two columns a cell. The cells that stand for the odd
// row show it, hot on a cold image or cold on a hot one, and the others the
// image's own value.
TEST(ViewerImageResolution, ALargeRectangleIsFirstCutAsAScreenShowsItWholeKeepingAnOddRow)
{
    for (const auto& [usual, odd] : {std::pair(1.0, 1000.0), std::pair(1000.0, 1.0)}) {
        SCOPED_TRACE(odd);
        QString problem;
        const std::optional<CellGrid> cells = RectangleImageCells(SquareWithAnOddRow(usual, odd), 0, &problem);
        ASSERT_TRUE(cells) << problem.toStdString();
        ASSERT_NE(cells->whole, nullptr);
        EXPECT_EQ(cells->whole->values.size(), std::size_t{kSide} * kSide);
        ASSERT_EQ(cells->Columns(), std::size_t{kSide / 2});
        ASSERT_EQ(cells->Rows(), std::size_t{kSide / 2});
        int wrong = 0;
        for (std::size_t row = 0; row < cells->Rows(); ++row)
            for (std::size_t column = 0; column < cells->Columns(); ++column)
                wrong += cells->values[row * cells->Columns() + column] != (row == kOddRow / 2 ? odd : usual);
        EXPECT_EQ(wrong, 0);
    }
}

// Zoomed in, every pixel of the rectangle in view is a cell of its own with
// its own value; seen whole, a point picked in the odd row's cells reads
// the row under it, not the cell's value.
TEST(ViewerImageResolution, ARectangleZoomedInShowsEveryPixelAndAPickReadsThePixelUnderIt)
{
    QString problem;
    const std::optional<CellGrid> cells = RectangleImageCells(SquareWithAnOddRow(1.0, 1000.0), 0, &problem);
    ASSERT_TRUE(cells) << problem.toStdString();
    const ShownImage shown = ShowImage(*cells);
    ASSERT_NE(shown.plot, nullptr);
    const auto drawnRegion = [&]() -> const RegionData& { return *shown.plot->DrawnRegions().front(); };
    // Seen whole on 600 x 600 (the axes box narrower): two rows a cell at
    // least.
    EXPECT_LE(drawnRegion().GetRowCount(), kSide / 2);
    // A point of the odd row's cells in the row beside it, and one in it.
    const double oddY = (kOddRow - (kSide - 1) / 2.0) * kSpacing;
    double x = 0.0, y = 0.0, value = 0.0;
    ASSERT_TRUE(shown.plot->ReadPoint(0.0, oddY + 0.7 * kSpacing, &x, &y, &value));
    EXPECT_NEAR(y, oddY + kSpacing, 1e-9);
    EXPECT_EQ(value, 1.0);
    ASSERT_TRUE(shown.plot->ReadPoint(0.0, oddY - 0.3 * kSpacing, &x, &y, &value));
    EXPECT_NEAR(y, oddY, 1e-9);
    EXPECT_EQ(value, 1000.0);
    EXPECT_FALSE(shown.plot->ReadPoint(0.0, kSide * kSpacing, &x, &y, &value));
    // Zoomed to 40 x 40 pixels round the odd row: each a cell, in view and
    // those touching it.
    VGraphLayer* layer = shown.graph->GetActiveLayer();
    const auto zoom = [&](int axis, double from, double to) {
        const AxisData& data = layer->GetAxis(axis)->GetAxisData();
        const auto normalized = [&](double v) { return (v - data.GetMin()) / (data.GetMax() - data.GetMin()) - 0.5; };
        layer->ApplyZoom(layer->GetAxis(axis), normalized(from), normalized(to));
    };
    zoom(0, -20 * kSpacing, 20 * kSpacing);
    zoom(1, oddY - 20 * kSpacing, oddY + 20 * kSpacing);
    emit layer->AxisDataChanged();
    QCoreApplication::processEvents();
    WaitUntilCutAtSeenResolution(shown.graph.get());
    EXPECT_GE(drawnRegion().GetColumnCount(), 40);
    EXPECT_LE(drawnRegion().GetColumnCount(), 50);
    EXPECT_GE(drawnRegion().GetRowCount(), 40);
    EXPECT_LE(drawnRegion().GetRowCount(), 50);
    const std::vector<double>& shownValues = drawnRegion().GetCellValues().front().Values();
    EXPECT_EQ(std::count(shownValues.begin(), shownValues.end(), 1000.0), drawnRegion().GetColumnCount());
    // The colours span the whole image's values, whatever is in view.
    double most = 0.0;
    double least = 0.0;
    shown.plot->GetDataRange(VContourPlot::kFlat, most, least);
    EXPECT_EQ(least, 1.0);
    EXPECT_EQ(most, 1000.0);
}

// The cells of a new view are cut on a thread of their own and put in the
// plot on the window's thread; a graph that goes while they are cut goes
// cleanly.
TEST(ViewerImageResolution, CellsCutOnTheirOwnThreadArePutInThePlotAndAGraphGoingMeanwhileIsClean)
{
    QString problem;
    const std::optional<CellGrid> cells = RectangleImageCells(SquareWithAnOddRow(1.0, 1000.0), 0, &problem);
    ASSERT_TRUE(cells) << problem.toStdString();
    ShownImage shown = ShowImage(*cells);
    ASSERT_NE(shown.plot, nullptr);
    const int rowsSeenWhole = shown.plot->DrawnRegions().front()->GetRowCount();
    VGraphLayer* layer = shown.graph->GetActiveLayer();
    const AxisData& y = layer->GetAxis(1)->GetAxisData();
    const auto normalized = [&](double v) { return (v - y.GetMin()) / (y.GetMax() - y.GetMin()) - 0.5; };
    layer->ApplyZoom(layer->GetAxis(1), normalized(-20 * kSpacing), normalized(20 * kSpacing));
    emit layer->AxisDataChanged();
    QCoreApplication::processEvents();
    WaitUntilCutAtSeenResolution(shown.graph.get());
    EXPECT_LT(shown.plot->DrawnRegions().front()->GetRowCount(), rowsSeenWhole);
    EXPECT_LE(shown.plot->DrawnRegions().front()->GetRowCount(), 50);

    layer->ApplyZoom(layer->GetAxis(1), -0.25, 0.25);
    emit layer->AxisDataChanged();
    QCoreApplication::processEvents();
    shown.graph.reset();
    QCoreApplication::processEvents();
}

// A view that goes while its image is cut ends the cut where it is: each
// step of the cut that follows the reading (the grid of the file's pixels,
// the cells of a view, the node values of the region made ahead) ends
// without making anything once its stop is set, and makes its cells when
// the stop is not set.
TEST(ViewerImageResolution, ACutOfALargeImageEndsWithNothingMadeOnceItsStopIsSet)
{
    const ImagePlaneFile image = SquareWithAnOddRow(1.0, 1000.0);
    QString problem;
    const std::optional<CellGrid> cells = RectangleImageCells(image, 0, &problem);
    ASSERT_TRUE(cells) << problem.toStdString();
    ASSERT_NE(cells->whole, nullptr);
    const ImageView seenWhole{2 * kSpacing, 2 * kSpacing, {-1.0, 1.0, -1.0, 1.0}};
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "not stopped");
        const std::atomic<bool> stop = stopped;
        QString stoppedProblem;
        EXPECT_EQ(RectangleImageCells(image, 0, &stoppedProblem, stop).has_value(), !stopped);
        EXPECT_EQ(stoppedProblem, "");
        EXPECT_EQ(RectangleImageCells(cells->whole, seenWhole, stop).values.empty(), stopped);
        EXPECT_EQ(cells->whole->NodeMeans(stop).empty(), stopped);
        EXPECT_EQ(MakeCellRegionAhead(*cells, stop) == nullptr, stopped);
    }
}

// A point picked on a disk drawn in bands reads the ring under it: its
// position and its value, which the band need not show.
TEST(ViewerImageResolution, APointOfADiskDrawnInBandsReadsTheRingUnderIt)
{
    QString problem;
    const std::optional<MeshCells> cells = DiskImageCells(ManyRingDisk(), 0, &problem);
    ASSERT_TRUE(cells) << problem.toStdString();
    const ShownImage shown = ShowImage(*cells);
    ASSERT_NE(shown.plot, nullptr);
    double x = 0.0, y = 0.0, value = 0.0;
    ASSERT_TRUE(shown.plot->ReadPoint(-3000.2 * kSpacing, 4000.1 * kSpacing, &x, &y, &value));
    EXPECT_EQ(value, 5000.0);
    EXPECT_NEAR(x, 0.0, 1e-12);
    EXPECT_NEAR(y, 5000 * kSpacing, 1e-9);
    EXPECT_FALSE(shown.plot->ReadPoint(kRings * kSpacing, 0.0, &x, &y, &value));
}

// The sphere example's disk at a million pixels, 1001 radii and 1000
// angles, is drawn, seen whole, within what a drawing may take.
TEST(ViewerImageResolution, TheSphereDiskOfAMillionPixelsIsDrawn)
{
    const int radii = 1001;
    const int angles = 1000;
    const double spacing = 0.006 / (radii - 1);
    ImagePlaneFile image;
    image.grid = {true, radii, angles, spacing, 0.0, 0.006, 0.0};
    image.quantities = {{QStringLiteral("Intensity"), QString()}};
    const DetectorImageGrid layout = LayoutGridOf(image.grid);
    for (int k = 0; k < image.grid.PixelCount(); ++k) {
        const ImagePlanePoint at = NominalPixelCentre(layout, k);
        AddPixel(image, at.x, at.y, {double(k % 7)});
    }
    QString problem;
    const std::optional<MeshCells> cells = DiskImageCells(image, 0, &problem);
    ASSERT_TRUE(cells) << problem.toStdString();
    ASSERT_NE(cells->disk, nullptr);
    EXPECT_GT(cells->values.size(), 10'000u);
    EXPECT_LE(cells->values.size(), std::size_t{(88 << 20) / 870});
}

}  // namespace
}  // namespace didevod::test
