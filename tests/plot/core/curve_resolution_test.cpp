// A curve of more points than its graph has pixels across is drawn at the
// graph's resolution: in every pixel column the line through the points
// kept covers what the whole curve covers (its first and last point, its
// least, greatest and least positive value), each point kept is one of the
// curve's own, and a curve that needs no cutting is drawn whole. Whatever
// the order of its x values (rising, falling, back and forth, repeated,
// missing), the line of the points kept covers the pixels the line of every
// point covers, and a curve of millions with a few x out of order keeps a
// bounded number of points; one tangled across the whole graph is drawn
// through its own segments alone.

#include "plot/curve_resolution.h"
#include "plot/missing_value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

// What the points of one pixel column make of a curve.
struct ColumnEnvelope {
    double firstX = 0.0;
    double lastX = 0.0;
    double least = std::numeric_limits<double>::infinity();
    double most = -std::numeric_limits<double>::infinity();
    double leastPositive = std::numeric_limits<double>::infinity();
    bool operator==(const ColumnEnvelope&) const = default;
};

// The envelopes of the columns the shown range is cut into, by column.
std::map<long, ColumnEnvelope> Envelopes(const Curve& curve, const CurveResolution& resolution)
{
    const auto position = [&](double x) { return resolution.logarithmic ? std::log10(x) : x; };
    const double from = position(resolution.least);
    const double to = position(resolution.most);
    std::map<long, ColumnEnvelope> envelopes;
    for (std::size_t i = 0; i < curve.x.size(); ++i) {
        const double p = position(curve.x[i]);
        if (p < from || p > to)
            continue;
        const long column =
            std::min<long>(resolution.columns - 1, long(std::floor((p - from) / (to - from) * resolution.columns)));
        auto [envelope, added] = envelopes.try_emplace(column);
        if (added)
            envelope->second.firstX = curve.x[i];
        envelope->second.lastX = curve.x[i];
        envelope->second.least = std::min(envelope->second.least, curve.y[i]);
        envelope->second.most = std::max(envelope->second.most, curve.y[i]);
        if (curve.y[i] > 0.0)
            envelope->second.leastPositive = std::min(envelope->second.leastPositive, curve.y[i]);
    }
    return envelopes;
}

// Every point of the cut is a point of the curve, in the curve's order.
bool PointsOfTheCurve(const Curve& cut, const Curve& curve)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < cut.x.size(); ++i) {
        while (at < curve.x.size() && (curve.x[at] != cut.x[i] || curve.y[at] != cut.y[i]))
            ++at;
        if (at == curve.x.size())
            return false;
        ++at;
    }
    return true;
}

// A population against zone: zones 1 to n, a smooth fall over many
// decades, with one hot zone, one zone at zero and one cold zone.
Curve Populations(int zones)
{
    Curve curve{QStringLiteral("Group 1"), {}, {}};
    for (int zone = 1; zone <= zones; ++zone) {
        curve.x.push_back(zone);
        curve.y.push_back(std::exp(-20.0 * zone / zones) * (1.0 + 0.3 * std::sin(zone * 0.7)));
    }
    curve.y[std::size_t(zones / 3)] = 50.0;
    curve.y[std::size_t(zones / 2)] = 0.0;
    curve.y[std::size_t(2 * zones / 3)] = 1e-30;
    return curve;
}

TEST(CurveResolution, EveryPixelColumnShowsWhatTheWholeCurveShows)
{
    const struct {
        std::string what;
        int zones;
        CurveResolution resolution;
        std::size_t mostPoints;  // of the cut
    } cases[] = {
        {"seen whole", 200'000, {800, 1.0, 200'000.0, false}, 5 * 800},
        {"seen whole on a logarithmic axis", 200'000, {800, 1.0, 200'000.0, true}, 5 * 800},
        {"zoomed in, the rest cut as when seen whole", 200'000, {800, 60'000.0, 70'000.0, false}, 2 * 5 * 800},
        {"the range shown not yet known", 200'000, {800, 0.0, 0.0, false}, 5 * 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Curve curve = Populations(c.zones);
        const Curve cut = CurveAtResolution(curve, c.resolution);
        EXPECT_EQ(cut.name, curve.name);
        EXPECT_LE(cut.x.size(), c.mostPoints);
        EXPECT_TRUE(PointsOfTheCurve(cut, curve));
        EXPECT_EQ(cut.x.front(), curve.x.front());
        EXPECT_EQ(cut.x.back(), curve.x.back());
        EXPECT_EQ(*std::max_element(cut.y.begin(), cut.y.end()), 50.0) << "the hot zone";
        EXPECT_EQ(*std::min_element(cut.y.begin(), cut.y.end()), 0.0) << "the zone at zero";
        EXPECT_NE(std::find(cut.y.begin(), cut.y.end(), 1e-30), cut.y.end()) << "the cold zone";
        CurveResolution shown = c.resolution;
        if (!(shown.least < shown.most))
            shown = {shown.columns, curve.x.front(), curve.x.back(), shown.logarithmic};
        EXPECT_EQ(Envelopes(cut, shown), Envelopes(curve, shown));
    }
}

