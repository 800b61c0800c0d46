// The image a contour region is drawn from when its cells outnumber the
// pixels: made for the first paint with the region, and made no further
// than a few thousand cells past a stop; the index of its cells for the
// first pick made with them.

#include "plot/color_bar.h"
#include "plot/contour_colouring.h"
#include "plot/contour_raster.h"
#include "plot/prepared_contour.h"
#include "plot/region_data.h"
#include "tests/plot/contour/contour_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace didevod::test;

TEST(ContourRasterMaking, AStopEndsTheWorkAtItsNextLookAFewThousandCellsOn)
{
    const std::unique_ptr<RegionData> region = ColouredRzQuads(300);
    const ContourRasterFrame frame{{0.0, 300.0, 0.0, 600.0, false, false}, 200, 200, false, std::nullopt};
    for (const int stoppedAtLook : {1, 2, 7}) {
        SCOPED_TRACE(stoppedAtLook);
        int looks = 0;
        std::int64_t cellsTold = 0;
        const std::optional<ContourRaster> raster =
            RasterizeRegion(*region, frame, [&](std::int64_t cells) {
                cellsTold += cells;
                return ++looks == stoppedAtLook;
            });
        EXPECT_FALSE(raster.has_value());
        EXPECT_EQ(looks, stoppedAtLook);
        EXPECT_LE(cellsTold, std::int64_t(stoppedAtLook - 1) * 4096);
    }
    int looks = 0;
    ASSERT_TRUE(RasterizeRegion(*region, frame, [&](std::int64_t) { return ++looks < 0; }).has_value());
    // Unstopped, it looks every few thousand cells all through.
    EXPECT_GE(looks, int(ContourCellCount(*region) / 4096));
}

TEST(ContourRasterMaking, EveryPassOverAStripsValuesIsToldToTheStopAFewThousandValuesAtATime)
{
    // The strip's colours made bytes and its nodes placed before its cells
    // are filled: a stop that came then would otherwise wait for millions.
    const std::unique_ptr<RegionData> region = ColouredRzQuads(300);
    const std::int64_t cells = ContourCellCount(*region);
    const auto nodes = std::int64_t(region->GetNodeTables()[0].size() / 3);
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "flat");
        const ContourRasterFrame frame{{0.0, 300.0, 0.0, 600.0, false, false}, 200, 200, smooth, std::nullopt};
        std::int64_t told = 0;
        std::int64_t mostAtOnce = 0;
        ASSERT_TRUE(RasterizeRegion(*region, frame, [&](std::int64_t values) {
                        told += values;
                        mostAtOnce = std::max(mostAtOnce, values);
                        return false;
                    }).has_value());
        const std::int64_t colours = smooth ? nodes : cells;
        EXPECT_LE(mostAtOnce, 4096);
        EXPECT_GE(told, colours + nodes + cells - 3 * 4096) << "colours, nodes and cells each told as passed over";
    }
}

// The same colours all grey.
std::vector<std::vector<float>> Grey(std::vector<std::vector<float>> colours)
{
    for (std::vector<float>& strip : colours) {
        std::fill(strip.begin(), strip.end(), 0.5f);
    }
    return colours;
}

TEST(ContourRasterMaking, AnImageIsMadeOfTheColoursTakenAtItsStartWhateverTheRegionIsGivenSince)
{
    // New colours come on the window's thread while an image is made on
    // another: the image keeps to those it was started with.
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "flat");
        const std::unique_ptr<RegionData> region = ColouredRzQuads(300);
        const ContourRasterFrame frame{{0.0, 300.0, 0.0, 600.0, false, false}, 200, 200, smooth, std::nullopt};
        const auto taken = RasterColours(*region, frame);
        const std::vector<std::vector<float>> takenCopy = *taken;
        const std::optional<ContourRaster> before = RasterizeRegion(*region, frame);
        ASSERT_TRUE(before.has_value());
        region->SetNodeColors(Grey(region->GetNodeColors()));
        region->SetCellColors(Grey(region->GetCellColors()));
        EXPECT_EQ(*taken, takenCopy) << "the colours taken were changed in place";
        const std::optional<ContourRaster> fromTaken = RasterizeRegion(*region, *taken, frame);
        ASSERT_TRUE(fromTaken.has_value());
        // Compared whole: a difference would print 160 000 bytes.
        EXPECT_TRUE(fromTaken->rgba == before->rgba);
        EXPECT_FALSE(RasterizeRegion(*region, frame)->rgba == before->rgba) << "the region's own colours are others now";
    }
}

