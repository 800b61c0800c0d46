#include "plot/curve_resolution.h"

#include "plot/axis.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"

#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <span>

namespace {

// Whether the axis can show x.
bool AxisShows(double x, bool logarithmic)
{
    return std::isfinite(x) && !IsMissingValue(x) && (!logarithmic || x > 0.0);
}

// Where x lies along the axis; nullopt for a value the axis cannot show.
std::optional<double> AxisPosition(double x, bool logarithmic)
{
    if (!AxisShows(x, logarithmic))
        return std::nullopt;
    return logarithmic ? std::log10(x) : x;
}

// Whether a point of that y is drawn rather than a break in the line.
bool YIsDrawn(double y)
{
    return std::isfinite(y) && !IsMissingValue(y);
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
// those of the whole curve before or after it (a line between points on
// either side would cross the range shown).
struct ColumnKey {
    enum class Side { Before, Shown, After };
    Side side = Side::Shown;
    long long column = 0;
    bool operator==(const ColumnKey&) const = default;
};

// The columns a curve is cut into.
struct CutColumns {
    Columns whole;
    Columns shown;
    bool logarithmic = false;

    ColumnKey KeyOf(double position) const
    {
        if (shown.Holds(position))
            return {ColumnKey::Side::Shown, shown.Of(position)};
        return {position < shown.from ? ColumnKey::Side::Before : ColumnKey::Side::After, whole.Of(position)};
    }
    std::size_t Count() const { return std::size_t(shown.count) + 2 * std::size_t(whole.count); }
    // 0 ... Count() - 1.
    std::size_t IndexOf(const ColumnKey& key) const
    {
        const auto column = static_cast<std::size_t>(key.column);
        switch (key.side) {
        case ColumnKey::Side::Shown:
            return column;
        case ColumnKey::Side::Before:
            return std::size_t(shown.count) + column;
        case ColumnKey::Side::After:
            break;
        }
        return std::size_t(shown.count) + std::size_t(whole.count) + column;
    }
};

// Points of one column, as they come, and the ones kept of them.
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

// The columns of the whole curve, between the least and the greatest x the
// axis can show; nullopt when there is none. Their positions are taken
// after the pass, which a logarithm at every point would slow.
std::optional<Columns> WholeCurveColumns(std::span<const double> x, const CurveResolution& resolution)
{
    double least = std::numeric_limits<double>::infinity();
    double greatest = -std::numeric_limits<double>::infinity();
    for (const double value : x) {
        if (AxisShows(value, resolution.logarithmic)) {
            least = std::min(least, value);
            greatest = std::max(greatest, value);
        }
    }
    if (!(least <= greatest))
        return std::nullopt;
    return Columns{*AxisPosition(least, resolution.logarithmic), *AxisPosition(greatest, resolution.logarithmic),
                   resolution.columns};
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

// The cut of the line as it is followed, point after point.
class LineCut {
public:
    explicit LineCut(std::span<const double> y) : y_(y) {}

    // A point that breaks the line: kept, unless it follows another.
    void Break(std::size_t point)
    {
        EndRun();
        if (!breaking_)
            kept_.push_back(point);
        breaking_ = true;
    }

    // A point drawn, in the column of that key.
    void Through(std::size_t point, const ColumnKey& key)
    {
        breaking_ = false;
        if (run_ && run_->Key() == key) {
            run_->Add(point);
            return;
        }
        EndRun();
        run_.emplace(key, point, y_);
    }

    std::size_t KeptSoFar() const { return kept_.size(); }

    std::vector<std::size_t> Kept() &&
    {
        EndRun();
        return std::move(kept_);
    }

private:
    void EndRun()
    {
        if (run_)
            run_->KeepInto(kept_);
        run_.reset();
    }

    std::span<const double> y_;
    std::vector<std::size_t> kept_;
    std::optional<ColumnRun> run_;
    bool breaking_ = false;
};

// The indices of the points kept of the runs of points within one column;
// nullopt once more than `most` are.
std::optional<std::vector<std::size_t>> PointsOfColumnRuns(std::span<const double> x, std::span<const double> y,
                                                           const CutColumns& columns, std::size_t most)
{
    LineCut cut(y);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const std::optional<double> position = AxisPosition(x[i], columns.logarithmic);
        if (!position || !YIsDrawn(y[i])) {
            cut.Break(i);
            continue;
        }
        cut.Through(i, columns.KeyOf(*position));
        if (cut.KeptSoFar() > most)
            return std::nullopt;
    }
    return std::move(cut).Kept();
}

// The points given, ascending, with the first break of the line between
// two of them (and after the last) kept too.
std::vector<std::size_t> WithBreaksBetween(const std::vector<std::size_t>& points, std::span<const double> x,
                                           std::span<const double> y, bool logarithmic)
{
    std::vector<std::size_t> kept;
    kept.reserve(2 * points.size() + 1);
    bool breaking = false;  // at the point `breakAt`, since the last point kept
    std::size_t breakAt = 0;
    auto next = points.begin();
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (next != points.end() && *next == i) {
            if (breaking)
                kept.push_back(breakAt);
            breaking = false;
            kept.push_back(i);
            ++next;
        } else if (!breaking && !(AxisShows(x[i], logarithmic) && YIsDrawn(y[i]))) {
            breaking = true;
            breakAt = i;
        }
    }
    if (breaking)
        kept.push_back(breakAt);
    return kept;
}

// The indices of each column's first, last, least, greatest and least
// positive points of all, with the breaks between them.
std::vector<std::size_t> PointsOfColumnEnvelopes(std::span<const double> x, std::span<const double> y,
                                                 const CutColumns& columns)
{
    std::vector<std::optional<ColumnRun>> envelopes(columns.Count());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const std::optional<double> position = AxisPosition(x[i], columns.logarithmic);
        if (!position || !YIsDrawn(y[i]))
            continue;
        const ColumnKey key = columns.KeyOf(*position);
        std::optional<ColumnRun>& envelope = envelopes[columns.IndexOf(key)];
        if (envelope)
            envelope->Add(i);
        else
            envelope.emplace(key, i, y);
    }
    std::vector<std::size_t> points;
    for (const std::optional<ColumnRun>& envelope : envelopes) {
        if (envelope)
            envelope->KeepInto(points);
    }
    std::sort(points.begin(), points.end());
    return WithBreaksBetween(points, x, y, columns.logarithmic);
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
    if (resolution.columns <= 0 || x.size() != y.size())
        return every();
    const std::optional<Columns> whole = WholeCurveColumns(x, resolution);
    if (!whole)
        return every();
    const CutColumns columns{*whole, ShownColumns(*whole, resolution), resolution.logarithmic};
    const std::size_t most = kMostKeptAColumn * static_cast<std::size_t>(resolution.columns);
    if (std::optional<std::vector<std::size_t>> kept = PointsOfColumnRuns(x, y, columns, most))
        return std::move(*kept);
    return PointsOfColumnEnvelopes(x, y, columns);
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
