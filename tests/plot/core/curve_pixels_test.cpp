// Whatever the order of its x values, a curve cut at its graph's resolution
// draws exactly the pixels of its own segments: every pixel the line of
// every point covers, and no other. A curve whose x jumps across the graph
// at every point (a column set to another divided by a constant, a random
// walk, a scatter) keeps no line between points that do not follow one
// another; a scatter that joins most pairs of pixels is drawn from an image
// of its segments, which covers the same pixels.

#include "plot/curve_image.h"
#include "plot/curve_resolution.h"
#include "plot/missing_value.h"
#include "plot/stop_looks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace didevod::test::curve_pixels {
namespace {

using PixelSet = std::set<std::pair<long, long>>;

// The pixels of the axes box (the resolution's columns by rows, its ranges
// given) that lines between points cover, each line from the pixel of one
// end to the pixel of the other by Bresenham's steps, taken from the lesser
// pixel so that a line covers the same pixels either way. A point the axes
// cannot show breaks the line; a lone point covers its own pixel.
class PixelLines {
public:
    PixelLines(const Curve& curve, const CurveResolution& resolution) : curve_(curve), resolution_(resolution) {}

    PixelSet OfEverySegment() const
    {
        PointsDrawn<std::size_t> every;
        every.points.resize(curve_.x.size());
        std::iota(every.points.begin(), every.points.end(), std::size_t{0});
        return Of(every);
    }

    PixelSet Of(const PointsDrawn<std::size_t>& drawn) const
    {
        PixelSet pixels;
        if (drawn.image) {
            for (int column = 0; column < drawn.image->frame.columns; ++column)
                for (int row = 0; row < drawn.image->frame.rows; ++row)
                    if (drawn.image->Covers(column, row))
                        pixels.emplace(column, row);
            return pixels;
        }
        std::vector<std::pair<long, long>> piece;
        const auto draw = [&] {
            if (piece.size() == 1)
                Line(piece[0], piece[0], pixels);
            for (std::size_t k = 1; k < piece.size(); ++k)
                Line(piece[k - 1], piece[k], pixels);
            piece.clear();
        };
        for (const std::size_t i : drawn.points) {
            if (!Shown(curve_.x[i], resolution_.logarithmic) || !Shown(curve_.y[i], resolution_.yLogarithmic)) {
                draw();
                continue;
            }
            piece.push_back(PixelOf(i));
            if (std::binary_search(drawn.breaks.begin(), drawn.breaks.end(), i))
                draw();
        }
        draw();
        return pixels;
    }

    // The pixels Bresenham's steps go through, over every segment of a
    // curve whose points all lie in the box: a pixel as many times as
    // segments cross it.
    std::size_t StepsOfEverySegment() const
    {
        std::size_t steps = 0;
        for (std::size_t i = 1; i < curve_.x.size(); ++i) {
            const auto [columnFrom, rowFrom] = PixelOf(i - 1);
            const auto [columnTo, rowTo] = PixelOf(i);
            steps += std::size_t(std::max(std::abs(columnTo - columnFrom), std::abs(rowTo - rowFrom)) + 1);
        }
        return steps;
    }

    // Each pixel of the line from `a` to `b` in Bresenham's steps, from
    // the lesser.
    template <typename Visit>
    static void StepThrough(std::pair<long, long> a, std::pair<long, long> b, Visit visit)
    {
        if (b < a)
            std::swap(a, b);
        const long dx = std::abs(b.first - a.first);
        const long dy = -std::abs(b.second - a.second);
        const long stepX = a.first < b.first ? 1 : -1;
        const long stepY = a.second < b.second ? 1 : -1;
        long error = dx + dy;
        for (std::pair<long, long> at = a;;) {
            visit(at);
            if (at == b)
                return;
            const long twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                at.first += stepX;
            }
            if (twice <= dx) {
                error += dx;
                at.second += stepY;
            }
        }
    }

private:
    std::pair<long, long> PixelOf(std::size_t i) const
    {
        return {Pixel(curve_.x[i], resolution_.least, resolution_.most, resolution_.columns, resolution_.logarithmic),
                Pixel(curve_.y[i], resolution_.yLeast, resolution_.yMost, resolution_.rows, resolution_.yLogarithmic)};
    }

