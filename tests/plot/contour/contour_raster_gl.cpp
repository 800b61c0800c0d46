// A contour region of more cells than its layer's square has pixels is drawn
// from an image made off the window's thread, with no triangle of a cell
// submitted on it; the image's pixels are the colours the triangles give at
// their centres.

#include "plot/axis.h"
#include "plot/background_job.h"
#include "plot/contour_data_set.h"
#include "plot/contour_draw_cache.h"
#include "plot/contour_plot.h"
#include "plot/contour_raster.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/prepared_contour.h"
#include "plot/region_data.h"
#include "tests/plot/contour/contour_meshes.h"
#include "tests/plot/gl_primitive_count.h"
#include "tests/plot/plot_test_support.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace didevod::test;

constexpr int kGraphSide = 400;
constexpr int kWaitSteps = 3000;

// A graph of one contour layer showing a plot of the mesh, its lines hidden
// unless asked for.
class ContourRasterDrawing : public ::testing::Test {
protected:
    void Show(const MeshCells& mesh, unsigned shading, bool meshLines = false)
    {
        auto* set = new ContourDataSet(graph.get(), QString(), QString());
        set->AddRegion(mesh.Region().release());
        plot = new VContourPlot(set, "Default", graph.get(), false);
        plot->SetShadeModel(shading);
        plot->SetMeshShown(meshLines);
        graph->resize(kGraphSide, kGraphSide);
        Layer().AddContourPlot(plot, false, false, false);
        Layer().RescaleVisible();
        graph->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
    }

    VGraphLayer& Layer() const { return *graph->GetActiveLayer(); }
    const RegionData& Region() const { return *plot->DrawnRegions().front(); }
    std::int64_t Cells() const { return ContourCellCount(Region()); }

    // The image the plot is to be drawn from now.
    ContourRasterFrame WantedFrame() const
    {
        return ContourRasterTargetOf(Layer(), plot->GetShadeModel() == VContourPlot::kSmooth, plot->ImageMeshLines())
            .On(ContourAxesKey::Of(Layer()));
    }

    GLuint PrimitivesOfAPaint() { return didevod::test::PrimitivesOfAPaint(*graph, &image); }

    // The screen of a new graph showing the mesh drawn as triangles, without
    // the axes, whose ticks and lines would lie over the cells.
    QImage ScreenOf(const MeshCells& mesh, unsigned shading, bool meshLines)
    {
        graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 4, "cells");
        Show(mesh, shading, meshLines);
        for (int axis = 0; axis < 2; ++axis)
            Layer().GetAxis(axis)->SetAxisShown(false);
        graph->update();
        return graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Waits, as the window's thread does, for the plot's image for the
    // graph as it is now.
    bool WaitForTheWantedImage()
    {
        const auto made = [this] {
            const ContourRaster* raster = plot->GetContourRaster();
            return raster != nullptr && raster->frame == WantedFrame();
        };
        for (int step = 0; step < kWaitSteps && !made(); ++step)
            QTest::qWait(10);
        return made();
    }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 4, "cells");
    VContourPlot* plot = nullptr;
    QImage image;
};

const struct Shading {
    const char* name;
    unsigned model;
} kShadings[] = {{"flat", VContourPlot::kFlat}, {"smooth", VContourPlot::kSmooth}};

// Meshes of fewer cells than the square has pixels, of each kind.
struct SmallMesh {
    const char* name;
    MeshCells mesh;
};

std::vector<SmallMesh> SmallMeshes()
{
    return {{"R-Z quads", RzQuads(13, 11)}, {"ring", RingQuads(7, 12)}, {"triangles", JitteredTriangles(11, 9)}};
}

// 90 000 cells against the 280 x 280 pixels of the layer's square.
MeshCells LargeRzMesh()
{
    return RzQuads(301, 301);
}

