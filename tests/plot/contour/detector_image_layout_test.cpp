// The shared layout of detector images: pixel order, the cells around each
// pixel (boxes, ring sectors, the central disc) and the drawn shape.

#include "plot/detector_image_layout.h"
#include "plot/point_in_polygon.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace didevod::test {
namespace {

constexpr double kPi = std::numbers::pi;

// The pixels of a disk as a run reports them: the centre, then per ring of
// radius ring * spacing the pixels from the top anticlockwise.
std::vector<ImagePlanePoint> RunDiskPositions(int radii, int angles, double spacing)
{
    std::vector<ImagePlanePoint> positions{{0.0, 0.0}};
    for (int ring = 1; ring < radii; ++ring)
        for (int m = 0; m < angles; ++m) {
            const double angle = kPi / 2 + 2 * kPi * m / angles;
            positions.push_back({ring * spacing * std::cos(angle), ring * spacing * std::sin(angle)});
        }
    return positions;
}

double PolygonArea(const DetectorImageCells& cells, int polygon)
{
    const std::span<const unsigned> corners = cells.Polygon(polygon);
    double twice = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const ImagePlanePoint& a = cells.Vertices()[corners[i]];
        const ImagePlanePoint& b = cells.Vertices()[corners[(i + 1) % corners.size()]];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

// The angle of (x, y) within [from, from + 2 pi).
double AngleFrom(double from, double x, double y)
{
    double angle = std::atan2(y, x);
    while (angle < from - 1e-9)
        angle += 2 * kPi;
    while (angle >= from + 2 * kPi - 1e-9)
        angle -= 2 * kPi;
    return angle;
}

TEST(DetectorImageLayout, PixelsFollowTheRunsOrder)
{
    // 3 columns x 2 rows, 0.5 and 0.25 cm apart: column 1 at the largest x,
    // the row running fastest.
    const DetectorImageGrid rectangle{false, 3, 2, 0.5, 0.25};
    // 3 radii x 4 angles, 0.1 cm apart: the centre, then each ring from the top anticlockwise.
    const DetectorImageGrid disk{true, 3, 4, 0.1, 0.0};
    const struct {
        const char* what;
        const DetectorImageGrid& grid;
        int index;
        double x;
        double y;
    } cases[] = {
        {"first pixel", rectangle, 0, 0.5, -0.125},       {"second pixel: next row", rectangle, 1, 0.5, 0.125},
        {"third pixel: next column", rectangle, 2, 0.0, -0.125}, {"last pixel", rectangle, 5, -0.5, 0.125},
        {"centre", disk, 0, 0.0, 0.0},                    {"ring 1 top", disk, 1, 0.0, 0.1},
        {"ring 1 left", disk, 2, -0.1, 0.0},              {"ring 1 right", disk, 4, 0.1, 0.0},
        {"ring 2 top", disk, 5, 0.0, 0.2},                {"ring 2 bottom", disk, 7, 0.0, -0.2},
    };
    for (const auto& c : cases) {
        const ImagePlanePoint centre = NominalPixelCentre(c.grid, c.index);
        EXPECT_NEAR(centre.x, c.x, 1e-15) << c.what;
        EXPECT_NEAR(centre.y, c.y, 1e-15) << c.what;
    }
    EXPECT_EQ(rectangle.PixelCount(), 6);
    EXPECT_EQ(disk.PixelCount(), 9);
    EXPECT_EQ((DetectorImageGrid{true, 7, 1, 0.1, 0.0}.PixelCount()), 7);
    // The largest detector the set-up pages allow; more pixels than an
    // image view holds the values of make none.
    EXPECT_EQ((DetectorImageGrid{true, 10'000, 10'000, 1.0, 0.0}.PixelCount()), 99'990'001);
    EXPECT_EQ((DetectorImageGrid{false, 1 << 14, 1 << 14, 1.0, 1.0}.PixelCount()), 0);
}

TEST(DetectorImageLayout, ARectanglesPixelsCoverBoxesAroundTheirOwnPositions)
{
    // A 2 x 1 strip of a crystal image, its pixels 0.005 x 0.001 cm.
    const DetectorImageGrid grid{false, 2, 1, 0.005, 0.001};
    const std::vector<ImagePlanePoint> positions{{0.0025, 0.0}, {-0.0025, 0.0}};
    QString problem;
    const DetectorImageCells cells = DetectorImageCells::Build(grid, positions, &problem);
    ASSERT_EQ(cells.PixelCount(), 2) << problem.toStdString();
    ASSERT_EQ(cells.PolygonCount(), 2);
    const ImagePlanePoint expected[] = {{0.0, -0.0005}, {0.005, -0.0005}, {0.005, 0.0005}, {0.0, 0.0005}};
    const std::span<const unsigned> first = cells.Polygon(cells.PolygonsOf(0).first);
    ASSERT_EQ(first.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(cells.Vertices()[first[i]].x, expected[i].x, 1e-15) << i;
        EXPECT_NEAR(cells.Vertices()[first[i]].y, expected[i].y, 1e-15) << i;
    }
    EXPECT_NEAR(cells.Bounds().xLeast, -0.005, 1e-15);
    EXPECT_NEAR(cells.Bounds().xMost, 0.005, 1e-15);
    EXPECT_NEAR(cells.Bounds().Height(), 0.001, 1e-15);
}

// Ring i of a disk with spacing a reaches from (i - 1/2) a to (i + 1/2) a;
// its pixel m spans the angles pi/2 + (2m -+ 1) pi / A around its position.
TEST(DetectorImageLayout, ADisksPixelsAreRingSectorsAroundTheirPositions)
{
    for (const int angles : {1, 2, 4, 30}) {
        SCOPED_TRACE(angles);
        const double a = 0.001;
        const DetectorImageGrid grid{true, 7, angles, a, 0.0};
        QString problem;
        const DetectorImageCells cells = DetectorImageCells::Build(grid, RunDiskPositions(7, angles, a), &problem);
        ASSERT_EQ(cells.PixelCount(), 1 + 6 * angles) << problem.toStdString();
        for (int pixel = 1; pixel < cells.PixelCount(); ++pixel) {
            const int ring = 1 + (pixel - 1) / angles;
            const int m = (pixel - 1) % angles;
            const double from = kPi / 2 + (2 * m - 1) * kPi / angles;
            double sectorArea = 0.0;
            bool onFirstEdge = false;
            bool onLastEdge = false;
            const auto [first, last] = cells.PolygonsOf(pixel);
            for (int polygon = first; polygon < last; ++polygon) {
                sectorArea += PolygonArea(cells, polygon);
                ASSERT_GT(PolygonArea(cells, polygon), 0.0) << "anticlockwise, pixel " << pixel;
                for (const unsigned corner : cells.Polygon(polygon)) {
                    const ImagePlanePoint& v = cells.Vertices()[corner];
                    const double radius = std::hypot(v.x, v.y);
                    const bool inner = std::abs(radius - (ring - 0.5) * a) < 1e-12;
                    const bool outer = std::abs(radius - (ring + 0.5) * a) < 1e-12;
                    EXPECT_TRUE(inner || outer) << "pixel " << pixel << " radius " << radius;
                    const double angle = AngleFrom(from, v.x, v.y);
                    EXPECT_LE(angle, from + 2 * kPi / angles + 1e-9) << "pixel " << pixel;
                    onFirstEdge = onFirstEdge || std::abs(angle - from) < 1e-9;
                    onLastEdge = onLastEdge || std::abs(angle - (from + 2 * kPi / angles)) < 1e-9 ||
                                 (angles == 1 && std::abs(angle - from) < 1e-9);
                }
            }
            EXPECT_TRUE(onFirstEdge && onLastEdge) << "pixel " << pixel << " spans its whole angle";
            // The arcs are drawn with at least 96 pieces a turn: within 0.1 % of the sector.
            const double exact = kPi * (std::pow((ring + 0.5) * a, 2) - std::pow((ring - 0.5) * a, 2)) / angles;
            EXPECT_NEAR(sectorArea, exact, 1e-3 * exact) << "pixel " << pixel;
        }
        // The centre: the disc of half a spacing, around the origin.
        const auto [centreFirst, centreLast] = cells.PolygonsOf(0);
        ASSERT_EQ(centreLast - centreFirst, 1);
        EXPECT_NEAR(PolygonArea(cells, centreFirst), kPi * a * a / 4, 1e-3 * kPi * a * a / 4);
        // A round image: as wide as high, 6.5 spacings from the centre.
        EXPECT_NEAR(cells.Bounds().Width(), 13 * a, 1e-3 * a);
        EXPECT_NEAR(cells.Bounds().Height(), 13 * a, 1e-3 * a);
    }
}

TEST(DetectorImageLayout, PositionsThatAreNotTheDisksOrderAreRefused)
{
    const DetectorImageGrid grid{true, 3, 4, 0.1, 0.0};
    std::vector<ImagePlanePoint> clockwise = RunDiskPositions(3, 4, 0.1);
    std::swap(clockwise[2], clockwise[4]);
    std::vector<ImagePlanePoint> mirrored = RunDiskPositions(3, 4, 0.1);
    for (ImagePlanePoint& p : mirrored)
        p.x = -p.x;
    std::vector<ImagePlanePoint> tooFew = RunDiskPositions(3, 4, 0.1);
    tooFew.pop_back();
    const struct {
        const char* what;
        DetectorImageGrid grid;
        std::vector<ImagePlanePoint> positions;
    } cases[] = {
        {"turning clockwise", grid, clockwise},
        {"mirrored", grid, mirrored},
        {"a pixel short", grid, tooFew},
        {"no ring spacing", DetectorImageGrid{true, 3, 4, 0.0, 0.0}, RunDiskPositions(3, 4, 0.0)},
        {"rectangle without height", DetectorImageGrid{false, 2, 1, 0.1, 0.0}, {{0.05, 0}, {-0.05, 0}}},
        {"no positions", DetectorImageGrid{false, 2, 1, 0.1, 0.1}, {}},
        {"not a number", DetectorImageGrid{false, 1, 1, 0.1, 0.1}, {{std::nan(""), 0.0}}},
    };
    for (const auto& c : cases) {
        QString problem;
        EXPECT_TRUE(DetectorImageCells::Build(c.grid, c.positions, &problem).IsEmpty()) << c.what;
        EXPECT_FALSE(problem.isEmpty()) << c.what;
    }
}

// A coordinate as an image file prints it: 1P E12.4, five significant digits.
double Printed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4E", value);
    return std::strtod(text, nullptr);
}

// Fine disks as a file gives them, positions to five digits: every grid is
// drawn, its rings as far apart as the positions say, and the sectors of
// neighbouring rings share their corners.
TEST(DetectorImageLayout, FineDisksPrintedToFiveDigitsAreDrawnWithSharedCorners)
{
    const struct {
        int radii;
        int angles;
        double radius;  // cm
    } cases[] = {{18, 90, 0.2}, {30, 180, 0.2}, {12, 60, 0.05}, {40, 36, 0.006}, {1000, 1, 0.3}, {200, 400, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.radii) + " x " + std::to_string(c.angles));
        const double spacing = c.radius / (c.radii - 1);
        std::vector<ImagePlanePoint> positions = RunDiskPositions(c.radii, c.angles, spacing);
        for (ImagePlanePoint& p : positions)
            p = {Printed(p.x), Printed(p.y)};
        // The spacing as the header prints it, 1P E11.3: four digits.
        char text[32];
        std::snprintf(text, sizeof text, "%.3E", spacing);
        const DetectorImageGrid grid{true, c.radii, c.angles, std::strtod(text, nullptr), 0.0};
        QString problem;
        const DetectorImageCells cells = DetectorImageCells::Build(grid, positions, &problem);
        ASSERT_EQ(cells.PixelCount(), static_cast<int>(positions.size())) << problem.toStdString();
        // The outermost circle half a spacing beyond the last ring, to the
        // digits of the positions (the header's spacing has fewer).
        const ImagePlanePoint& outermost = cells.Vertices().back();
        EXPECT_NEAR(std::hypot(outermost.x, outermost.y), (c.radii - 0.5) * spacing, 1e-5 * c.radius);
        // One circle of points between rings, at least 96 points a turn:
        // no more vertices than that, however many pixels.
        const std::size_t perTurn = static_cast<std::size_t>(c.angles) * ((96 + c.angles - 1) / c.angles);
        EXPECT_EQ(cells.Vertices().size(), static_cast<std::size_t>(c.radii) * perTurn);
    }
}

