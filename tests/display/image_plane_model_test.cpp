// The image plane's cells, values, range and colours, without drawing.

#include "display/image_plane_model.h"
#include "plot/color_bar.h"
#include "tests/display/image_plane_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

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

TEST(ImagePlaneCells, ARectangleOfThreeByTwoTilesTheSquareWherePixelsLie)
{
    const ImagePlaneCells cells = BuildCells(Rectangle(3, 2), RectanglePositions(3, 2));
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
    // The first pixel (x = 0, y = 0, the largest x) is the bottom right
    // cell; the third (x = -2) the bottom left.
    EXPECT_DOUBLE_EQ(cells.Vertices()[3 * 1], 0.5);
    EXPECT_DOUBLE_EQ(cells.Vertices()[3 * 1 + 1], -0.5);
    EXPECT_DOUBLE_EQ(cells.Vertices()[3 * 8], -0.5);
    // Three pixels across, two up: drawn half as wide again as high.
    EXPECT_DOUBLE_EQ(cells.AspectRatio(), 1.5);
}

TEST(ImagePlaneCells, ADiskFillsARoundSquareWithRingSectorsPerPixel)
{
    struct Case {
        const char* what;
        ImagePlaneDetector detector;
        std::vector<ImagePlanePoint> positions;
        int pixels;
    } cases[] = {
        {"disk 3 x 4", Disk(3, 4), WholeDiskPositions(3, 4), 9},
        {"two angles", Disk(3, 2), WholeDiskPositions(3, 2), 5},
        {"disk 10 x 30", Disk(10, 30), WholeDiskPositions(10, 30), 271},
        {"symmetric disk of 10 radii", Disk(10, 30, 1), DiskPositions(10), 10},
    };
    for (const Case& c : cases) {
        const ImagePlaneCells cells = BuildCells(c.detector, c.positions);
        ASSERT_EQ(cells.PixelCount(), c.pixels) << c.what;
        EXPECT_DOUBLE_EQ(cells.AspectRatio(), 1.0) << c.what;
        // Counter-clockwise cells that cover the disc inscribed in the square once.
        for (int cell = 0; cell < cells.CellCount(); ++cell) {
            EXPECT_GT(cells.Area(cell), 0.0) << c.what << " cell " << cell;
        }
        EXPECT_NEAR(TotalArea(cells), std::numbers::pi / 4, 1e-3) << c.what;
        // Every pixel's cells follow each other.
        for (int pixel = 1; pixel < c.pixels; ++pixel) {
            EXPECT_EQ(cells.CellsOfPixel(pixel).first, cells.CellsOfPixel(pixel - 1).second) << c.what;
        }
    }
}

