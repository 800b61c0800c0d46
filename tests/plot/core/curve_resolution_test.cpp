// A curve of more points than its graph has pixels across is drawn at the
// graph's resolution: in every pixel column the line through the points
// kept covers what the whole curve covers (its first and last point, its
// least, greatest and least positive value), each point kept is one of the
// curve's own, and a curve that needs no cutting is drawn whole.

#include "plot/curve_resolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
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
        {"x values that do not ascend", backAndForth, {800, -10'000.0, 10'000.0, false}},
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

}  // namespace
}  // namespace didevod::test