TEST(DetectorImageLayout, ADiskOfMoreCellsThanADrawingHoldsIsRefusedNotBuilt)
{
    // A million rings of one pixel each: 96 quadrilaterals a ring.
    const int radii = 1'000'000;
    const DetectorImageGrid grid{true, radii, 1, 1e-4, 0.0};
    const std::vector<ImagePlanePoint> positions = RunDiskPositions(radii, 1, 1e-4);
    QString problem;
    const DetectorImageCells cells = DetectorImageCells::Build(grid, positions, &problem);
    EXPECT_TRUE(cells.IsEmpty());
    EXPECT_TRUE(problem.contains(QStringLiteral("cells to draw"))) << problem.toStdString();
}

// The view of a disk of that radius (cm) seen whole on a screen of that
// many pixels across.
ImageView SeenWhole(double radius, double pixels)
{
    return {2 * radius / pixels, 2 * radius / pixels, {-radius, radius, -radius, radius}};
}

// How far the angle of (x, y) lies anticlockwise from `from`, in 0 .. 2 pi.
double TurnFrom(double from, double x, double y)
{
    return AngleFrom(from, x, y) - from;
}

// A disk seen whole holds about what its screen shows, however many rings
// it has: bands of rings a pixel wide, 96 pieces a turn each. In full, each
// ring alone would need 96.
TEST(DetectorImageLayout, ADiskSeenWholeHoldsAboutWhatItsScreenShows)
{
    for (const int radii : {10'000, 43'691, 800'000}) {
        SCOPED_TRACE(radii);
        const DetectorImageGrid grid{true, radii, 1, 1e-4, 0.0};
        QString problem;
        const DetectorImageCells cells =
            DetectorImageCells::BuildDisk(grid, SeenWhole((radii - 0.5) * 1e-4, 1024), &problem);
        ASSERT_FALSE(cells.IsEmpty()) << problem.toStdString();
        EXPECT_EQ(cells.PixelCount(), radii);
        // At most one band a pixel of the radius, and the centre.
        EXPECT_LE(cells.PolygonCount(), 512 * 96 + 1);
        EXPECT_LE(cells.Vertices().size(), 513u * 96);
    }
}

// Seen at a resolution that makes rings or sectors narrower than a pixel,
// a disk is still round and whole: its pieces fill the disk, each is a
// convex polygon within the rings and sectors of the pixels it stands for,
// and no band is wider than two pixels.
TEST(DetectorImageLayout, ADiskSeenAtScreenResolutionStaysRoundAndWhole)
{
    const struct {
        int radii;
        int angles;
        double pixels;  // across the screen
    } cases[] = {{2000, 1, 256}, {300, 720, 256}, {1000, 3, 100}, {40, 36, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.radii) + " x " + std::to_string(c.angles));
        const double spacing = 1e-3;
        const double radius = (c.radii - 0.5) * spacing;
        const DetectorImageGrid grid{true, c.radii, c.angles, spacing, 0.0};
        const ImageView view = SeenWhole(radius, c.pixels);
        QString problem;
        const DetectorImageCells cells = DetectorImageCells::BuildDisk(grid, view, &problem);
        ASSERT_FALSE(cells.IsEmpty()) << problem.toStdString();
        double area = 0.0;
        int misplaced = 0;
        int concave = 0;
        for (int polygon = 0; polygon < cells.PolygonCount(); ++polygon) {
            area += PolygonArea(cells, polygon);
            const std::span<const unsigned> corners = cells.Polygon(polygon);
            const auto at = [&](std::size_t i) { return cells.Vertices()[corners[i % corners.size()]]; };
            double nearest = radius;
            double farthest = 0.0;
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const ImagePlanePoint a = at(i), b = at(i + 1), d = at(i + 2);
                concave += (b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x) < -1e-12 * radius * radius;
                nearest = std::min(nearest, std::hypot(a.x, a.y));
                farthest = std::max(farthest, std::hypot(a.x, a.y));
            }
            const PixelBlock& members = cells.MembersOf(polygon);
            if (members == PixelBlock{})
                continue;
            // Within the rings it stands for (from the centre's disc for a
            // band drawn with it) ...
            const double innermost = std::max(members.major - 0.5, 0.5) * spacing;
            const double outermost = (members.major + members.majors - 0.5) * spacing;
            misplaced += nearest < innermost - 1e-12 || farthest > outermost + 1e-12;
            // ... and, the inner corners first and last, the outer between,
            // within the sectors it stands for.
            const ImagePlanePoint from = at(0), to = at(corners.size() - 1);
            const double span = TurnFrom(std::atan2(from.y, from.x), to.x, to.y);
            const double sector = 2 * kPi / c.angles;
            const double sectorsStart = kPi / 2 + (members.minor - 0.5) * sector;
            misplaced += c.angles > 1 && TurnFrom(sectorsStart, from.x, from.y) + span > members.minors * sector + 1e-9;
            EXPECT_LE(farthest - nearest, 2 * view.PixelLength() + 1e-12) << "polygon " << polygon;
        }
        EXPECT_EQ(misplaced, 0);
        EXPECT_EQ(concave, 0);
        EXPECT_NEAR(area, kPi * radius * radius, 2e-3 * kPi * radius * radius);
    }
}