    static bool Shown(double v, bool logarithmic)
    {
        return std::isfinite(v) && !IsMissingValue(v) && (!logarithmic || v > 0.0);
    }

    // The pixel along an axis of `count` pixels over least ... most; the
    // pixels carried on beyond them.
    static long Pixel(double v, double least, double most, int count, bool logarithmic)
    {
        const auto position = [logarithmic](double value) { return logarithmic ? std::log10(value) : value; };
        const double from = position(least);
        const double to = position(most);
        const double p = position(v);
        const long pixel = long(std::floor((p - from) / (to - from) * count));
        return p >= from && p <= to ? std::clamp(pixel, 0L, long(count) - 1) : pixel;
    }

    void Line(std::pair<long, long> a, std::pair<long, long> b, PixelSet& pixels) const
    {
        StepThrough(a, b, [&](std::pair<long, long> at) {
            if (at.first >= 0 && at.first < resolution_.columns && at.second >= 0 && at.second < resolution_.rows)
                pixels.insert(at);
        });
    }

    const Curve& curve_;
    CurveResolution resolution_;
};

constexpr int kPoints = 50'000;
constexpr int kColumns = 60;
constexpr int kRows = 40;

// x across seven bands 10 apart, each 3 wide, in another band at every
// point (or every `stay` points); y on a line through them, as a column set
// to another divided by 1e8 puts every point.
Curve Bands(int stay = 1)
{
    Curve curve{QStringLiteral("bands"), {}, {}};
    for (int i = 0; i < kPoints; ++i) {
        const double x = 10.0 * (i / stay * 3 % 7) + 3.0 * std::fmod(i * 0.618034, 1.0);
        curve.x.push_back(x);
        curve.y.push_back(1e8 * x);
    }
    return curve;
}

// x and y walking at random, a pixel or two a step.
Curve RandomWalk()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(-1.0, 1.0);
    Curve curve{QStringLiteral("walk"), {0.0}, {0.0}};
    for (int i = 1; i < kPoints; ++i) {
        curve.x.push_back(std::clamp(curve.x.back() + step(random), -30.0, 30.0));
        curve.y.push_back(std::clamp(curve.y.back() + step(random), -20.0, 20.0));
    }
    return curve;
}

// Every point anywhere in the box, or about a sine by up to `spread` of
// its height.
Curve Scatter(double spread = 1.0)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> anywhere(0.0, 1.0);
    Curve curve{QStringLiteral("scatter"), {}, {}};
    for (int i = 0; i < kPoints; ++i) {
        curve.x.push_back(anywhere(random));
        curve.y.push_back((1.0 - spread) * 0.5 * (1.0 + std::sin(6.0 * curve.x.back())) + spread * anywhere(random));
    }
    return curve;
}

// A square of blocks of 8 by 8 pixels (as many as 72 by 48 pixels of a
// box of 150 by 100 over 0 ... 1) filled by a scatter, then lines from
// anywhere in it out to anywhere right of it or above it and back, which
// alone cover the pixels beyond the square.
Curve FanOutOfAFilledSquare()
{
    std::mt19937 random(13);
    std::uniform_real_distribution<double> across(0.0, 0.4799);
    Curve curve{QStringLiteral("fan"), {}, {}};
    for (int i = 0; i < 20'000; ++i) {
        curve.x.push_back(across(random));
        curve.y.push_back(across(random));
    }
    std::uniform_real_distribution<double> beyond(0.5, 1.0);
    std::uniform_real_distribution<double> anywhere(0.0, 1.0);
    for (int line = 0; line < 100; ++line) {
        const bool right = line % 2 == 0;
        curve.x.insert(curve.x.end(), {across(random), right ? beyond(random) : anywhere(random)});
        curve.y.insert(curve.y.end(), {across(random), right ? anywhere(random) : beyond(random)});
    }
    return curve;
}

Curve WithGaps(Curve curve)
{
    for (std::size_t i = 0; i < curve.x.size(); ++i) {
        if (i % 13 == 4)
            curve.y[i] = kMissingValue;
        if (i % 17 == 9)
            curve.x[i] = std::nan("");
    }
    return curve;
}

