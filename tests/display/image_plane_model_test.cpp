// The image plane's cells, values, range and colours, without drawing.

#include "display/image_plane_model.h"
#include "plot/color_bar.h"
#include "tests/display/image_plane_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace didevod::test {
namespace {

std::vector<unsigned> PolygonOf(const ImagePlaneCells& cells, int cell)
{
    const std::span<const unsigned> polygon = cells.Polygon(cell);
    return {polygon.begin(), polygon.end()};
}

double TotalArea(const ImagePlaneCells& cells)
{
    double total = 0.0;
    for (int cell = 0; cell < cells.CellCount(); ++cell) {
        total += cells.Area(cell);
    }
    return total;
}

TEST(ImagePlaneCells, ARectangleOfThreeByTwoTilesTheSquareExactly)
{
    // The cells take the positions as the plot shows them, x = -p.
    std::vector<ImagePlanePoint> shown = RectanglePositions(3, 2);
    for (ImagePlanePoint& point : shown) {
        point.x = -point.x;
    }
    const ImagePlaneCells cells = ImagePlaneCells::Build(Rectangle(3, 2), shown);
    ASSERT_EQ(cells.CellCount(), 6);
    EXPECT_DOUBLE_EQ(TotalArea(cells), 1.0);
    // Every cell a sixth, inside the square; with the total that leaves no
    // room for overlap.
    for (int cell = 0; cell < 6; ++cell) {
        EXPECT_NEAR(cells.Area(cell), 1.0 / 6, 1e-15) << cell;
        EXPECT_EQ(PolygonOf(cells, cell), (std::vector<unsigned>{4u * cell, 4u * cell + 1, 4u * cell + 2, 4u * cell + 3}));
    }
    for (std::size_t i = 0; i < cells.Vertices().size(); i += 3) {
        EXPECT_GE(cells.Vertices()[i], -0.5);
        EXPECT_LE(cells.Vertices()[i], 0.5);
        EXPECT_GE(cells.Vertices()[i + 1], -0.5);
        EXPECT_LE(cells.Vertices()[i + 1], 0.5);
    }
    // The first pixel (x = 0, y = 0) is the bottom left cell.
    EXPECT_DOUBLE_EQ(cells.Vertices()[0], -0.5);
    EXPECT_DOUBLE_EQ(cells.Vertices()[1], -0.5);
}

TEST(ImagePlaneCells, DisksAndBandsHaveTheirCellsAndCornerOrder)
{
    // The outer polygon of c corners at radius 0.5 has area c/2 r^2 sin(2 pi / c).
    const auto polygonArea = [](int corners) {
        return corners / 2.0 * 0.25 * std::sin(2 * std::numbers::pi / corners);
    };
    struct Case {
        const char* what;
        ImagePlaneDetector detector;
        int cells;
        std::vector<unsigned> cell0;
        std::vector<unsigned> cell1;
        std::vector<unsigned> cell2;
        double area;
    } cases[] = {
        // Central polygon 3, 2, 1, 0; ring 1 wraps to the ring's last corners.
        {"disk 3 x 4", Disk(3, 4), 9, {3, 2, 1, 0}, {0, 4, 7, 3}, {1, 5, 4, 0}, polygonArea(4)},
        // A central band, then per radius an upper and a lower band.
        {"bands of 3", Disk(3, 2), 5, {6, 7, 1, 0}, {0, 1, 3, 2}, {8, 9, 7, 6}, 1.0},
        {"disk 10 x 30", Disk(10, 30), 271, {}, {0, 30, 59, 29}, {1, 31, 30, 0}, polygonArea(30)},
    };
    for (const Case& c : cases) {
        const ImagePlaneCells cells = ImagePlaneCells::Build(c.detector, DiskPositions(2));
        ASSERT_EQ(cells.CellCount(), c.cells) << c.what;
        if (!c.cell0.empty()) {
            EXPECT_EQ(PolygonOf(cells, 0), c.cell0) << c.what;
        } else {
            EXPECT_EQ(PolygonOf(cells, 0).size(), std::size_t(c.detector.count2)) << c.what;
        }
        EXPECT_EQ(PolygonOf(cells, 1), c.cell1) << c.what;
        EXPECT_EQ(PolygonOf(cells, 2), c.cell2) << c.what;
        // Counter-clockwise cells that cover the outline once.
        for (int cell = 0; cell < cells.CellCount(); ++cell) {
            EXPECT_GT(cells.Area(cell), 0.0) << c.what << " cell " << cell;
        }
        EXPECT_NEAR(TotalArea(cells), c.area, 1e-12) << c.what;
    }
}

TEST(ImagePlaneCells, DescriptionsWithoutExtentBuildNoCells)
{
    struct Case {
        const char* what;
        ImagePlaneDetector detector;
        std::vector<ImagePlanePoint> pq;
    } cases[] = {
        {"no columns", Rectangle(0, 2), RectanglePositions(1, 2)},
        {"negative rows", Rectangle(3, -1), RectanglePositions(3, 1)},
        {"one pixel of no size", ImagePlaneDetector{1, 1, 0.0, 0.0, 0, 0}, RectanglePositions(1, 1)},
        {"no positions", Rectangle(3, 2), {}},
        {"ring spacing 0", Disk(3, 4), {{0, 0}, {0, 0}}},
        {"rings inward", Disk(3, 4), {{0, 0.5}, {0, 0}}},
        {"one position for rings", Disk(3, 4), {{0, 0}}},
        {"not a number", Rectangle(1, 1), {{std::nan(""), 0}}},
        {"counts beyond any detector", Rectangle(1 << 20, 1 << 20), RectanglePositions(1, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ImagePlaneCells::Build(c.detector, c.pq).IsEmpty()) << c.what;
    }
}

class ImagePlaneValues : public testing::Test {
protected:
    ImagePlaneModel model;
    int repaints = 0;

    ImagePlaneValues()
    {
        model.SetRepaintHook([this] { ++repaints; });
    }

    std::array<float, 3> Rgb(int cell)
    {
        const std::vector<float>& colors = model.Colors();
        return {colors[4 * cell], colors[4 * cell + 1], colors[4 * cell + 2]};
    }

    // The Default map's colour of t.
    static std::array<float, 3> MapColor(double t)
    {
        float rgba[4];
        GetColorBar(GetColorBarId("Default"))->MapValues(&t, 1, rgba, false);
        return {rgba[0], rgba[1], rgba[2]};
    }

    static void ExpectColor(const std::array<float, 3>& actual, const std::array<float, 3>& expected,
                            const char* what)
    {
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(actual[channel], expected[channel], 1e-3) << what << " channel " << channel;
        }
    }
};

TEST_F(ImagePlaneValues, AFirstValueOpensANarrowRangeInOrderWhateverItsSign)
{
    const struct {
        double value;
        double least;
        double greatest;
    } cases[] = {{5.0, 4.999995, 5.000005}, {-5.0, -5.000005, -4.999995}, {0.0, 0.0, 0.0}};
    for (const auto& c : cases) {
        Prepare(model, Rectangle(3, 2), 6, RectanglePositions(3, 2));
        double least = 0, greatest = 0;
        model.GetValueRange(least, greatest);
        EXPECT_GT(least, greatest) << "no value yet";
        model.AddPixelValue(1, c.value);
        model.GetValueRange(least, greatest);
        EXPECT_NEAR(least, c.least, 1e-12 * std::abs(c.least)) << c.value;
        EXPECT_NEAR(greatest, c.greatest, 1e-12 * std::abs(c.greatest)) << c.value;
        EXPECT_LE(least, greatest) << c.value;
    }
}

TEST_F(ImagePlaneValues, AWiderRangeRecoloursEveryCellFromTheMap)
{
    Prepare(model, Rectangle(3, 2), 6, RectanglePositions(3, 2));
    EXPECT_FALSE(model.AddPixelValue(1, 5.0).rescaled);
    const ImagePlaneFill second = model.AddPixelValue(2, 3.0);
    EXPECT_TRUE(second.rescaled);
    EXPECT_TRUE(model.AreColorsStale());
    double least = 0, greatest = 0;
    model.GetValueRange(least, greatest);
    EXPECT_EQ(least, 3.0);
    ExpectColor(Rgb(0), {1, 0, 0}, "cell 0 at the top of the range");
    ExpectColor(Rgb(1), {0, 0, 1}, "cell 1 at the bottom");
    ExpectColor(Rgb(0), MapColor(1.0), "cell 0 from the map");
    EXPECT_FALSE(model.AreColorsStale());
    // A value inside the range colours only its own cell.
    EXPECT_FALSE(model.AddPixelValue(3, 4.0).rescaled);
    EXPECT_FALSE(model.AreColorsStale());
    ExpectColor(Rgb(2), MapColor((4.0 - 3.0) / (greatest - 3.0)), "cell 2 inside the range");
    EXPECT_EQ(repaints, 3);
}

TEST_F(ImagePlaneValues, ASymmetricDiskFillsARingPerRadiusInAnyOrder)
{
    Prepare(model, Disk(10, 1, 1), 10, DiskPositions(10));
    EXPECT_EQ(model.GetDetector().count2, ImagePlaneModel::kSymmetricDiskAngles);
    ASSERT_EQ(model.Cells().CellCount(), 271);
    // Radius 3 before radius 2: each fills its own ring.
    const ImagePlaneFill ring2 = model.AddPixelValue(3, 7.0);
    EXPECT_EQ(ring2.first, 31);
    EXPECT_EQ(ring2.last, 61);
    EXPECT_EQ(model.Received(), 61);
    const ImagePlaneFill ring1 = model.AddPixelValue(2, 6.0);
    EXPECT_EQ(ring1.first, 1);
    EXPECT_EQ(ring1.last, 31);
    EXPECT_EQ(model.Received(), 61);
    EXPECT_FALSE(model.IsFilled(0));
    for (int cell = 1; cell <= 60; ++cell) {
        EXPECT_TRUE(model.IsFilled(cell)) << cell;
        EXPECT_EQ(model.Values()[cell], cell <= 30 ? 6.0 : 7.0) << cell;
    }
    EXPECT_FALSE(model.IsFilled(61));
    model.AddPixelValue(10, 1.0);
    EXPECT_TRUE(model.IsFilled(270));
    EXPECT_TRUE(model.IsComplete());
}

TEST_F(ImagePlaneValues, ValuesTheCellsCannotTakeAreIgnored)
{
    const struct {
        const char* what;
        bool positions;
        ImagePlaneDetector detector;
        int pixels;
        int index;
    } cases[] = {
        {"before the positions", false, Rectangle(3, 2), 6, 1},
        {"index 0", true, Rectangle(3, 2), 6, 0},
        {"index beyond N", true, Rectangle(3, 2), 6, 7},
        {"negative index", true, Rectangle(3, 2), 6, -3},
        // Three positions for six pixels: pixel 5 has no cell.
        {"beyond the cells built", true, Rectangle(3, 2), 6, 5},
        // A disk of 1 + 4 cells reported with 9 pixels.
        {"beyond the disk's cells", true, Disk(2, 4), 9, 6},
        {"ring beyond the symmetric disk", true, Disk(3, 1, 1), 5, 4},
    };
    for (const auto& c : cases) {
        model.SetDetector(c.detector);
        model.SetPixelCount(c.pixels);
        if (c.positions) {
            model.SetPixelPositions(c.detector.IsDisk() ? DiskPositions(c.pixels) : RectanglePositions(3, 1));
        }
        repaints = 0;
        EXPECT_TRUE(model.AddPixelValue(c.index, 1.0).IsEmpty()) << c.what;
        EXPECT_EQ(model.Received(), 0) << c.what;
        EXPECT_EQ(repaints, 0) << c.what;
        double least = 0, greatest = 0;
        model.GetValueRange(least, greatest);
        EXPECT_GT(least, greatest) << c.what;
    }
}

TEST_F(ImagePlaneValues, ANonFiniteValueTakesTheLowestColourAndLeavesTheRange)
{
    Prepare(model, Rectangle(3, 2), 6, RectanglePositions(3, 2));
    model.AddPixelValue(1, 2.0);
    model.AddPixelValue(2, 4.0);
    for (double odd : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        const ImagePlaneFill fill = model.AddPixelValue(3, odd);
        EXPECT_FALSE(fill.rescaled) << odd;
        double least = 0, greatest = 0;
        model.GetValueRange(least, greatest);
        EXPECT_DOUBLE_EQ(least, 2.0 * (1 - ImagePlaneModel::kFirstRangeWidth)) << odd;
        EXPECT_DOUBLE_EQ(greatest, 4.0) << odd;
        ExpectColor(Rgb(2), MapColor(0.0), "non-finite");
    }
}

TEST_F(ImagePlaneValues, ResetKeepsThePositionsAndCellsForTheNextImage)
{
    Prepare(model, Rectangle(3, 2), 6, RectanglePositions(3, 2));
    for (int index = 1; index <= 6; ++index) {
        model.AddPixelValue(index, index);
    }
    EXPECT_TRUE(model.IsComplete());
    model.Reset();
    EXPECT_TRUE(model.ArePositionsSet());
    EXPECT_EQ(model.Cells().CellCount(), 6);
    EXPECT_EQ(model.Received(), 0);
    EXPECT_FALSE(model.IsComplete());
    EXPECT_FALSE(model.IsFilled(0));
    double least = 0, greatest = 0;
    model.GetValueRange(least, greatest);
    EXPECT_GT(least, greatest);
    EXPECT_FALSE(model.AddPixelValue(2, 1.0).IsEmpty());
    EXPECT_EQ(model.Received(), 2);
    // A new detector forgets the positions.
    model.SetDetector(Rectangle(3, 2));
    EXPECT_FALSE(model.ArePositionsSet());
    EXPECT_TRUE(model.Cells().IsEmpty());
}

}  // namespace
}  // namespace didevod::test