// The pixels of a whole image in line-of-sight order, where the grid puts
// them.
std::vector<ImagePlanePoint> NominalPositions(const DetectorImageGrid& grid)
{
    std::vector<ImagePlanePoint> positions;
    for (long long k = 0; k < grid.PixelCount(); ++k)
        positions.push_back(NominalPixelCentre(grid, static_cast<int>(k)));
    return positions;
}

// The pixel at ring (or column) `major`, sector (or row) `minor`.
int PixelIndex(const DetectorImageGrid& grid, int major, int minor)
{
    if (!grid.disk)
        return major * grid.count2 + minor;
    return major == 0 ? 0 : 1 + (major - 1) * grid.count2 + minor;
}

// For each pixel the cells that stand for it, found the long way: from the
// pixels each cell stands for.
std::vector<std::vector<int>> CellsOfEachPixel(const DetectorImageCells& cells, const DetectorImageGrid& grid)
{
    std::vector<std::vector<int>> cellsOf(static_cast<std::size_t>(cells.PixelCount()));
    for (int polygon = 0; polygon < cells.PolygonCount(); ++polygon) {
        const PixelBlock& b = cells.MembersOf(polygon);
        for (int major = b.major; major < b.major + b.majors; ++major)
            for (int minor = b.minor; minor < (grid.disk && major == 0 ? b.minor + 1 : b.minor + b.minors); ++minor)
                cellsOf[static_cast<std::size_t>(PixelIndex(grid, major, minor))].push_back(polygon);
    }
    return cellsOf;
}