// Points alone between breaks where the image's painters take their
// pieces: the last point of a piece (`offset` 1) or the first (0).
Curve AloneAtPieceEnds(Curve curve, std::size_t offset)
{
    for (std::size_t end = kImagePiecePoints; end + 2 < curve.x.size(); end += kImagePiecePoints) {
        const std::size_t alone = end - offset;
        curve.y[alone - 1] = kMissingValue;
        curve.y[alone + 1] = kMissingValue;
    }
    return curve;
}

Curve Shifted(Curve curve, double by)
{
    for (double& x : curve.x)
        x += by;
    return curve;
}

CurveResolution Resolution(double least, double most, double yLeast, double yMost, bool logarithmic = false)
{
    CurveResolution resolution;
    resolution.columns = kColumns;
    resolution.least = least;
    resolution.most = most;
    resolution.logarithmic = logarithmic;
    resolution.rows = kRows;
    resolution.yLeast = yLeast;
    resolution.yMost = yMost;
    return resolution;
}

// How a curve is drawn: fewer points than it has, or the image of its
// segments.
enum class Drawing { kCut, kImage };

TEST(CurvePixels, ACurveDrawsThePixelsOfItsOwnSegmentsAndNoOtherWhateverTheOrderOfX)
{
    Curve rising{QStringLiteral("rising"), {}, {}};
    for (int i = 0; i < kPoints; ++i) {
        rising.x.push_back(i);
        rising.y.push_back(std::sin(i * 0.01));
    }
    const struct {
        std::string what;
        Curve curve;
        CurveResolution resolution;
        Drawing drawing;
    } cases[] = {
        {"rising", rising, Resolution(0, kPoints - 1, -1, 1), Drawing::kCut},
        {"back and forth across seven bands", Bands(), Resolution(0, 63, 0, 6.3e9), Drawing::kCut},
        {"five points a band", Bands(5), Resolution(0, 63, 0, 6.3e9), Drawing::kCut},
        {"bands with gaps", WithGaps(Bands()), Resolution(0, 63, 0, 6.3e9), Drawing::kCut},
        {"bands zoomed in", Bands(), Resolution(12, 45, 1.5e9, 4e9), Drawing::kCut},
        {"bands on a logarithmic x axis", Shifted(Bands(), 1.0), Resolution(1, 64, 0, 6.4e9, true), Drawing::kCut},
        {"random walk", RandomWalk(), Resolution(-30, 30, -20, 20), Drawing::kCut},
        {"random walk with gaps", WithGaps(RandomWalk()), Resolution(-30, 30, -20, 20), Drawing::kCut},
        {"scatter", Scatter(), Resolution(0, 1, 0, 1), Drawing::kImage},
        {"scatter with gaps", WithGaps(Scatter()), Resolution(0, 1, 0, 1), Drawing::kImage},
        {"scatter, points alone last in a piece", AloneAtPieceEnds(Scatter(), 1), Resolution(0, 1, 0, 1), Drawing::kImage},
        {"scatter, points alone first in a piece", AloneAtPieceEnds(Scatter(), 0), Resolution(0, 1, 0, 1), Drawing::kImage},
        {"scatter zoomed in, most segments from outside", Scatter(), Resolution(0.4, 0.45, 0.3, 0.32), Drawing::kImage},
        {"scatter on a logarithmic x axis", Shifted(Scatter(), 1e-3), Resolution(1e-3, 1.001, 0, 1, true), Drawing::kImage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PointsDrawn<std::size_t> drawn = PointsAtResolution(c.curve, c.resolution);
        ASSERT_TRUE(std::is_sorted(drawn.points.begin(), drawn.points.end()) &&
                    std::adjacent_find(drawn.points.begin(), drawn.points.end()) == drawn.points.end() &&
                    (drawn.points.empty() || drawn.points.back() < c.curve.x.size()))
            << "points of the curve, in its order";
        if (c.drawing == Drawing::kCut)
            EXPECT_LE(drawn.points.size(), kMostKeptAColumn * kColumns);
        else
            EXPECT_TRUE(drawn.image && drawn.points.empty()) << "a scatter drawn from its image";
        const PixelLines lines(c.curve, c.resolution);
        const PixelSet reference = lines.OfEverySegment();
        const PixelSet cut = lines.Of(drawn);
        std::vector<std::pair<long, long>> onNoSegment;
        std::vector<std::pair<long, long>> leftOut;
        std::set_difference(cut.begin(), cut.end(), reference.begin(), reference.end(),
                            std::back_inserter(onNoSegment));
        std::set_difference(reference.begin(), reference.end(), cut.begin(), cut.end(), std::back_inserter(leftOut));
        EXPECT_EQ(onNoSegment.size(), 0u) << "pixels drawn on no segment, of " << cut.size() << " drawn";
        EXPECT_EQ(leftOut.size(), 0u) << "pixels of segments left out, of " << reference.size();
    }
}

// A curve's points at the pixels of a box of `columns` by `rows` over
// 0 ... width across and 0 ... height up, as Resolution(0, width, 0,
// height) puts them at as many pixels; by default kColumns by kRows over
// 0 ... 1 and 0 ... 2.
class BoxPixels final : public CurvePointPixels {
public:
    explicit BoxPixels(const Curve& curve, int columns = kColumns, int rows = kRows, double width = 1.0,
                       double height = 2.0)
        : curve_(curve), columns_(columns), rows_(rows), width_(width), height_(height)
    {
    }
    std::size_t Count() const override { return curve_.x.size(); }
    std::optional<std::pair<double, double>> Of(std::size_t point) const override
    {
        const double x = curve_.x[point];
        const double y = curve_.y[point];
        if (!std::isfinite(x) || !std::isfinite(y) || IsMissingValue(x) || IsMissingValue(y))
            return std::nullopt;
        return std::pair{std::floor(x / width_ * columns_), std::floor(y / height_ * rows_)};
    }

private:
    const Curve& curve_;
    int columns_;
    int rows_;
    double width_;
    double height_;
};

// The image's painters take the points a piece at a time: a segment from
// the last point of one piece to the first of the next, and a point alone
// last or first in a piece, are drawn as the curve draws them. The curve
// stays on one pixel but about the pieces' ends, where each of those draws
// pixels no other segment draws.
TEST(CurvePixels, AnImagePaintedInPiecesDrawsTheSegmentsAndPointsAloneWhereThePiecesMeet)
{
    Curve curve{QStringLiteral("pieces"), std::vector<double>(3 * kImagePiecePoints + 10, 0.005),
                std::vector<double>(3 * kImagePiecePoints + 10, 0.05)};
    const std::size_t ends[] = {kImagePiecePoints, 2 * kImagePiecePoints, 3 * kImagePiecePoints};
    // Joined across the first end, from x 0.2 to x 0.8 on y 0.5.
    curve.x[ends[0] - 1] = 0.2;
    curve.x[ends[0]] = 0.8;
    curve.y[ends[0] - 1] = curve.y[ends[0]] = 0.5;
    // Alone last before the second end, and first after the third.
    curve.y[ends[1] - 2] = curve.y[ends[1]] = kMissingValue;
    curve.x[ends[1] - 1] = 0.5;
    curve.y[ends[1] - 1] = 1.5;
    curve.y[ends[2] - 1] = curve.y[ends[2] + 1] = kMissingValue;
    curve.x[ends[2]] = 0.7;
    curve.y[ends[2]] = 1.8;
    const std::shared_ptr<const CurveImage> image =
        ImageOfSegments(BoxPixels(curve), CurveImageFrame{0, 1, 0, 2, kColumns, kRows}, CutStop());
    PointsDrawn<std::size_t> drawn;
    drawn.image = image;
    const PixelLines lines(curve, Resolution(0, 1, 0, 2));
    EXPECT_EQ(lines.Of(drawn), lines.OfEverySegment());
}

// A cut made before its graph's size is known (at the widest screen's
// columns) makes a scatter's image, and its point grid, at no more pixels
// across and up than it allows: those of a cut at that many, however many
// columns and rows the cut itself is at.
TEST(CurvePixels, AScattersImageAndGridAreMadeAtNoMorePixelsThanTheCutAllows)
{
    const Curve scatter = Scatter();
    const auto atMost = [](CurveResolution resolution, int side) {
        resolution.mostImageSide = side;
        return resolution;
    };
    const auto at = [](int columns, int rows) {
        CurveResolution resolution = Resolution(0, 1, 0, 1);
        resolution.columns = columns;
        resolution.rows = rows;
        return resolution;
    };
    const struct {
        std::string what;
        CurveResolution cut;
        CurveResolution image;
    } cases[] = {
        {"more columns and rows than allowed", atMost(at(4 * kColumns, 4 * kRows), kColumns), at(kColumns, kColumns)},
        {"more columns than allowed", atMost(at(4 * kColumns, kRows), 2 * kColumns), at(2 * kColumns, kRows)},
        {"fewer than allowed", atMost(at(kColumns, kRows), 10 * kColumns), at(kColumns, kRows)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PointsDrawn<int> drawn = DrawnPointsAtResolution(scatter.x, scatter.y, c.cut);
        const PointsDrawn<int> reference = DrawnPointsAtResolution(scatter.x, scatter.y, c.image);
        ASSERT_TRUE(drawn.image && drawn.grid && reference.image && reference.grid);
        EXPECT_EQ(*drawn.image, *reference.image);
        EXPECT_EQ(drawn.grid->columns, reference.grid->columns);
        EXPECT_EQ(drawn.grid->rows, reference.grid->rows);
        EXPECT_EQ(drawn.grid->occupied, reference.grid->occupied);
        EXPECT_EQ(drawn.grid->points, reference.grid->points);
    }
}

// Once a block of a scatter's image is covered, its segments go past it
// without a step; elsewhere they are stepped through every pixel. Each
// image is that of every segment, and its painters step through a small
// part of the pixels of the segments. The box is of 150 by 100 pixels, so
// that blocks stand out over its edges; the points fill its lower half
// (the blocks there are covered, those above stay empty), lie about a sine
// (blocks along the band's edges stay part covered), or fill a square of
// blocks out of which lines go on alone, where a line that goes a step
// too far past the blocks covered leaves out a pixel of its own.
TEST(CurvePixels, AScatterImageIsSteppedOnlyWhereItsBlocksAreNotCoveredAlready)
{
    const struct {
        std::string what;
        Curve curve;
        double yMost;
        double mostStepped;  // of the pixels of the segments
    } cases[] = {
        {"lower half", Scatter(), 2.0, 0.25},
        {"about a sine", Scatter(0.05), 1.0, 0.5},
        {"lines out of a filled square", FanOutOfAFilledSquare(), 1.0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CurveResolution resolution = Resolution(0, 1, 0, c.yMost);
        resolution.columns = 150;
        resolution.rows = 100;
        const PointsDrawn<std::size_t> drawn = PointsAtResolution(c.curve, resolution);
        ASSERT_TRUE(drawn.image);
        const PixelLines lines(c.curve, resolution);
        EXPECT_EQ(lines.Of(drawn), lines.OfEverySegment());
        const std::size_t steps = lines.StepsOfEverySegment();
        EXPECT_LE(drawn.image->pixelsStepped, std::size_t(c.mostStepped * double(steps)))
            << "pixels stepped through of " << steps;
    }
}

// A segment from one pixel to another, points at the pixels' centres.
struct PixelSegment {
    std::pair<int, int> from;
    std::pair<int, int> to;
};

// A box of `columns` by `rows` pixels whose middle, all but a margin of
// two blocks (16 pixels) all round, is filled row by row but for the pixel
// `leftOut`; then segments within the middle, enough for its painter to
// look at the blocks it covered again; then each of `segments` alone.
// With no pixel left out the middle is filled whole.
// Points at pixel centres, x and y in pixels.
Curve FilledMiddleThen(int columns, int rows, std::optional<std::pair<int, int>> leftOut,
                       const std::vector<PixelSegment>& segments)
{
    constexpr int kMargin = 16;
    Curve curve{QStringLiteral("filled middle"), {}, {}};
    const auto point = [&curve](std::pair<int, int> pixel) {
        curve.x.push_back(pixel.first + 0.5);
        curve.y.push_back(pixel.second + 0.5);
    };
    const auto lineBreak = [&curve] {
        curve.x.push_back(0.5);
        curve.y.push_back(kMissingValue);
    };
    for (int row = kMargin; row < rows - kMargin; ++row) {
        point({kMargin, row});
        if (leftOut && row == leftOut->second) {
            point({leftOut->first - 1, row});
            lineBreak();
            point({leftOut->first + 1, row});
        }
        point({columns - kMargin - 1, row});
        lineBreak();
    }
    for (int i = 0; i < 1100; ++i)
        point({kMargin + 4 + i % 2, kMargin + 4});
    lineBreak();
    for (const PixelSegment& segment : segments) {
        point(segment.from);
        point(segment.to);
        lineBreak();
    }
    return curve;
}

// The steps of the segments through pixels of the blocks FilledMiddleThen
// leaves uncovered: those of the margin, and that of the pixel left out.
std::size_t StepsThroughUncoveredBlocks(const std::vector<PixelSegment>& segments, int columns, int rows,
                                        std::pair<int, int> leftOut)
{
    const auto block = [](long pixel) { return pixel / kBlockSide; };
    const auto uncovered = [&](std::pair<long, long> at) {
        const long column = block(at.first);
        const long row = block(at.second);
        return column < 2 || column >= block(columns) - 2 || row < 2 || row >= block(rows) - 2 ||
               (column == block(leftOut.first) && row == block(leftOut.second));
    };
    std::size_t steps = 0;
    for (const PixelSegment& s : segments)
        PixelLines::StepThrough(s.from, s.to, [&](std::pair<long, long> at) { steps += uncovered(at) ? 1 : 0; });
    return steps;
}

// The image of a curve in pixels over a box of `columns` by `rows`, as one
// painter makes it (the curve is shorter than a piece).
std::shared_ptr<const CurveImage> PixelImage(const Curve& curve, int columns, int rows)
{
    return ImageOfSegments(BoxPixels(curve, columns, rows, columns, rows),
                           CurveImageFrame{0, double(columns), 0, double(rows), columns, rows}, CutStop());
}

// A segment goes past the blocks known covered ahead of it at once, and
// on beyond them is stepped from the very pixel Bresenham's steps reach
// there, whichever way it goes: its image is that of the reference lines,
// pixel for pixel, and far fewer of its pixels are stepped through than it
// has in covered blocks. The box is of 96 by 80 pixels, 12 by 10 blocks; the middle's blocks,
// 2 ... 9 across and 2 ... 7 up, are covered, but block (5, 4), which lacks
// pixel (43, 37). The segments cross the middle every way, from the margin
// or from a block's edge, to the margin (some to its very first pixel), to
// a block's edge or to the pixel left out, or through it.
TEST(CurvePixels, ASegmentGoesPastTheCoveredBlocksAheadOfItToThePixelsItsStepsReachBeyondThem)
{
    constexpr int kBoxColumns = 96;
    constexpr int kBoxRows = 80;
    constexpr std::pair<int, int> kLeftOut{43, 37};
    const struct {
        std::string what;
        std::vector<PixelSegment> segments;
    } cases[] = {
        {"across",
         {{{0, 0}, {95, 0}}, {{0, 15}, {95, 15}}, {{0, 16}, {95, 16}}, {{0, 23}, {95, 23}}, {{0, 24}, {95, 24}},
          {{0, 39}, {95, 39}}, {{0, 40}, {95, 40}}, {{0, 63}, {95, 63}}, {{0, 64}, {95, 64}}, {{5, 30}, {47, 30}},
          {{48, 31}, {90, 31}}}},
        {"up and down",
         {{{0, 0}, {0, 79}}, {{15, 0}, {15, 79}}, {{16, 0}, {16, 79}}, {{47, 0}, {47, 79}}, {{48, 79}, {48, 0}},
          {{79, 0}, {79, 79}}, {{80, 79}, {80, 0}}, {{44, 79}, {44, 40}}, {{45, 0}, {45, 39}}}},
        {"diagonals",
         {{{0, 0}, {79, 79}}, {{16, 0}, {95, 79}}, {{0, 79}, {79, 0}}, {{16, 79}, {95, 0}}, {{0, 8}, {71, 79}},
          {{8, 0}, {79, 71}}, {{95, 8}, {24, 79}}}},
        {"steep and shallow",
         {{{0, 2}, {95, 34}}, {{0, 70}, {95, 38}}, {{10, 0}, {40, 79}}, {{60, 0}, {30, 79}}, {{2, 10}, {93, 75}},
          {{93, 5}, {2, 71}}, {{0, 33}, {95, 40}}, {{50, 0}, {53, 79}}, {{71, 79}, {66, 1}}}},
        {"to and from blocks' edges",
         {{{0, 0}, {47, 47}}, {{0, 0}, {48, 48}}, {{95, 79}, {24, 24}}, {{95, 79}, {23, 23}}, {{3, 5}, {31, 39}},
          {{0, 40}, {55, 56}}, {{88, 8}, {40, 31}}, {{40, 32}, {7, 71}}, {{24, 31}, {71, 32}}, {{16, 16}, {79, 63}},
          {{39, 63}, {0, 79}}, {{24, 40}, {80, 40}}, {{20, 60}, {80, 50}}, {{40, 20}, {40, 64}}, {{40, 50}, {41, 15}},
          {{20, 4}, {80, 64}}, {{30, 20}, {33, 64}}}},
        {"to, from and through the pixel left out",
         {{{16, 37}, {43, 37}}, {{43, 63}, {43, 37}}, {{43, 37}, {90, 60}}, {{6, 0}, {85, 79}}, {{80, 0}, {1, 79}},
          {{33, 7}, {53, 67}}, {{0, 37}, {95, 37}}}},
    };
    const Curve filledOnly = FilledMiddleThen(kBoxColumns, kBoxRows, kLeftOut, {});
    const std::size_t filling = PixelImage(filledOnly, kBoxColumns, kBoxRows)->pixelsStepped;
    CurveResolution resolution = Resolution(0, kBoxColumns, 0, kBoxRows);
    resolution.columns = kBoxColumns;
    resolution.rows = kBoxRows;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Curve curve = FilledMiddleThen(kBoxColumns, kBoxRows, kLeftOut, c.segments);
        PointsDrawn<std::size_t> drawn;
        drawn.image = PixelImage(curve, kBoxColumns, kBoxRows);
        const PixelLines lines(curve, resolution);
        const PixelSet reference = lines.OfEverySegment();
        const PixelSet image = lines.Of(drawn);
        std::vector<std::pair<long, long>> onNoSegment;
        std::vector<std::pair<long, long>> leftOut;
        std::set_difference(image.begin(), image.end(), reference.begin(), reference.end(),
                            std::back_inserter(onNoSegment));
        std::set_difference(reference.begin(), reference.end(), image.begin(), image.end(),
                            std::back_inserter(leftOut));
        EXPECT_EQ(onNoSegment.size(), 0u) << "pixels drawn on no segment, of " << image.size() << " drawn";
        EXPECT_EQ(leftOut.size(), 0u) << "pixels of segments left out, of " << reference.size();
        const std::size_t uncovered = StepsThroughUncoveredBlocks(c.segments, kBoxColumns, kBoxRows, kLeftOut);
        // A block's width at each end of a segment at most where it goes
        // in and out beside blocks not covered.
        EXPECT_LE(drawn.image->pixelsStepped - filling, uncovered + 2 * kBlockSide * c.segments.size())
            << "pixels stepped through, of which " << uncovered << " in blocks not covered";
    }
}

// A segment crossing covered blocks from one side of them to the other
// goes past them in a few looks at the blocks ahead of it, whichever way
// it goes and however long it is, where it would look once a line of
// blocks, or as often as its distance from the blocks not covered
// doubles, were it to look only at the blocks about it. The box is of 400
// by 240 pixels, 50 by 30 blocks; its middle, all but a margin of 2 blocks,
// is covered; the segments go from one side of the margin to the other,
// across or up and down, at every slope.
TEST(CurvePixels, ASegmentCrossingCoveredBlocksGoesPastThemInAFewLooksWhicheverWayItGoes)
{
    constexpr int kBoxColumns = 400;
    constexpr int kBoxRows = 240;
    std::vector<PixelSegment> across;
    std::vector<PixelSegment> upAndDown;
    for (int k = 0; k < 100; ++k) {
        across.push_back({{k % 16, 16 + k * 37 % 208}, {384 + k * 7 % 16, 16 + k * 53 % 208}});
        upAndDown.push_back({{16 + k * 41 % 368, k % 16}, {16 + k * 29 % 368, 224 + k * 11 % 16}});
    }
    const struct {
        std::string what;
        std::vector<PixelSegment> segments;
    } cases[] = {{"across", across}, {"up and down", upAndDown}};
    const std::size_t filling =
        PixelImage(FilledMiddleThen(kBoxColumns, kBoxRows, {}, {}), kBoxColumns, kBoxRows)->blockLooks;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<const CurveImage> image =
            PixelImage(FilledMiddleThen(kBoxColumns, kBoxRows, {}, c.segments), kBoxColumns, kBoxRows);
        const std::size_t looks = image->blockLooks - filling;
        // One a block of the margin at either end, and a few past the
        // covered blocks between.
        constexpr std::size_t kMostLooks = 4 + 6;
        EXPECT_LE(looks, kMostLooks * c.segments.size());
    }
}

// A scatter's image made by a few painters follows each point once, and
// once its making is stopped (a new cut asked for, the window closed) each
// painter follows a few thousand points more at most. The upper half of the
// box holds no point, so that no painter's image fills, which would end it.
TEST(CurvePixels, AScatterImageFollowsEachPointOnceAndAFewThousandAPainterOnceStopped)
{
    const Curve scatter = Scatter();
    const BoxPixels pixels(scatter);
    const CurveImageFrame halfEmpty{0, 1, 0, 2, kColumns, kRows};
    const struct {
        bool stop;
        std::size_t leastFollowed;
        std::size_t mostFollowed;
    } cases[] = {
        {false, scatter.x.size(), scatter.x.size()},
        {true, 0, kImagePainters * std::size_t(StopLooks::kValuesBetweenLooks + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stop ? "stopped" : "not stopped");
        const std::atomic<bool> stop = c.stop;
        const std::shared_ptr<const CurveImage> image = ImageOfSegments(pixels, halfEmpty, stop);
        EXPECT_EQ(image->stopped, c.stop);
        EXPECT_GE(image->pointsFollowed, c.leastFollowed);
        EXPECT_LE(image->pointsFollowed, c.mostFollowed);
    }
}

// A cut stopped by the work it is part of (a display window's read that a
// quit stops), asked on the cutting thread, goes through a few thousand
// points after the stop at most, in whichever of its loops the stop comes:
// the extent of x, the runs of points in one column, the extent of y, the
// segments of a tangle. The stop comes once the cut has gone through
// `stopAt` curves' worth of points, at first stopAt * kPoints.
TEST(CurvePixels, AStoppedCutGoesThroughAFewThousandPointsAfterItsStopInEachLoop)
{
    Curve rising{QStringLiteral("rising"), {}, {}};
    for (int i = 0; i < kPoints; ++i) {
        rising.x.push_back(i);
        rising.y.push_back(std::sin(i * 0.01));
    }
    const struct {
        std::string loop;
        Curve curve;
        CurveResolution resolution;
        double stopAt;
    } cases[] = {
        {"extent of x", rising, Resolution(0, kPoints - 1, -1, 1), 0.5},
        {"runs of points in one column", rising, Resolution(0, kPoints - 1, -1, 1), 1.5},
        // x's extent, then a few thousand points of column runs before
        // more than kMostKeptAColumn a column would be kept.
        {"extent of y", Bands(), Resolution(0, 63, 0, 6.3e9), 1.6},
        {"segments of a tangle", Bands(), Resolution(0, 63, 0, 6.3e9), 2.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loop);
        const auto stopAt = static_cast<std::int64_t>(c.stopAt * kPoints);
        const PointsDrawn<std::size_t> whole = PointsAtResolution(c.curve, c.resolution);
        ASSERT_GT(std::int64_t(whole.pointsGoneThrough), stopAt + 2 * StopLooks::kValuesBetweenLooks)
            << "the cut runs past the stop";
        std::int64_t told = 0;
        const CutStop stop([&](std::int64_t points) {
            told += points;
            return told >= stopAt;
        });
        const PointsDrawn<std::size_t> drawn = PointsAtResolution(c.curve, c.resolution, stop);
        EXPECT_TRUE(drawn.stopped);
        EXPECT_TRUE(drawn.points.empty() && !drawn.image) << "nothing to draw of a stopped cut";
        EXPECT_LE(std::int64_t(drawn.pointsGoneThrough), stopAt + StopLooks::kValuesBetweenLooks + 1);
    }
}

}  // namespace
}  // namespace didevod::test::curve_pixels
