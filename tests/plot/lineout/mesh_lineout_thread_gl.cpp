// On a mesh of more cells than the line-out window's graph has pixels, the
// window's thread neither makes the line-outs' curves (the cells a line
// meets, chained by touching, cost up to the cube of the mesh's side) nor
// draws the contour cell by cell: both come from threads of their own. The
// curves of every other kind of region come from the line-out's thread too.

#include "plot/contour_raster.h"
#include "tests/plot/contour/contour_meshes.h"
#include "tests/plot/gl_primitive_count.h"
#include "tests/plot/lineout/lineout_fixture.h"
#include "tests/plot/lineout/lineout_regions.h"

#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace didevod::test;

class MeshLineoutThreads : public LineoutFixture {
protected:
    // 250 000 cells, column i and row j of them about x = i and y = 2 j.
    void OpenOnALargeMesh()
    {
        ShowRegion(RzQuads(kSide + 1, kSide + 1).Region());
        OpenWindow();
    }

    static constexpr int kSide = 500;
};

TEST_F(MeshLineoutThreads, TheCurvesOfAMeshAreMadeOffTheWindowThreadAndComeWhenMade)
{
    OpenOnALargeMesh();
    ASSERT_TRUE(WaitForCurves());
    contour->PlaceCrossHair(PixelOf(kSide / 2.0, kSide));
    // Back from the step with the curves still being made elsewhere.
    EXPECT_TRUE(window->IsMakingCurves());
    EXPECT_TRUE(Curves(horizontal).isEmpty());
    ASSERT_TRUE(WaitForCurves());
    EXPECT_NE(window->CurvesMadeOn(), std::this_thread::get_id());
    // The line meets a row of cells across the mesh, joined into one curve.
    ASSERT_EQ(Curves(horizontal).size(), 1);
    EXPECT_GE(Curves(horizontal).front()->GetXValues().Values().size(), std::size_t(kSide));
    ASSERT_EQ(Curves(vertical).size(), 1);
}

// The curves' thread reads the plot's region: it is stopped before the
// region goes.
TEST_F(MeshLineoutThreads, ANewRegionStopsTheCurvesOfTheOldOneBeingMade)
{
    OpenOnALargeMesh();
    ASSERT_TRUE(WaitForCurves());
    contour->PlaceCrossHair(PixelOf(kSide / 2.0, kSide));
    ASSERT_TRUE(window->IsMakingCurves());
    const MeshCells small = RzQuads(3, 3);
    ASSERT_TRUE(plot->ReplaceMesh(DoubleArray(small.coordinates), small.cornerCounts, DoubleArray(small.values),
                                  small.connectivity, true, nullptr));
    EXPECT_FALSE(window->IsMakingCurves());
    QTest::qWait(100);
    EXPECT_TRUE(Curves(horizontal).isEmpty());
}

TEST_F(MeshLineoutThreads, TheWindowsContourIsDrawnFromAnImageMadeOffTheWindowThread)
{
    OpenOnALargeMesh();
    const auto cells = GLuint(kSide) * GLuint(kSide);
    EXPECT_LT(PrimitivesOfAPaint(*contour), cells);
    ASSERT_TRUE(QTest::qWaitFor([this] { return plot->GetContourRaster(true) != nullptr; }, kCurvesWaitMs));
    EXPECT_NE(plot->GetContourRaster(true)->madeOn, std::this_thread::get_id());
    EXPECT_LT(PrimitivesOfAPaint(*contour), cells);
}

// Every kind of region's line-outs, the cells along the lines found from
// its geometry, come from the line-out's thread: the window's thread tests
// no cell of them.
TEST_F(MeshLineoutThreads, EveryKindOfRegionsCurvesAreMadeOffTheWindowThread)
{
    const struct {
        const char* what;
        std::function<std::unique_ptr<RegionData>()> make;
        double x, y;
    } cases[] = {
        {"grid", [] { return MakeR1(); }, 2.5, 15.0},
        {"columns", MakeR2, 0.5, 0.5},
        {"strips", MakeR3, 0.5, 0.5},
        {"mesh", MakeM1, 0.5, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowRegion(c.make());
        OpenWindow();
        ASSERT_TRUE(WaitForCurves());
        contour->PlaceCrossHair(PixelOf(c.x, c.y));
        EXPECT_TRUE(window->IsMakingCurves());
        EXPECT_TRUE(Curves(horizontal).isEmpty());
        EXPECT_TRUE(Curves(vertical).isEmpty());
        ASSERT_TRUE(WaitForCurves());
        EXPECT_NE(window->CurvesMadeOn(), std::this_thread::get_id());
        EXPECT_FALSE(Curves(horizontal).isEmpty());
        EXPECT_FALSE(Curves(vertical).isEmpty());
        delete window.data();
        source->GetActiveLayer()->RemovePlots(false, false, false, true, true, true, false);
    }
}

}  // namespace
