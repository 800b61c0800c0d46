// The cells a line-out's lines meet, found from the regions' geometry, and
// the job that makes the line-outs' curves of them on a thread of its own:
// no display, no GL, so that the thread runs under the thread sanitizer.

#include "plot/cells_meeting_window.h"
#include "plot/contour_cell_index.h"
#include "plot/lineout_job.h"
#include "plot/region_data.h"
#include "tests/plot/contour/contour_meshes.h"
#include "tests/plot/lineout/lineout_regions.h"
#include "tests/plot/plot_test_support.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace didevod::test;

// A strip of the square at normalised y (horizontal) or x, 0.01 wide.
PickWindow StripAt(bool horizontal, double at)
{
    return horizontal ? PickWindow{-0.5, 0.5, at - 0.005, at + 0.005} : PickWindow{at - 0.005, at + 0.005, -0.5, 0.5};
}

LineoutCells CellsMeeting(const RegionData& region, const ContourAxesKey& axes, const PickWindow& window)
{
    const ContourCellIndex index(region);
    return CellsMeetingWindow(region, axes, window, &index).value_or(LineoutCells{{-2, -2}});
}

// Each cell whose drawn polygon meets the window, named as picks name it,
// and none whose box alone does.
TEST(LineoutCellsMeetingWindow, AreTheCellsWhoseDrawnPolygonMeetsTheWindow)
{
    MeshCells triangle;
    triangle.coordinates = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    triangle.AddCell({0, 1, 2}, 1.0);
    const struct {
        const char* what;
        std::unique_ptr<RegionData> region;
        ContourAxesKey axes;
        PickWindow window;
        LineoutCells cells;
    } cases[] = {
        // Row 1 of 4 x 3 unit cells, through y = 1.5.
        {"grid row", MakeGrid({0, 1, 2, 3, 4}, {0, 1, 2, 3}), {0, 4, 0, 3}, StripAt(true, 0.0),
         {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
        // Column 2 of the same, through x = 2.5.
        {"grid column", MakeGrid({0, 1, 2, 3, 4}, {0, 1, 2, 3}), {0, 4, 0, 3}, StripAt(false, 0.125),
         {{0, 2}, {1, 2}, {2, 2}}},
        // Through y = 1.5: the low columns' second cell; the high ones lie above.
        {"columns", MakeR2(), {0, 7, 0, 6}, StripAt(true, 0.25 - 0.5),
         {{0, 1}, {1, 1}, {2, 1}, {5, 1}, {6, 1}}},
        // Every quad of M1 lies on y in [0, 1]; x = 9.5 meets the lone one.
        {"mesh row", MakeM1(), {0, 10, 0, 1}, StripAt(true, 0.0),
         {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1}}},
        {"mesh column", MakeM1(), {0, 10, 0, 1}, StripAt(false, 0.45), {{2, -1}}},
        // Near (0.9, 0.9): within the triangle's box, beyond its long side.
        {"beyond a triangle's side", triangle.Region(), {0, 1, 0, 1}, PickWindow{0.38, 0.42, 0.38, 0.42}, {}},
        {"within a triangle", triangle.Region(), {0, 1, 0, 1}, PickWindow{-0.42, -0.38, -0.42, -0.38},
         {{0, -1}}},
        // Out of the square drawing clips to: no cell however near.
        {"outside the square", MakeM1(), {0, 10, 0, 1}, PickWindow{0.6, 0.7, -0.5, 0.5}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CellsMeeting(*c.region, c.axes, c.window), c.cells);
    }
}

// A mesh of 300 x 300 quads, about x = i and y = 2 j, on axes round it.
class LineoutCurveJob : public ::testing::Test {
protected:
    void SetUp() override { PlotTestApplication(); }

    static LineoutStrips MiddleStrips() { return {{-1, 301, -2, 602}, StripAt(true, 0.0), StripAt(false, 0.0)}; }

    std::vector<RegionLineoutSource> Sources() const { return {{region.get(), 0, nullptr, std::nullopt}}; }

    std::unique_ptr<RegionData> region = RzQuads(kSide + 1, kSide + 1).Region();
    static constexpr int kSide = 300;
};

TEST_F(LineoutCurveJob, TheCurvesComeFromTheJobsThreadAsTheWorkMakesThem)
{
    const std::optional<std::vector<RegionLineout>> expected = RegionLineouts(Sources(), MiddleStrips(), {});
    ASSERT_TRUE(expected.has_value());
    ASSERT_EQ(expected->size(), 2u);
    QObject receiver;
    std::vector<RegionLineout> taken;
    std::thread::id madeOn;
    int takes = 0;
    LineoutJob job(7, Sources(), MiddleStrips());
    ASSERT_TRUE(StartLineoutJob(job, &receiver, [&](std::uint64_t serial, std::vector<RegionLineout>& curves,
                                                    std::thread::id on) {
        EXPECT_EQ(serial, 7u);
        taken = curves;
        madeOn = on;
        ++takes;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return takes > 0; }, 30000));
    EXPECT_EQ(takes, 1);
    EXPECT_NE(madeOn, std::this_thread::get_id());
    ASSERT_EQ(taken.size(), expected->size());
    for (std::size_t k = 0; k < taken.size(); ++k) {
        EXPECT_EQ(taken[k].horizontal, (*expected)[k].horizontal);
        EXPECT_EQ(taken[k].curve.x, (*expected)[k].curve.x);
        EXPECT_EQ(taken[k].curve.cells, (*expected)[k].curve.cells);
        // A line across the mesh meets a cell of every column (row) of it.
        EXPECT_GE(taken[k].curve.cells.size(), std::size_t(kSide));
    }
}

// The cells a line meets are found with looks at the stop all along, and
// each stage of the work (the cells met, the chains of touching cells) ends
// at its first look at the stop once it says so.
TEST_F(LineoutCurveJob, TheWorkEndsAtTheFirstLookAtTheStopThatSaysSo)
{
    const ContourCellIndex index(*region);
    int cellLooks = 0;
    const std::function<bool()> stopAtOnce = [&cellLooks] { return ++cellLooks > 0; };
    EXPECT_FALSE(CellsMeetingWindow(*region, MiddleStrips().axes, MiddleStrips().horizontal, &index, stopAtOnce));
    EXPECT_EQ(cellLooks, 1);

    for (const int looksBeforeStop : {0, 1, 2, 3}) {
        SCOPED_TRACE(looksBeforeStop);
        int looks = 0;
        const std::function<bool()> stop = [&looks, looksBeforeStop] { return ++looks > looksBeforeStop; };
        EXPECT_FALSE(RegionLineouts(Sources(), MiddleStrips(), stop).has_value());
        EXPECT_EQ(looks, looksBeforeStop + 1);
    }
}

// The index of a region with none, made by the job, and the look-up of the
// cells near a line in it look at the stop all along: a stop seen while
// either works ends the job at that look, the cells done after it counted by
// the looks (one every CellWorkStop::kCellsBetweenLooks cells).
TEST_F(LineoutCurveJob, AStopWhileTheIndexIsMadeOrLookedInEndsTheJobAtItsNextLook)
{
    // The index files each of the 90000 cells twice: a look every 256 of
    // them comes hundreds of times before the lines' few hundred cells.
    constexpr int kLooksWhileMaking = 300;
    int looks = 0;
    const std::function<bool()> stopWhileMaking = [&looks] { return ++looks > kLooksWhileMaking; };
    EXPECT_FALSE(RegionLineouts(Sources(), MiddleStrips(), stopWhileMaking).has_value());
    EXPECT_EQ(looks, kLooksWhileMaking + 1);

    // A look-up of the whole region gathers every cell: the first look ends it.
    const ContourCellIndex index(*region);
    looks = 0;
    const std::function<bool()> stopAtOnce = [&looks] { return ++looks > 0; };
    EXPECT_FALSE(index.CellsNear(-1, 301, -2, 602, stopAtOnce).has_value());
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(index.CellsNear(-1, 301, -2, 602, {})->size(), std::size_t(kSide) * kSide);
}

TEST_F(LineoutCurveJob, AJobLetGoOfWhileItWorksHandsNothingOver)
{
    // 1000 x 1000 quads: the job's index of their places is still being
    // made when it is let go of.
    region = RzQuads(1001, 1001).Region();
    QObject receiver;
    int takes = 0;
    auto job = std::make_unique<LineoutJob>(1, Sources(), LineoutStrips{{-1, 1001, -2, 2002}, StripAt(true, 0.0),
                                                                        StripAt(false, 0.0)});
    ASSERT_TRUE(StartLineoutJob(*job, &receiver,
                                [&takes](std::uint64_t, std::vector<RegionLineout>&, std::thread::id) { ++takes; }));
    job.reset();
    QTest::qWait(200);
    EXPECT_EQ(takes, 0);
}

}  // namespace