struct SeenImage {
    const char* what;
    DetectorImageGrid grid;
    ImageView view;
    bool whole;  // every pixel in view
};

// Images grouped in several ways: bands of rings with the centre, groups of
// sectors, a part of a disk in view, blocks of a rectangle.
std::vector<SeenImage> GroupedImages()
{
    const DetectorImageGrid rings{true, 2000, 1, 1e-3, 0.0};
    const DetectorImageGrid sectors{true, 300, 72, 1e-3, 0.0};
    const DetectorImageGrid rectangle{false, 600, 400, 1e-3, 2e-3};
    return {
        {"2000 rings on 256 pixels", rings, ViewOfWhole(NominalExtent(rings), 256), true},
        {"300 rings of 72 sectors on 128 pixels", sectors, ViewOfWhole(NominalExtent(sectors), 128), true},
        {"a corner of the 300 rings", sectors, {0.05 / 128, 0.05 / 128, {0.1, 0.15, 0.2, 0.25}}, false},
        {"600 x 400 pixels on 128", rectangle, ViewOfWhole(NominalExtent(rectangle), 128), true},
        {"a part of the 600 x 400 pixels", rectangle, {1e-3 / 3, 1e-3 / 3, {0.0, 0.05, -0.1, 0.1}}, false},
        {"600 x 400 pixels in full", rectangle, ImageView{}, true},
    };
}