TEST_F(ContourRasterDrawing, ALargeMeshIsDrawnFromAnImageMadeOffTheWindowThreadWithNoTriangleOfACell)
{
    for (const bool meshLines : {false, true})
        for (const Shading& shading : kShadings) {
            SCOPED_TRACE(std::string(shading.name) + (meshLines ? ", mesh lines" : ""));
            graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 4, "cells");
            Show(LargeRzMesh(), shading.model, meshLines);
            ASSERT_GT(Cells(), std::int64_t(WantedFrame().width) * WantedFrame().height);
            // Before its image comes and after: the cells' triangles (two a
            // cell) and edges (four) are never handed to GL.
            EXPECT_LT(PrimitivesOfAPaint(), GLuint(Cells()));
            ASSERT_TRUE(WaitForTheWantedImage());
            EXPECT_NE(plot->GetContourRaster()->madeOn, std::this_thread::get_id());
            EXPECT_LT(PrimitivesOfAPaint(), GLuint(Cells()));
            // And the cells are on the screen: the middle of the square is
            // not the background beside it.
            EXPECT_NE(image.pixel(200, 180), image.pixel(5, 5));
        }
}

TEST_F(ContourRasterDrawing, AResizeOrAZoomMakesANewImageOffTheWindowThreadWhileTheOldOneIsDrawn)
{
    const struct Change {
        const char* what;
        std::function<void(VGLGraphWidget&)> make;
    } changes[] = {
        {"resize", [](VGLGraphWidget& graph) { graph.resize(420, 380); }},
        {"zoom",
         [](VGLGraphWidget& graph) {
             AxisData& x = graph.GetActiveLayer()->GetAxis(0)->GetAxisData();
             x.SetMin(x.GetMin() + 0.25 * (x.GetMax() - x.GetMin()));
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 4, "cells");
        Show(LargeRzMesh(), VContourPlot::kSmooth);
        ASSERT_TRUE(WaitForTheWantedImage());
        const ContourRaster* before = plot->GetContourRaster();
        change.make(*graph);
        QTest::qWait(0);
        ASSERT_NE(before->frame, WantedFrame());
        EXPECT_LT(PrimitivesOfAPaint(), GLuint(Cells()));
        ASSERT_TRUE(WaitForTheWantedImage());
        EXPECT_NE(plot->GetContourRaster(), before);
        EXPECT_NE(plot->GetContourRaster()->madeOn, std::this_thread::get_id());
        EXPECT_LT(PrimitivesOfAPaint(), GLuint(Cells()));
    }
}

// New colours while the image is made (limits, log values, another colour
// map): its thread is told to stop and left to end, the window's thread
// waiting for none at work, and the image drawn is then made of the new
// colours, every thread joined.
TEST_F(ContourRasterDrawing, NewColoursWhileTheImageIsMadeLeaveItsThreadToEndAndBringTheirOwnImage)
{
    const std::uint64_t waitsBefore = BackgroundJob::WaitsForWork();
    const std::int64_t threadsBefore = BackgroundJob::ThreadsNotJoined();
    // 360 000 cells: seconds of work for the image's thread here.
    Show(RzQuads(601, 601), VContourPlot::kSmooth);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"limits", [this] { plot->SetValueRange(VContourPlot::kSmooth, 0.8 * Region().GetMaximum().z(), 0.0, true); }},
        {"log values", [this] { plot->SetLogScale(true); }},
        {"colour map", [this] { plot->SetColorBar(plot->GetColorMapId() + 1, true); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        ASSERT_GT(BackgroundJob::ThreadsNotJoined(), threadsBefore) << "an image is being made";
        change();
        graph->repaint();
    }
    EXPECT_EQ(BackgroundJob::WaitsForWork(), waitsBefore) << "the window's thread waited for a thread at work";

    // The image the plot's colours give now, made again when they change.
    std::shared_ptr<const std::vector<std::vector<float>>> wantedOf;
    std::optional<ContourRaster> wanted;
    const auto madeOfTheColours = [&] {
        if (RasterColours(Region(), WantedFrame()) != wantedOf) {
            wantedOf = RasterColours(Region(), WantedFrame());
            wanted = RasterizeRegion(Region(), WantedFrame());
        }
        const ContourRaster* raster = plot->GetContourRaster();
        return raster != nullptr && wanted && raster->frame == wanted->frame && raster->rgba == wanted->rgba;
    };
    for (int step = 0; step < kWaitSteps && (!madeOfTheColours() || BackgroundJob::ThreadsNotJoined() != threadsBefore);
         ++step)
        QTest::qWait(10);
    EXPECT_TRUE(madeOfTheColours());
    EXPECT_NE(plot->GetContourRaster()->madeOn, std::this_thread::get_id());
    EXPECT_EQ(BackgroundJob::ThreadsNotJoined(), threadsBefore) << "each thread joined once it ended";
    EXPECT_EQ(BackgroundJob::WaitsForWork(), waitsBefore);
}

// The pixel of the square's column and row (upwards) in a grab of the graph.
QPoint GrabbedPixel(const VGraphLayer& layer, const QImage& image, int column, int row)
{
    const int left = int(std::lround(layer.NormalizedToPercent(layer.GetAxis(0), -0.5) * image.width() / 100.0));
    const int bottom = int(std::lround(layer.NormalizedToPercent(layer.GetAxis(1), -0.5) * image.height() / 100.0));
    return {left + column, image.height() - 1 - (bottom + row)};
}

struct PixelSpot {
    double x = 0.0;
    double y = 0.0;
};

// Marks the pixels whose centre lies on the segment a to b, to within what
// GL's placing of the corners may move it.
void MarkCentresOn(const PixelSpot& a, const PixelSpot& b, const ContourRasterFrame& frame, std::vector<bool>& marks)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const int lowest = std::max(int(std::min(a.y, b.y)) - 1, 0);
    const int highest = std::min(int(std::max(a.y, b.y)) + 1, frame.height - 1);
    const int leftmost = std::max(int(std::min(a.x, b.x)) - 1, 0);
    const int rightmost = std::min(int(std::max(a.x, b.x)) + 1, frame.width - 1);
    for (int row = lowest; row <= highest; ++row)
        for (int column = leftmost; column <= rightmost; ++column) {
            const double px = column + 0.5 - a.x, py = row + 0.5 - a.y;
            const double along = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            if (std::hypot(along * dx - px, along * dy - py) < 0.01)
                marks[std::size_t(row) * std::size_t(frame.width) + std::size_t(column)] = true;
        }
}

