// A disk image too large to draw in full is drawn at the resolution its
// graph shows it at: a band of rings narrower than a pixel in the value of
// one of them, and every ring on its own once zoomed in far enough to see
// it, its colours those of the whole image.

#include "plot/axis.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/region_data.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/cell_middles.h"
#include "viewer/contour_cells.h"
#include "viewer/result_graphs.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace didevod::test {
namespace {

constexpr int kRings = 10'000;
constexpr double kSpacing = 1e-4;  // cm

// A disk of kRings radii and one angle as its file gives it: each pixel
// straight above the centre at its ring's radius, its value its ring.
ImagePlaneFile ManyRingDisk()
{
    ImagePlaneFile image;
    image.grid = {true, kRings, 1, kSpacing, 0.0, (kRings - 1) * kSpacing, 0.0};
    image.quantities = {{QStringLiteral("Ring"), QString()}};
    image.values.resize(1);
    for (int ring = 0; ring < kRings; ++ring) {
        image.x.push_back(0.0);
        image.y.push_back(ring * kSpacing);
        image.values[0].push_back(ring);
    }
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

TEST(ViewerDiskResolution, AManyRingDiskIsFirstCutAsAScreenShowsItWhole)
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

TEST(ViewerDiskResolution, ZoomingInShowsEveryRingInViewInTheWholeImagesColours)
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

}  // namespace
}  // namespace didevod::test
