#include "plot/curve_resolution.h"

#include "plot/axis.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"

#include <QScreen>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <span>

namespace {

// Where x lies along the axis; nullopt for a value the axis cannot show.
std::optional<double> AxisPosition(double x, bool logarithmic)
{
    if (!std::isfinite(x) || (logarithmic && x <= 0.0))
        return std::nullopt;
    return logarithmic ? std::log10(x) : x;
}

// A stretch of the axis cut into equal columns.
struct Columns {
    double from = 0.0;
    double to = 0.0;
    int count = 1;

    bool Holds(double position) const { return position >= from && position <= to; }
    long long Of(double position) const
    {
        if (!(to > from))
            return 0;
        const double column = std::floor((position - from) / (to - from) * count);
        return std::clamp(static_cast<long long>(column), 0LL, static_cast<long long>(count) - 1);
    }
};

// The column a point falls in: one of those of the range shown, or one of
// those of the whole curve beyond it.
struct ColumnKey {
    bool shown = true;
    long long column = 0;
    bool operator==(const ColumnKey&) const = default;
};

// The points of one column, as they come, and the ones kept of them.
class ColumnRun {
public:
    ColumnRun(ColumnKey key, std::size_t point, std::span<const double> y)
        : key_(key), y_(y), first_(point), last_(point), least_(point), most_(point)
    {
        if (y_[point] > 0.0)
            leastPositive_ = point;
    }

    const ColumnKey& Key() const { return key_; }

    void Add(std::size_t point)
    {
        const double y = y_[point];
        last_ = point;
        if (y < y_[least_])
            least_ = point;
        if (y > y_[most_])
            most_ = point;
        if (y > 0.0 && (!leastPositive_ || y < y_[*leastPositive_]))
            leastPositive_ = point;
    }

    // Appends the points kept, ascending, to `kept`.
    void KeepInto(std::vector<std::size_t>& kept) const
    {
        const auto start = static_cast<std::ptrdiff_t>(kept.size());
        kept.insert(kept.end(), {first_, least_, most_, last_});
        if (leastPositive_)
            kept.push_back(*leastPositive_);
        std::sort(kept.begin() + start, kept.end());
        kept.erase(std::unique(kept.begin() + start, kept.end()), kept.end());
    }

private:
    ColumnKey key_;
    std::span<const double> y_;
    std::size_t first_;
    std::size_t last_;
    std::size_t least_;
    std::size_t most_;
    std::optional<std::size_t> leastPositive_;
};

// The columns of the whole curve, between its first and its last point the
// axis can show; nullopt when there is none.
std::optional<Columns> WholeCurveColumns(std::span<const double> x, const CurveResolution& resolution)
{
    std::optional<double> first;
    std::optional<double> last;
    for (std::size_t i = 0; i < x.size() && !first; ++i)
        first = AxisPosition(x[i], resolution.logarithmic);
    for (std::size_t i = x.size(); i > 0 && !last; --i)
        last = AxisPosition(x[i - 1], resolution.logarithmic);
    if (!first || !last)
        return std::nullopt;
    return Columns{*first, *last, resolution.columns};
}

// The columns of the range shown; the whole curve's when the range is not
// one the axis can show.
Columns ShownColumns(const Columns& whole, const CurveResolution& resolution)
{
    const std::optional<double> least = AxisPosition(resolution.least, resolution.logarithmic);
    const std::optional<double> most = AxisPosition(resolution.most, resolution.logarithmic);
    if (!least || !most || !(*least < *most))
        return whole;
    return Columns{*least, *most, resolution.columns};
}

// The indices of the points kept.
std::vector<std::size_t> KeptPoints(std::span<const double> x, std::span<const double> y, const Columns& whole,
                                    const Columns& shown, bool logarithmic)
{
    std::vector<std::size_t> kept;
    std::optional<ColumnRun> run;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const std::optional<double> position = AxisPosition(x[i], logarithmic);
        if (!position || !std::isfinite(y[i])) {
            // Not drawn, or a break in the line: kept as it is.
            if (run)
                run->KeepInto(kept);
            run.reset();
            kept.push_back(i);
            continue;
        }
        const ColumnKey key = shown.Holds(*position) ? ColumnKey{true, shown.Of(*position)}
                                                     : ColumnKey{false, whole.Of(*position)};
        if (run && run->Key() == key) {
            run->Add(i);
            continue;
        }
        if (run)
            run->KeepInto(kept);
        run.emplace(key, i, y);
    }
    if (run)
        run->KeepInto(kept);
    return kept;
}

}  // namespace

std::vector<std::size_t> PointsAtResolution(std::span<const double> x, std::span<const double> y,
                                            const CurveResolution& resolution)
{
    const auto every = [&] {
        std::vector<std::size_t> points(std::min(x.size(), y.size()));
        std::iota(points.begin(), points.end(), std::size_t{0});
        return points;
    };
    if (resolution.columns <= 0 || x.size() != y.size() ||
        std::adjacent_find(x.begin(), x.end(), [](double a, double b) { return b < a; }) != x.end())
        return every();
    const std::optional<Columns> whole = WholeCurveColumns(x, resolution);
    if (!whole)
        return every();
    return KeptPoints(x, y, *whole, ShownColumns(*whole, resolution), resolution.logarithmic);
}

std::vector<std::size_t> PointsAtResolution(const Curve& curve, const CurveResolution& resolution)
{
    return PointsAtResolution(curve.x, curve.y, resolution);
}

Curve CurveAtResolution(const Curve& curve, const CurveResolution& resolution)
{
    const std::vector<std::size_t> kept = PointsAtResolution(curve, resolution);
    if (kept.size() == curve.x.size() || curve.x.size() != curve.y.size())
        return curve;
    Curve cut{curve.name, {}, {}};
    cut.x.reserve(kept.size());
    cut.y.reserve(kept.size());
    for (const std::size_t i : kept) {
        cut.x.push_back(curve.x[i]);
        cut.y.push_back(curve.y[i]);
    }
    return cut;
}

CurveResolution GraphCurveResolution(const VGLGraphWidget& graph, bool whole)
{
    CurveResolution resolution;
    // Not shown yet, and so not laid out: no wider than the screen.
    const bool laidOut = graph.isVisible() || graph.screen() == nullptr;
    const int width = laidOut ? graph.width() : graph.screen()->size().width();
    const double axesBox = width * graph.GetGraphSize().x() / 100;  // percent of the graph
    resolution.columns = static_cast<int>(std::ceil(axesBox * graph.devicePixelRatioF()));
    const AxisData& x = graph.GetActiveLayer()->GetAxis(0)->GetAxisData();
    resolution.logarithmic = x.IsLogarithmic();
    if (!whole) {
        resolution.least = x.GetMin();
        resolution.most = x.GetMax();
    }
    return resolution;
}