// Pixels whose centre lies on a cell's edge: either cell may take them.
std::vector<bool> PixelsOnEdges(const MeshCells& mesh, const ContourRasterFrame& frame)
{
    std::vector<bool> onEdge(std::size_t(frame.width) * std::size_t(frame.height), false);
    const auto place = [&](int node) {
        const ContourAxesKey& axes = frame.axes;
        const double* at = &mesh.coordinates[3 * std::size_t(node)];
        return PixelSpot{(VGraphLayer::DataToNormalized(at[0], axes.xMin, axes.xMax, false) + 0.5) * frame.width,
                         (VGraphLayer::DataToNormalized(at[1], axes.yMin, axes.yMax, false) + 0.5) * frame.height};
    };
    std::size_t first = 0;
    for (const int count : mesh.cornerCounts) {
        for (int k = 0; k < count; ++k)
            MarkCentresOn(place(mesh.connectivity[first + std::size_t(k)]),
                          place(mesh.connectivity[first + std::size_t((k + 1) % count)]), frame, onEdge);
        first += std::size_t(count);
    }
    return onEdge;
}

// On meshes of fewer cells than pixels, drawn as triangles, the image made
// for the same square takes the colour the screen shows at each pixel: the
// very colour flat, within a step of rounding smooth.
TEST_F(ContourRasterDrawing, TheImagesPixelsAreTheColoursTheTrianglesGiveAtTheirCentres)
{
    const std::vector<SmallMesh> kinds = SmallMeshes();
    for (const SmallMesh& kind : kinds)
        for (const Shading& shading : kShadings) {
            SCOPED_TRACE(std::string(kind.name) + ", " + shading.name);
            const QImage screen = ScreenOf(kind.mesh, shading.model, false);
            const std::optional<ContourRaster> raster = RasterizeRegion(Region(), WantedFrame());
            ASSERT_TRUE(raster.has_value());
            const ContourRasterFrame& frame = raster->frame;
            const std::vector<bool> onEdge = PixelsOnEdges(kind.mesh, frame);
            const int tolerance = shading.model == VContourPlot::kFlat ? 0 : 1;
            int compared = 0, differing = 0;
            for (int row = 0; row < frame.height; ++row)
                for (int column = 0; column < frame.width; ++column) {
                    const std::size_t at = std::size_t(row) * std::size_t(frame.width) + std::size_t(column);
                    if (raster->rgba[4 * at + 3] == 0 || onEdge[at])
                        continue;
                    ++compared;
                    const QColor shown = screen.pixelColor(GrabbedPixel(Layer(), screen, column, row));
                    differing += std::abs(shown.red() - raster->rgba[4 * at]) > tolerance ||
                                 std::abs(shown.green() - raster->rgba[4 * at + 1]) > tolerance ||
                                 std::abs(shown.blue() - raster->rgba[4 * at + 2]) > tolerance;
                }
            EXPECT_GT(compared, frame.width * frame.height / 4);
            EXPECT_EQ(differing, 0);
        }
}