TEST(ContourRasterMaking, ThePreparedRegionCarriesTheImageOfItsFirstPaintWhenItsCellsOutnumberThePixels)
{
    const struct Case {
        ContourRasterTarget target;
        bool imaged;
    } cases[] = {{{250, 200, false, std::nullopt}, true},
                 {{120, 300, true, std::nullopt}, true},
                 {{300, 300, true, std::nullopt}, false},
                 {{0, 0, true, std::nullopt}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.width << " x " << c.target.height);
        std::unique_ptr<RegionData> region = ColouredRzQuads(300);
        NextContourColouring next;
        next.map = GetColorBar(0);
        const std::optional<PreparedContour> prepared =
            PrepareContour(std::move(region), next, FollowingAxes{}, c.target, [](std::int64_t) { return false; });
        ASSERT_TRUE(prepared.has_value());
        ASSERT_EQ(prepared->raster.has_value(), c.imaged);
        if (!c.imaged)
            continue;
        // For the axes its shape was placed on, at the target's size and shading.
        EXPECT_EQ(prepared->raster->frame, c.target.On(prepared->shape.axes));
        EXPECT_EQ(prepared->raster->rgba.size(), 4 * std::size_t(c.target.width) * std::size_t(c.target.height));
    }
}

// A pick (a Data click, a line-out's cross-hair) finds the cells near it
// through the index of the region's cells: the prepared region carries it,
// so that its first pick makes none on the window's thread.
TEST(ContourRasterMaking, ThePreparedRegionCarriesTheIndexOfItsCells)
{
    NextContourColouring next;
    next.map = GetColorBar(0);
    const std::optional<PreparedContour> prepared =
        PrepareContour(ColouredRzQuads(300), next, FollowingAxes{}, {250, 200, false, std::nullopt},
                       [](std::int64_t) { return false; });
    ASSERT_TRUE(prepared.has_value());
    ASSERT_TRUE(prepared->cellIndex.has_value());
    // The cell of the mesh's corner (x 0 to 1, y 0 to 2) is found near it.
    const std::vector<StripCell> near = prepared->cellIndex->CellsNear(0.1, 0.2, 0.1, 0.2);
    EXPECT_NE(std::find(near.begin(), near.end(), StripCell{0, 0}), near.end());
}

// The index is made with the stop seen every few hundred cells: a stop
// asked for while it is made ends the preparation at its next look, not at
// the end of the index. Its looks tell no cells; the region's cells are
// told once at its end.
TEST(ContourRasterMaking, AStopWhileTheIndexOfItsCellsIsMadeEndsThePreparationAtItsNextLook)
{
    NextContourColouring next;
    next.map = GetColorBar(0);
    // No image (no target), so that the looks telling no cells past the
    // shape's first are the index's.
    const ContourRasterTarget noImage{0, 0, true, std::nullopt};
    int emptyLooks = 0;
    std::int64_t lastTold = 0;
    const std::optional<PreparedContour> whole =
        PrepareContour(ColouredRzQuads(300), next, FollowingAxes{}, noImage, [&](std::int64_t cells) {
            emptyLooks += cells == 0;
            lastTold = cells;
            return false;
        });
    ASSERT_TRUE(whole.has_value());
    EXPECT_GE(emptyLooks, 300 * 300 / 256);
    EXPECT_EQ(lastTold, 300 * 300);

    for (const int stoppedAtEmptyLook : {2, 3, 100}) {
        SCOPED_TRACE(stoppedAtEmptyLook);
        int empty = 0, looksAfterStop = 0;
        bool stopped = false;
        const std::optional<PreparedContour> prepared =
            PrepareContour(ColouredRzQuads(300), next, FollowingAxes{}, noImage, [&](std::int64_t cells) {
                looksAfterStop += stopped;
                empty += cells == 0;
                stopped = stopped || empty == stoppedAtEmptyLook;
                return stopped;
            });
        EXPECT_FALSE(prepared.has_value());
        EXPECT_EQ(empty, stoppedAtEmptyLook);
        EXPECT_EQ(looksAfterStop, 0);
    }
}

}  // namespace