// The triangles a cell is drawn as cover the cell, counter-clockwise as it
// is, whatever its shape: boxes, ring sectors, the centre's disc.
TEST(ImagePlaneCells, EachCellsTrianglesCoverItAlone)
{
    const struct {
        const char* what;
        ImagePlaneDetector detector;
        std::vector<ImagePlanePoint> positions;
    } cases[] = {{"rectangle 3 x 2", Rectangle(3, 2), RectanglePositions(3, 2)},
                 {"disk 10 x 30", Disk(10, 30), WholeDiskPositions(10, 30)},
                 {"symmetric disk of 10 radii", Disk(10, 30, 1), DiskPositions(10)}};
    for (const auto& c : cases) {
        const ImagePlaneCells cells = BuildCells(c.detector, c.positions);
        const std::vector<float>& corners = cells.TriangleCorners();
        ASSERT_EQ(std::size_t(2 * cells.TriangleCornersOf(cells.CellCount())), corners.size()) << c.what;
        for (int cell = 0; cell < cells.CellCount(); ++cell) {
            double area = 0.0;
            for (int t = cells.TriangleCornersOf(cell); t < cells.TriangleCornersOf(cell + 1); t += 3) {
                const float* a = &corners[2 * std::size_t(t)];
                area += 0.5 * ((a[2] - a[0]) * (a[5] - a[1]) - (a[4] - a[0]) * (a[3] - a[1]));
            }
            EXPECT_NEAR(area, cells.Area(cell), 1e-6) << c.what << " cell " << cell;
        }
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
        {"more positions than pixels", Rectangle(2, 1), RectanglePositions(3, 1)},
        {"one pixel of no size", ImagePlaneDetector{1, 1, 0.0, 0.0, 0, 0}, RectanglePositions(1, 1)},
        {"no positions", Rectangle(3, 2), {}},
        {"ring spacing 0", ImagePlaneDetector{3, 4, 0.0, 0.1, 1, 0}, std::vector<ImagePlanePoint>(9)},
        {"rings inward", Disk(3, 1, 1), {{0, 1.0}, {0, 0.5}, {0, 0}}},
        {"one position for rings", Disk(3, 4), {{0, 0}}},
        {"not a number", Rectangle(1, 1), {{std::nan(""), 0}}},
        {"counts beyond any detector", Disk(1 << 20, 1 << 20), RectanglePositions(1, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(BuildCells(c.detector, c.pq).IsEmpty()) << c.what;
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
    const ImagePlaneCells& cells = model.Cells();
    ASSERT_EQ(cells.PixelCount(), 10);
    const auto [ring2First, ring2Last] = cells.CellsOfPixel(2);
    const auto [ring1First, ring1Last] = cells.CellsOfPixel(1);
    // Radius 3 before radius 2: each fills its own ring.
    const ImagePlaneFill ring2 = model.AddPixelValue(3, 7.0);
    EXPECT_EQ(ring2.first, ring2First);
    EXPECT_EQ(ring2.last, ring2Last);
    EXPECT_EQ(model.Received(), ring2Last);
    const ImagePlaneFill ring1 = model.AddPixelValue(2, 6.0);
    EXPECT_EQ(ring1.first, ring1First);
    EXPECT_EQ(ring1.last, ring1Last);
    EXPECT_EQ(ring1Last, ring2First);
    EXPECT_EQ(model.Received(), ring2Last);
    EXPECT_FALSE(model.IsFilled(0));
    // A whole ring of cells round the centre, whatever its pieces.
    double ring1Area = 0.0;
    for (int cell = ring1First; cell < ring2Last; ++cell) {
        EXPECT_TRUE(model.IsFilled(cell)) << cell;
        EXPECT_EQ(model.Values()[cell], cell < ring1Last ? 6.0 : 7.0) << cell;
        if (cell < ring1Last) {
            ring1Area += cells.Area(cell);
        }
    }
    // Radii 0.25 .. 0.75 of a disk 9.5 spacings across.
    EXPECT_NEAR(ring1Area, std::numbers::pi * (0.75 * 0.75 - 0.25 * 0.25) / (9.5 * 9.5), 1e-4);
    EXPECT_FALSE(model.IsFilled(ring2Last));
    model.AddPixelValue(10, 1.0);
    EXPECT_TRUE(model.IsFilled(cells.CellCount() - 1));
    EXPECT_TRUE(model.IsComplete());
}

// A disk of far more rings than the progress window's image spans pixels
// is drawn in bands of rings that hold about what the image shows. Every
// ring's value fills the cells of its band, which show one ring hotter than
// all the others, and one colder than a hot disk; the image is complete at
// the last ring.
TEST_F(ImagePlaneValues, RingsNarrowerThanTheImagesPixelsAreDrawnInBandsThatKeepWhatStandsOut)
{
    const int rings = 20'000;
    const int odd = 12'345;
    for (const auto& [usual, feature] : {std::pair(1.0, 1000.0), std::pair(1000.0, 1.0)}) {
        SCOPED_TRACE(feature);
        Prepare(model, Disk(rings, 1, 1), rings, DiskPositions(rings));
        const ImagePlaneCells& cells = model.Cells();
        ASSERT_EQ(cells.PixelCount(), rings);
        EXPECT_LE(cells.CellCount(), 257 * 96 + 1);
        int unfilled = 0;
        for (int index = 1; index <= rings; ++index)
            unfilled += model.AddPixelValue(index, index == odd ? feature : usual).IsEmpty();
        EXPECT_EQ(unfilled, 0);
        const auto [first, last] = cells.CellsOfPixel(odd - 1);
        ASSERT_LT(first, last);
        int wrong = 0;
        for (int cell = 0; cell < cells.CellCount(); ++cell)
            wrong += model.Values()[cell] != (cell >= first && cell < last ? feature : usual);
        EXPECT_EQ(wrong, 0);
        ExpectColor(Rgb(first), MapColor(feature > usual ? 1.0 : 0.0), "the odd ring's band");
        ExpectColor(Rgb(0), MapColor(feature > usual ? 0.0 : 1.0), "the centre");
        EXPECT_TRUE(model.IsComplete());
        EXPECT_TRUE(model.IsFilled(cells.CellCount() - 1));
    }
}

// A disk of 4097 radii and 4096 angles, more than 2^24 pixels and far fewer
// than the set-up pages allow, takes its positions and its pixels' values.
TEST_F(ImagePlaneValues, ADiskOfMoreThanTwoToTheTwentyFourPixelsTakesItsValues)
{
    const int pixels = 16'777'217;
    Prepare(model, Disk(4097, 4096), pixels, WholeDiskPositions(4097, 4096));
    ASSERT_EQ(model.Cells().PixelCount(), pixels);
    for (const int index : {1, 2, pixels})
        EXPECT_FALSE(model.AddPixelValue(index, double(index)).IsEmpty()) << index;
    EXPECT_TRUE(model.IsComplete());
}

// The pixels of a whole detector where its grid puts them, in the order of
// the lines of sight.
std::vector<ImagePlanePoint> NominalPositions(const ImagePlaneDetector& detector)
{
    std::vector<ImagePlanePoint> positions;
    for (long long k = 0; k < detector.Grid().PixelCount(); ++k)
        positions.push_back(NominalPixelCentre(detector.Grid(), static_cast<int>(k)));
    return positions;
}

// The sphere example's disk at a million pixels, 1001 radii and 1000
// angles, and a rectangle of more pixels than a drawing holds cells are
// drawn at the image's resolution, every pixel in a cell.
TEST(ImagePlaneCells, ImagesOfMillionsOfPixelsAreDrawnAtTheImagesResolution)
{
    const struct {
        const char* what;
        ImagePlaneDetector detector;
        std::vector<ImagePlanePoint> positions;
    } cases[] = {
        {"disk of 1001 x 1000", Disk(1001, 1000), WholeDiskPositions(1001, 1000)},
        {"rectangle of 2100 x 2000", Rectangle(2100, 2000), NominalPositions(Rectangle(2100, 2000))},
    };
    for (const auto& c : cases) {
        const ImagePlaneCells cells = BuildCells(c.detector, c.positions);
        ASSERT_EQ(cells.PixelCount(), static_cast<int>(c.positions.size())) << c.what;
        EXPECT_LE(cells.CellCount(), 512 * 512) << c.what;
        int unseen = 0;
        for (int pixel = 0; pixel < cells.PixelCount(); ++pixel)
            unseen += cells.CellsOfPixel(pixel).first == cells.CellsOfPixel(pixel).second;
        EXPECT_EQ(unseen, 0) << c.what;
    }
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
        // A disk of 1 + 4 pixels reported with 9 pixels.
        {"beyond the disk's cells", true, Disk(2, 4), 9, 6},
        {"ring beyond the symmetric disk", true, Disk(3, 1, 1), 5, 4},
    };
    for (const auto& c : cases) {
        model.SetDetector(c.detector);
        model.SetPixelCount(c.pixels);
        if (c.positions) {
            const ImagePlaneDetector& d = c.detector;
            SetPositions(model, d.IsSymmetricDisk() ? DiskPositions(d.count1)
                                : d.IsDisk()        ? WholeDiskPositions(d.count1, d.count2)
                                                    : RectanglePositions(3, 1));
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