// Pixels within a pixel and a half of a node, where a line's first and last
// pixels lie, which GL's lines take or leave by the exit of the pixel's
// diamond.
std::vector<bool> PixelsNearNodes(const MeshCells& mesh, const ContourRasterFrame& frame)
{
    std::vector<bool> near(std::size_t(frame.width) * std::size_t(frame.height), false);
    const ContourAxesKey& axes = frame.axes;
    for (std::size_t node = 0; 3 * node + 1 < mesh.coordinates.size(); ++node) {
        const double x =
            (VGraphLayer::DataToNormalized(mesh.coordinates[3 * node], axes.xMin, axes.xMax, false) + 0.5) * frame.width;
        const double y = (VGraphLayer::DataToNormalized(mesh.coordinates[3 * node + 1], axes.yMin, axes.yMax, false) +
                          0.5) *
                         frame.height;
        for (int row = std::max(int(y) - 2, 0); row <= std::min(int(y) + 2, frame.height - 1); ++row)
            for (int column = std::max(int(x) - 2, 0); column <= std::min(int(x) + 2, frame.width - 1); ++column)
                if (std::hypot(column + 0.5 - x, row + 0.5 - y) <= 1.5)
                    near[std::size_t(row) * std::size_t(frame.width) + std::size_t(column)] = true;
    }
    return near;
}

// With the mesh shown, the image's pixels in the line colour are those GL's
// lines take on the screen, where the triangle path draws small meshes,
// away from the lines' ends.
TEST_F(ContourRasterDrawing, TheImagesMeshLinesTakeThePixelsGLsLinesTake)
{
    const std::vector<SmallMesh> kinds = SmallMeshes();
    for (const SmallMesh& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QImage screen = ScreenOf(kind.mesh, VContourPlot::kFlat, true);
        const std::optional<ContourRaster> raster = RasterizeRegion(Region(), WantedFrame());
        ASSERT_TRUE(raster.has_value());
        const ContourRasterFrame& frame = raster->frame;
        const QColor line = VContourPlot::MeshLineColour();
        const std::vector<bool> nearNodes = PixelsNearNodes(kind.mesh, frame);
        int onScreen = 0, inImage = 0, differing = 0;
        for (int row = 0; row < frame.height; ++row)
            for (int column = 0; column < frame.width; ++column) {
                const std::size_t pixel = std::size_t(row) * std::size_t(frame.width) + std::size_t(column);
                const std::size_t at = 4 * pixel;
                if (raster->rgba[at + 3] == 0 || nearNodes[pixel])
                    continue;
                const bool shown = screen.pixelColor(GrabbedPixel(Layer(), screen, column, row)).rgb() == line.rgb();
                const bool imaged = QColor(raster->rgba[at], raster->rgba[at + 1], raster->rgba[at + 2]).rgb() ==
                                    line.rgb();
                onScreen += shown;
                inImage += imaged;
                differing += shown != imaged;
            }
        EXPECT_GT(onScreen, frame.width);
        EXPECT_GT(inImage, frame.width);
        EXPECT_LE(differing, onScreen / 100) << onScreen << " line pixels on the screen, " << inImage << " in the image";
    }
}

// A plot made of a prepared region holds the index of its cells from the
// preparation before its first pick, which finds the cells near it
// through that index rather than one made on the window's thread.
TEST_F(ContourRasterDrawing, APlotOfAPreparedRegionHoldsTheIndexOfItsCellsBeforeItsFirstPick)
{
    std::unique_ptr<RegionData> region = ColouredRzQuads(300);
    const int id = region->GetRegionId();
    NextContourColouring next;
    next.map = GetColorBar(0);
    std::optional<PreparedContour> prepared = PrepareContour(std::move(region), next, FollowingAxes{},
                                                             ContourRasterTargetOf(Layer(), true),
                                                             [](std::int64_t) { return false; });
    ASSERT_TRUE(prepared.has_value());
    plot = new VContourPlot(QStringLiteral("prepared"), std::move(*prepared), graph.get());
    Layer().AddContourPlot(plot, false, false, false);
    EXPECT_EQ(plot->DrawCache().cellIndexes.count(id), 1u);
}

}  // namespace