// However a view groups them, the cells that stand for a pixel lie
// together, and the layout finds every one of them: a value that arrives
// for a pixel fills all the cells it counts in.
TEST(DetectorImageLayout, TheCellsThatStandForAPixelLieTogetherAndAreFound)
{
    for (const SeenImage& image : GroupedImages()) {
        SCOPED_TRACE(image.what);
        QString problem;
        const DetectorImageCells cells =
            DetectorImageCells::Build(image.grid, NominalPositions(image.grid), image.view, &problem);
        ASSERT_FALSE(cells.IsEmpty()) << problem.toStdString();
        ASSERT_GT(cells.PolygonCount(), 0);
        const std::vector<std::vector<int>> cellsOf = CellsOfEachPixel(cells, image.grid);
        int wrong = 0;
        int firstWrong = -1;
        int unseen = 0;
        for (int pixel = 0; pixel < cells.PixelCount(); ++pixel) {
            const std::vector<int>& expected = cellsOf[static_cast<std::size_t>(pixel)];
            const auto [first, last] = cells.PolygonsOf(pixel);
            unseen += expected.empty();
            const bool together = expected.empty() || expected.back() - expected.front() + 1 == int(expected.size());
            const bool found = expected.empty() ? first == last : first == expected.front() && last == expected.back() + 1;
            if (!together || !found) {
                firstWrong = wrong == 0 ? pixel : firstWrong;
                ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "first at pixel " << firstWrong;
        if (image.whole)
            EXPECT_EQ(unseen, 0);
        else
            EXPECT_GT(unseen, 0);
        EXPECT_EQ(cells.PolygonsOf(cells.PixelCount()), std::make_pair(0, 0));
    }
}

// Seen whole, a ring or a row unlike all the others stays in sight: the
// cells that stand for it show its value, hot on a cold image or cold on a
// hot one, and the others the image's own.
TEST(DetectorImageLayout, ACellShowsTheRingOrRowThatStandsOutAmongItsPixels)
{
    for (const SeenImage& image : GroupedImages()) {
        SCOPED_TRACE(image.what);
        QString problem;
        const DetectorImageCells cells =
            DetectorImageCells::Build(image.grid, NominalPositions(image.grid), image.view, &problem);
        ASSERT_FALSE(cells.IsEmpty()) << problem.toStdString();
        // A ring (or row) in view.
        int odd = -1;
        for (int polygon = cells.PolygonCount() / 2; odd < 0; ++polygon)
            odd = image.grid.disk ? cells.MembersOf(polygon).major + cells.MembersOf(polygon).majors - 1
                                  : cells.MembersOf(polygon).minor;
        for (const auto& [usual, feature] : {std::pair(1.0, 1000.0), std::pair(1000.0, 1.0)}) {
            std::vector<double> values;
            for (int pixel = 0; pixel < cells.PixelCount(); ++pixel) {
                const int at = image.grid.disk ? (pixel == 0 ? 0 : 1 + (pixel - 1) / image.grid.count2)
                                               : RectanglePlaceOf(image.grid, pixel).row;
                values.push_back(at == odd ? feature : usual);
            }
            const std::vector<double> shown = cells.PolygonValues(values);
            ASSERT_EQ(shown.size(), static_cast<std::size_t>(cells.PolygonCount()));
            int withFeature = 0;
            int wrong = 0;
            for (int polygon = 0; polygon < cells.PolygonCount(); ++polygon) {
                const PixelBlock& b = cells.MembersOf(polygon);
                const bool holds = image.grid.disk ? b.major <= odd && odd < b.major + b.majors
                                                   : b.minor <= odd && odd < b.minor + b.minors;
                withFeature += holds;
                wrong += shown[static_cast<std::size_t>(polygon)] != (holds ? feature : usual);
            }
            EXPECT_GT(withFeature, 0) << usual << " with " << feature;
            EXPECT_EQ(wrong, 0) << usual << " with " << feature;
        }
    }
}

// A rectangle larger than its screen is drawn in blocks of columns and rows
// a pixel wide each way, a strip as finely across as along it, and seen in
// part only the blocks in view: the blocks cover the image once.
TEST(DetectorImageLayout, ARectangleLargerThanItsScreenIsDrawnInBlocksAPixelWide)
{
    const DetectorImageGrid strip{false, 3000, 10, 1e-3, 1e-3};
    const DetectorImageGrid square{false, 1200, 900, 1e-3, 1e-3};
    const struct {
        const char* what;
        DetectorImageGrid grid;
        ImageView view;
        int columnsAsOne;
        int rowsAsOne;
        int blocks;
    } cases[] = {
        // Drawn ten times as wide as high, 600 x 60 pixels.
        {"a strip of 3000 x 10 pixels", strip, ViewOfWhole(NominalExtent(strip), 600), 5, 1, 600 * 10},
        {"1200 x 900 pixels on 300 x 225", square, ViewOfWhole(NominalExtent(square), 300), 4, 4, 300 * 225},
        // 0.05 cm by 0.05 on 500 pixels: every pixel in view alone.
        {"a corner zoomed in", square, {1e-4, 1e-4, {0.0002, 0.0502, 0.0002, 0.0502}}, 1, 1, 51 * 51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString problem;
        const DetectorImageCells cells = DetectorImageCells::Build(c.grid, NominalPositions(c.grid), c.view, &problem);
        ASSERT_FALSE(cells.IsEmpty()) << problem.toStdString();
        EXPECT_EQ(cells.PixelCount(), c.grid.count1 * c.grid.count2);
        EXPECT_EQ(cells.PolygonCount(), c.blocks);
        double area = 0.0;
        int misshapen = 0;
        for (int polygon = 0; polygon < cells.PolygonCount(); ++polygon) {
            const PixelBlock& b = cells.MembersOf(polygon);
            const double width = b.majors * c.grid.spacing1;
            const double height = b.minors * c.grid.spacing2;
            misshapen += std::abs(PolygonArea(cells, polygon) - width * height) > 1e-9 * width * height ||
                         b.majors > c.columnsAsOne || b.minors > c.rowsAsOne;
            area += PolygonArea(cells, polygon);
        }
        EXPECT_EQ(misshapen, 0);
        if (c.view.window.Width() > c.grid.count1 * c.grid.spacing1 / 2) {
            EXPECT_NEAR(area, NominalExtent(c.grid).Width() * NominalExtent(c.grid).Height(), 1e-9);
        }
    }
}

// Zoomed in on its edge, a disk of many rings shows every ring in view on
// its own, within its own ring, its arcs no further from round than half a
// pixel; and holds little more than the view shows.
TEST(DetectorImageLayout, ZoomedInEveryRingInViewIsDrawnWithinItsOwnRing)
{
    const int radii = 10'000;
    const double spacing = 1e-4;
    const DetectorImageGrid grid{true, radii, 1, spacing, 0.0};
    // A window 0.02 cm wide at the top of the disk, 512 pixels across.
    const ImageView view{0.02 / 512, 0.02 / 512, {-0.01, 0.01, 0.982, 1.002}};
    QString problem;
    const DetectorImageCells cells = DetectorImageCells::BuildDisk(grid, view, &problem);
    ASSERT_FALSE(cells.IsEmpty()) << problem.toStdString();
    int missing = 0;
    int outside = 0;
    int unround = 0;
    for (int ring = 1; ring < radii; ++ring) {
        const auto [first, last] = cells.PolygonsOf(ring);
        // Rings from 0.982 cm out cross the window.
        missing += (ring + 0.5) * spacing > 0.982 && first == last;
        for (int polygon = first; polygon < last; ++polygon) {
            const std::span<const unsigned> corners = cells.Polygon(polygon);
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const ImagePlanePoint& a = cells.Vertices()[corners[i]];
                const ImagePlanePoint& b = cells.Vertices()[corners[(i + 1) % corners.size()]];
                const double r = std::hypot(a.x, a.y);
                outside += std::abs(r - (ring - 0.5) * spacing) > 1e-12 && std::abs(r - (ring + 0.5) * spacing) > 1e-12;
                // A chord between two points of one circle lies inside its arc by r (1 - cos(half its angle)).
                if (std::abs(std::hypot(b.x, b.y) - r) < 1e-12) {
                    const double half = std::abs(std::remainder(std::atan2(b.y, b.x) - std::atan2(a.y, a.x), 2 * kPi)) / 2;
                    unround += r * (1 - std::cos(half)) > view.PixelLength() / 2 + 1e-12;
                }
            }
        }
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(unround, 0);
    // About 200 rings in view, a few pieces each.
    EXPECT_LT(cells.PolygonCount(), 10'000);
}

// A disk's raster names, for each of its cells, the polygon that covers the
// cell's middle, and every polygon of the drawing is named somewhere: seen
// in full, seen whole with rings in bands and sectors in groups, and seen
// in part, across the start of the turn (where the pieces past its end
// are drawn first) and zoomed in on the rim. Of 1001 sectors, every band
// draws them in groups, the last of a turn the shorter.
TEST(DetectorImageLayout, ADisksRasterNamesThePolygonUnderEachOfItsCells)
{
    const struct {
        int radii;
        int angles;
        ImageView view;
    } cases[] = {
        {12, 60, ImageView{}},
        {7, 1, ImageView{}},
        {1, 4, ImageView{}},
        {300, 72, SeenWhole(0.2995, 256)},
        {300, 1001, SeenWhole(0.2995, 256)},
        {2000, 1, SeenWhole(1.9995, 256)},
        {300, 72, {0.05 / 256, 0.05 / 256, {-0.02, 0.03, 0.25, 0.30}}},
        {10'000, 1, {0.02 / 512, 0.02 / 512, {-0.01, 0.01, 0.982, 1.002}}},
    };
    const double spacing = 1e-3;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.radii) + " x " + std::to_string(c.angles));
        const DetectorImageGrid grid{true, c.radii, c.angles, c.radii == 10'000 ? 1e-4 : spacing, 0.0};
        QString problem;
        const DetectorImageCells cells = DetectorImageCells::BuildDisk(grid, c.view, &problem);
        ASSERT_FALSE(cells.IsEmpty()) << problem.toStdString();
        ASSERT_NE(cells.Raster(), nullptr);
        const DiskCellRaster& raster = *cells.Raster();
        ASSERT_EQ(raster.pieces.size(), std::size_t(raster.Rows()) * std::size_t(raster.columns));
        std::vector<bool> named(std::size_t(cells.PolygonCount()), false);
        int misplaced = 0;
        for (int row = 0; row < raster.Rows(); ++row)
            for (int column = 0; column < raster.columns; ++column) {
                const int polygon = raster.PieceAt(row, column);
                if (polygon == DiskCellRaster::kNoPiece)
                    continue;
                ASSERT_GE(polygon, 0);
                ASSERT_LT(polygon, cells.PolygonCount());
                named[std::size_t(polygon)] = true;
                const double radius = (raster.radii[std::size_t(row)] + raster.radii[std::size_t(row) + 1]) / 2;
                const double angle = raster.firstAngle + (column + 0.5) * raster.sliceAngle;
                std::vector<double> xs, ys;
                for (const unsigned corner : cells.Polygon(polygon)) {
                    xs.push_back(cells.Vertices()[corner].x);
                    ys.push_back(cells.Vertices()[corner].y);
                }
                misplaced += !IsPointInPolygon(radius * std::cos(angle), radius * std::sin(angle), xs.data(),
                                               ys.data(), int(xs.size()));
            }
        EXPECT_EQ(misplaced, 0);
        EXPECT_EQ(std::count(named.begin(), named.end(), false), 0);
    }
}

// A disk whose rings and sectors are wider than two pixels of its screen
// is drawn there as in full.
TEST(DetectorImageLayout, SmallDisksOnAScreenAreDrawnAsInFull)
{
    for (const auto& [radii, angles] : {std::pair(7, 4), std::pair(12, 60), std::pair(7, 1)}) {
        SCOPED_TRACE(std::to_string(radii) + " x " + std::to_string(angles));
        const DetectorImageGrid grid{true, radii, angles, 0.01, 0.0};
        QString problem;
        const DetectorImageCells full = DetectorImageCells::BuildDisk(grid, ImageView{}, &problem);
        const DetectorImageCells seen = DetectorImageCells::BuildDisk(grid, SeenWhole((radii - 0.5) * 0.01, 512), &problem);
        ASSERT_EQ(seen.PolygonCount(), full.PolygonCount());
        ASSERT_EQ(seen.Vertices().size(), full.Vertices().size());
        for (std::size_t v = 0; v < full.Vertices().size(); ++v) {
            EXPECT_EQ(seen.Vertices()[v].x, full.Vertices()[v].x);
            EXPECT_EQ(seen.Vertices()[v].y, full.Vertices()[v].y);
        }
        for (int polygon = 0; polygon < full.PolygonCount(); ++polygon)
            EXPECT_TRUE(std::ranges::equal(seen.Polygon(polygon), full.Polygon(polygon))) << polygon;
    }
}

// A drawing costs what it draws: a disk of any number of pixels is drawn
// at the resolution of a screen, however large the screen, in no more
// cells than a drawing may hold (about 106,000); in full detail, a disk of
// more is refused, and the message says how much it would take.
TEST(DetectorImageLayout, ADiskOfAnySizeIsDrawnAtAScreensResolutionWithinWhatADrawingMayTake)
{
    const struct {
        int radii;
        int angles;
        double pixels;  // across the screen
    } cases[] = {{8'000'000, 1, 1024}, {1001, 1000, 512}, {1001, 1000, 4096}, {3000, 3000, 2048}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.radii) + " x " + std::to_string(c.angles) + " on " + std::to_string(c.pixels));
        const DetectorImageGrid grid{true, c.radii, c.angles, 1e-6, 0.0};
        QString problem;
        const DetectorImageCells cells =
            DetectorImageCells::BuildDisk(grid, SeenWhole((c.radii - 0.5) * 1e-6, c.pixels), &problem);
        ASSERT_FALSE(cells.IsEmpty()) << problem.toStdString();
        EXPECT_EQ(cells.PixelCount(), grid.PixelCount());
        EXPECT_LE(cells.PolygonCount(), (88 << 20) / 870);
        // Every pixel is drawn: the cells that stand for the outermost
        // ring's last one.
        const auto [first, last] = cells.PolygonsOf(static_cast<int>(grid.PixelCount()) - 1);
        EXPECT_LT(first, last);
    }
    const DetectorImageGrid grid{true, 8'000'000, 1, 1e-6, 0.0};
    QString problem;
    EXPECT_TRUE(DetectorImageCells::BuildDisk(grid, ImageView{}, &problem).IsEmpty());
    static const QRegularExpression sizes(QStringLiteral(R"(needs .* about [\d.]+ [MG]B, more than the [\d.]+ MB)"));
    EXPECT_TRUE(sizes.match(problem).hasMatch()) << problem.toStdString();
}

// A disk of 4097 radii and 4096 angles has more than 2^24 pixels: laid out
// from its positions, it is seen whole with every pixel drawn.
TEST(DetectorImageLayout, ADiskOfMoreThanTwoToTheTwentyFourPixelsIsLaidOutFromItsPositions)
{
    const DetectorImageGrid grid{true, 4097, 4096, 1e-4, 0.0};
    const int pixels = 16'777'217;
    EXPECT_EQ(grid.PixelCount(), pixels);
    std::vector<ImagePlanePoint> positions(pixels);
    for (int k = 0; k < pixels; ++k)
        positions[std::size_t(k)] = NominalPixelCentre(grid, k);
    QString problem;
    const DetectorImageCells cells =
        DetectorImageCells::Build(grid, positions, SeenWhole(4096.5 * 1e-4, 1024), &problem);
    ASSERT_FALSE(cells.IsEmpty()) << problem.toStdString();
    EXPECT_EQ(cells.PixelCount(), pixels);
    for (const int pixel : {0, 1, pixels - 1}) {
        const auto [first, last] = cells.PolygonsOf(pixel);
        EXPECT_LT(first, last) << pixel;
    }
}

TEST(DetectorImageLayout, ImagesAreDrawnInTheirOwnShapeButNoThinnerThanATenth)
{
    const struct {
        double width;
        double height;
        double drawn;
    } cases[] = {
        {0.006, 0.006, 1.0},    // a square detector, 60 x 60 pixels or 1 x 1
        {0.0045, 0.001, 4.5},   // a strip of three pixels
        {0.001, 0.005, 0.2},    // a column of five
        {0.075, 0.001, 10.0},   // the crystal's strip of fifteen, drawn a tenth as high as wide
        {0.001, 0.075, 0.1},
        {0.0, 0.001, 1.0},      // no extent
        {std::nan(""), 1.0, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DrawnAspectRatio(c.width, c.height), c.drawn) << c.width << " x " << c.height;
}

}  // namespace
}  // namespace didevod::test