TEST(CurveResolution, ACurveThatNeedsNoCuttingIsDrawnWhole)
{
    Curve backAndForth{QStringLiteral("Zone 1"), {}, {}};
    for (int i = 0; i < 10'000; ++i) {
        backAndForth.x.push_back(i % 2 == 0 ? i : -i);
        backAndForth.y.push_back(i);
    }
    const struct {
        std::string what;
        Curve curve;
        CurveResolution resolution;
    } cases[] = {
        {"no more points than columns", Populations(300), {800, 1.0, 300.0, false}},
        {"a line that crosses the graph at every point", backAndForth, {800, -10'000.0, 10'000.0, false}},
        {"no graph to draw it", Populations(200'000), {0, 1.0, 200'000.0, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Curve cut = CurveAtResolution(c.curve, c.resolution);
        EXPECT_EQ(cut.x, c.curve.x);
        EXPECT_EQ(cut.y, c.curve.y);
    }
}

TEST(CurveResolution, ZoomedInToFewerPointsThanColumnsEveryPointInViewIsDrawn)
{
    const Curve curve = Populations(200'000);
    const Curve cut = CurveAtResolution(curve, {800, 1000.0, 1500.0, false});
    const auto inView = [](const Curve& of) {
        std::vector<double> x;
        std::copy_if(of.x.begin(), of.x.end(), std::back_inserter(x),
                     [](double v) { return v >= 1000.0 && v <= 1500.0; });
        return x;
    };
    EXPECT_EQ(inView(cut), inView(curve));
    EXPECT_LE(cut.x.size(), 501 + 5 * 800u) << "beyond the view the curve is cut as when seen whole";
}

// The cells of a grid, the shown x range's pixel columns by kRows rows of
// the curve's y range, that a line through the points drawn covers, as a
// line of the graph covers its pixels: a point the axes cannot show breaks
// it, a lone point covers its own cell, a segment the cells between its
// ends (sampled finer than a cell) and no column or row beyond them.
class CoveredCells {
public:
    static constexpr int kRows = 200;

    CoveredCells(const Curve& curve, const CurveResolution& shown) : curve_(curve), shown_(shown)
    {
        for (std::size_t i = 0; i < curve.x.size(); ++i) {
            if (Drawable(i)) {
                yLeast_ = std::min(yLeast_, curve.y[i]);
                yMost_ = std::max(yMost_, curve.y[i]);
            }
        }
    }

    // By column, then row: whether the cell is covered.
    std::vector<bool> Of(const std::vector<std::size_t>& drawn) const
    {
        std::vector<bool> cells(std::size_t(shown_.columns) * kRows);
        std::vector<std::size_t> piece;
        const auto draw = [&] {
            if (piece.size() == 1)
                Cover(SpotOf(piece[0]), SpotOf(piece[0]), cells);
            for (std::size_t k = 1; k < piece.size(); ++k)
                Cover(SpotOf(piece[k - 1]), SpotOf(piece[k]), cells);
            piece.clear();
        };
        for (const std::size_t i : drawn) {
            if (Drawable(i)) {
                piece.push_back(i);
            } else {
                draw();
            }
        }
        draw();
        return cells;
    }

private:
    // Where a point lies: u across the pixel columns, v up the rows.
    struct Spot {
        double u;
        double v;
    };

    bool Drawable(std::size_t i) const
    {
        const double x = curve_.x[i];
        const double y = curve_.y[i];
        return std::isfinite(x) && !IsMissingValue(x) && (!shown_.logarithmic || x > 0.0) && std::isfinite(y) &&
               !IsMissingValue(y);
    }

    double Position(double x) const { return shown_.logarithmic ? std::log10(x) : x; }

    // As the cut places x in its columns.
    Spot SpotOf(std::size_t i) const
    {
        const double from = Position(shown_.least);
        const double to = Position(shown_.most);
        return {(Position(curve_.x[i]) - from) / (to - from) * shown_.columns,
                (curve_.y[i] - yLeast_) / (yMost_ - yLeast_) * kRows};
    }

    long Column(double u) const { return std::clamp(long(std::floor(u)), 0L, long(shown_.columns) - 1); }
    static long Row(double v) { return std::clamp(long(std::floor(v)), 0L, long(kRows) - 1); }

    void Cover(Spot a, Spot b, std::vector<bool>& cells) const
    {
        const auto cover = [&cells](long column, long row) { cells[std::size_t(column * kRows + row)] = true; };
        const auto inside = [&](double u) { return u >= 0.0 && u <= shown_.columns; };
        const long columnFrom = std::min(Column(a.u), Column(b.u));
        const long columnTo = std::max(Column(a.u), Column(b.u));
        const long rowFrom = std::min(Row(a.v), Row(b.v));
        const long rowTo = std::max(Row(a.v), Row(b.v));
        const int samples = 1 + int(std::ceil(4 * std::max(std::abs(b.u - a.u), std::abs(b.v - a.v))));
        if (inside(a.u))
            cover(Column(a.u), Row(a.v));
        if (inside(b.u))
            cover(Column(b.u), Row(b.v));
        for (int k = 1; k < samples; ++k) {
            const double t = double(k) / samples;
            const double u = (1 - t) * a.u + t * b.u;
            if (inside(u))
                cover(std::clamp(Column(u), columnFrom, columnTo),
                      std::clamp(Row((1 - t) * a.v + t * b.v), rowFrom, rowTo));
        }
    }

    const Curve& curve_;
    CurveResolution shown_;
    double yLeast_ = std::numeric_limits<double>::infinity();
    double yMost_ = -std::numeric_limits<double>::infinity();
};

// A curve of `points` points at x(i), its y a wave with a spike every 61
// points, so that each column holds a piece with its own extremes.
Curve CurveOf(int points, const std::function<double(int)>& x)
{
    Curve curve{QStringLiteral("flux"), {}, {}};
    for (int i = 0; i < points; ++i) {
        curve.x.push_back(x(i));
        curve.y.push_back(2 + std::sin(i * 0.01) + (i % 61 == 0 ? 3.0 : 0.0) - 0.5 * std::cos(i * 0.37));
    }
    return curve;
}

TEST(CurveResolution, TheLineOfThePointsKeptCoversThePixelsOfEveryPointsLineWhateverTheOrderOfX)
{
    constexpr int kPoints = 20'000;
    constexpr int kColumns = 100;
    const auto rising = [](int i) { return 1.0 + i; };
    Curve oneOutOfOrder = CurveOf(kPoints, rising);
    oneOutOfOrder.x[kPoints / 2] = 1.0;
    const auto sweeps = [](int i) {  // five sweeps up and down over 1 to 4,001
        const int along = i % 8'000;
        return 1.0 + (along < 4'000 ? along : 8'000 - along);
    };
    Curve withMissing = CurveOf(kPoints, rising);
    for (int i = 0; i < kPoints; ++i) {
        if (i % 997 == 5)
            withMissing.x[std::size_t(i)] = kMissingValue;
        if (i % 1009 == 7)
            withMissing.y[std::size_t(i)] = kMissingValue;
    }
    std::fill(withMissing.x.begin() + 8'000, withMissing.x.begin() + 8'500, kMissingValue);
    withMissing.y[12'345] = std::nan("");
    withMissing.y[12'346] = kMissingValue;  // a lone point between breaks
    withMissing.y[12'348] = kMissingValue;
    // Rising over 1 to 4,001, but for two thousand points back and forth
    // over the range shown, within one column of the whole curve.
    const Curve leaps = CurveOf(kPoints, [](int i) {
        if (i < 8'000 || i >= 10'000)
            return 1.0 + i / 5.0;
        return i % 2 == 0 ? 1'002.0 + i % 7 : 1'040.0 - i % 5;
    });
    Curve logarithmic = CurveOf(kPoints, [](int i) { return std::exp(i * 1e-3); });
    logarithmic.x[kPoints / 3] = 0.0;
    logarithmic.x[kPoints / 2] = 1.5;
    const struct {
        std::string what;
        Curve curve;
        CurveResolution resolution;
        std::size_t mostKept;
    } cases[] = {
        {"rising", CurveOf(kPoints, rising), {kColumns, 1.0, kPoints, false}, 5 * kColumns},
        {"one x out of order", oneOutOfOrder, {kColumns, 1.0, kPoints, false}, 5 * (kColumns + 3)},
        {"falling", CurveOf(kPoints, [](int i) { return double(kPoints - i); }), {kColumns, 1.0, kPoints, false},
         5 * kColumns},
        {"back and forth", CurveOf(kPoints, sweeps), {kColumns, 1.0, 4'001.0, false}, 5 * 6 * (kColumns + 1)},
        {"back and forth, zoomed in", CurveOf(kPoints, sweeps), {kColumns, 1'000.0, 1'500.0, false},
         5 * 6 * 3 * (kColumns + 1)},
        {"leaping over the range shown", leaps, {kColumns, 1'010.0, 1'030.0, false}, 2'000 + 5 * 3 * kColumns},
        {"each x ten times", CurveOf(kPoints, [](int i) { return 1.0 + i / 10; }), {kColumns, 1.0, 2'000.0, false},
         5 * kColumns},
        {"missing values", withMissing, {kColumns, 1.0, kPoints, false}, 5 * (kColumns + 2 * 60)},
        {"one x out of order on a logarithmic axis", logarithmic, {kColumns, 1.0, std::exp(20.0), true},
         5 * (kColumns + 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PointsDrawn<std::size_t> cut = PointsAtResolution(c.curve, c.resolution);
        EXPECT_TRUE(cut.breaks.empty()) << "joined from column to column";
        const std::vector<std::size_t>& kept = cut.points;
        EXPECT_LE(kept.size(), c.mostKept);
        EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()) &&
                    std::adjacent_find(kept.begin(), kept.end()) == kept.end() && kept.back() < c.curve.x.size())
            << "points of the curve, in its order";
        std::vector<std::size_t> every(c.curve.x.size());
        std::iota(every.begin(), every.end(), std::size_t{0});
        const CoveredCells cells(c.curve, c.resolution);
        const std::vector<bool> drawn = cells.Of(kept);
        const std::vector<bool> reference = cells.Of(every);
        std::size_t differing = 0;
        for (std::size_t cell = 0; cell < drawn.size(); ++cell)
            differing += drawn[cell] != reference[cell] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "cells covered by one line and not the other, of "
                                 << std::count(reference.begin(), reference.end(), true) << " covered";
    }
}

TEST(CurveResolution, ACurveOfMillionsWithAFewPointsOutOfOrderKeepsTheCutOfARisingOne)
{
    constexpr int kPoints = 1'000'000;
    constexpr int kColumns = 800;
    const struct {
        std::string what;
        std::function<void(Curve&)> change;
        std::size_t mostKept;
    } cases[] = {
        {"an energy typed out of order", [](Curve& curve) { curve.x[kPoints / 2] = 1.0; }, 5 * (kColumns + 3)},
        {"an energy emptied", [](Curve& curve) { curve.x[kPoints / 2] = kMissingValue; }, 5 * (kColumns + 2)},
        {"a tenth of the rows inserted empty",
         [](Curve& curve) {
             curve.x.insert(curve.x.begin() + kPoints / 2, kPoints / 10, kMissingValue);
             curve.y.insert(curve.y.begin() + kPoints / 2, kPoints / 10, kMissingValue);
         },
         5 * (kColumns + 2)},
        {"three energies typed out of order",
         [](Curve& curve) {
             for (const int row : {kPoints / 4, kPoints / 2, 3 * kPoints / 4})
                 curve.x[std::size_t(row)] = double(kPoints - row);
         },
         5 * (kColumns + 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Curve curve = CurveOf(kPoints, [](int i) { return 1.0 + i; });
        c.change(curve);
        const std::vector<std::size_t> kept = PointsAtResolution(curve, {kColumns, 0.0, 0.0, false}).points;
        EXPECT_LE(kept.size(), c.mostKept);
        EXPECT_GT(kept.size(), std::size_t{kColumns}) << "every column drawn";
    }
}

TEST(CurveResolution, ACurveTangledAcrossTheWholeGraphDrawsOnlyItsOwnSegments)
{
    constexpr int kPoints = 1'000'000;
    constexpr int kColumns = 800;
    // Every point on the other side of the graph from the one before: more
    // pairs of pixels joined than points kept at most.
    const Curve tangle = CurveOf(kPoints, [](int i) { return i % 2 == 0 ? double(i) : -double(i); });
    const PointsDrawn<std::size_t> drawn = PointsAtResolution(tangle, {kColumns, 0.0, 0.0, false});
    EXPECT_TRUE(drawn.points.empty() && drawn.breaks.empty()) << "no point drawn, no line between points";
    ASSERT_TRUE(drawn.image) << "drawn from the image of its segments";
    const auto [yLeast, yMost] = std::minmax_element(tangle.y.begin(), tangle.y.end());
    const CurveImageFrame whole{-double(kPoints - 1), double(kPoints - 2), *yLeast, *yMost, kColumns, kColumns};
    EXPECT_EQ(drawn.image->frame, whole) << "the whole curve, as many rows as columns";
    EXPECT_EQ(drawn.image->covered.size(), std::size_t(kColumns) * kColumns);
}

}  // namespace
}  // namespace didevod::test
