#include "plot/curve_resolution.h"

#include "plot/axis.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"
#include "plot/plot_data.h"

#include <QScreen>

#include <algorithm>
#include <bit>
#include <cstdint>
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
    // The column of any position, the columns carried on beyond the stretch.
    double Beyond(double position) const
    {
        if (Holds(position) || !(to > from))
            return double(Of(position));
        return std::floor((position - from) / (to - from) * count);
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

// The values' extent along the axis, between the least and the greatest it
// can show, cut into `count`; nullopt when it shows none, or once the stop
// is seen. The positions are taken after the pass, which a logarithm at
// every value would slow.
std::optional<Columns> ExtentOf(std::span<const double> values, bool logarithmic, int count, CutLooks& looks)
{
    double least = std::numeric_limits<double>::infinity();
    double greatest = -std::numeric_limits<double>::infinity();
    for (const double value : values) {
        if (looks.Stopped())
            return std::nullopt;
        if (AxisShows(value, logarithmic)) {
            least = std::min(least, value);
            greatest = std::max(greatest, value);
        }
    }
    if (!(least <= greatest))
        return std::nullopt;
    return Columns{*AxisPosition(least, logarithmic), *AxisPosition(greatest, logarithmic), count};
}

// The range shown, least ... most, cut as the extent is; the extent when
// the range is not one the axis can show.
Columns ShownOr(const Columns& extent, double least, double most, bool logarithmic)
{
    const std::optional<double> from = AxisPosition(least, logarithmic);
    const std::optional<double> to = AxisPosition(most, logarithmic);
    if (!from || !to || !(*from < *to))
        return extent;
    return Columns{*from, *to, extent.count};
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
// nullopt once more than `most` are, or once the stop is seen.
std::optional<std::vector<std::size_t>> PointsOfColumnRuns(std::span<const double> x, std::span<const double> y,
                                                           const CutColumns& columns, std::size_t most,
                                                           CutLooks& looks)
{
    LineCut cut(y);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (looks.Stopped())
            return std::nullopt;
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

// A point's pixel in the axes box, the box's pixels carried on beyond it.
struct Pixel {
    double column = 0.0;
    double row = 0.0;
};

// The axes box's pixels, and those around it as far again on every side,
// each with a number of its own.
class PixelGrid {
public:
    PixelGrid(const Columns& across, const Columns& up, bool xLogarithmic, bool yLogarithmic)
        : across_(across), up_(up), xLogarithmic_(xLogarithmic), yLogarithmic_(yLogarithmic)
    {
    }

    // Nullopt for a point the axes cannot show.
    std::optional<Pixel> Of(double x, double y) const
    {
        const std::optional<double> xPosition = AxisPosition(x, xLogarithmic_);
        const std::optional<double> yPosition = AxisPosition(y, yLogarithmic_);
        if (!xPosition || !yPosition)
            return std::nullopt;
        return Pixel{across_.Beyond(*xPosition), up_.Beyond(*yPosition)};
    }

    // Whether the pixel has a number: it lies in the box or around it.
    bool Numbers(const Pixel& pixel) const { return Near(pixel.column, across_.count) && Near(pixel.row, up_.count); }
    bool NumbersColumn(double column) const { return Near(column, across_.count); }

    // The pixel's number, below 2^31: only for pixels Numbers() holds.
    std::uint64_t Number(double column, double row) const
    {
        const auto columnAround = static_cast<std::uint64_t>(column + across_.count);
        const auto rowAround = static_cast<std::uint64_t>(row + up_.count);
        return columnAround * 3 * static_cast<std::uint64_t>(up_.count) + rowAround;
    }

    // The pixels of the box, numbered from 0 when Numbers() holds of them.
    std::size_t BoxPixels() const
    {
        return numbered_ ? std::size_t(across_.count) * std::size_t(up_.count) : 0;
    }
    bool InBox(const Pixel& pixel) const
    {
        return pixel.column >= 0 && pixel.column < across_.count && pixel.row >= 0 && pixel.row < up_.count;
    }
    std::size_t BoxNumber(const Pixel& pixel) const
    {
        return std::size_t(pixel.column) * std::size_t(up_.count) + std::size_t(pixel.row);
    }

    // The box as an image of the curve's segments is made for.
    CurveImageFrame ImageFrame() const
    {
        const auto value = [](double position, bool logarithmic) {
            return logarithmic ? std::pow(10.0, position) : position;
        };
        return {value(across_.from, xLogarithmic_), value(across_.to, xLogarithmic_), value(up_.from, yLogarithmic_),
                value(up_.to, yLogarithmic_),       across_.count,                    up_.count};
    }

    // Whether two pixels lie on one side outside the box, where no line
    // between them shows.
    bool OutsideOnOneSide(const Pixel& a, const Pixel& b) const
    {
        const auto outside = [](double one, double other, int count) {
            return (one < 0 && other < 0) || (one >= count && other >= count);
        };
        return outside(a.column, b.column, across_.count) || outside(a.row, b.row, up_.count);
    }

private:
    bool Near(double pixel, int count) const
    {
        return numbered_ && pixel >= -count && pixel < 2.0 * count;
    }

    Columns across_;
    Columns up_;
    bool xLogarithmic_;
    bool yLogarithmic_;
    // The pixels around the box have numbers below 2^31.
    bool numbered_ = 9.0 * across_.count * up_.count < 2147483648.0;
};

// Keys seen, in a table of fixed room for `most` of them.
class SeenKeys {
public:
    explicit SeenKeys(std::size_t most) : slots_(std::bit_ceil(2 * most + 2), 0) {}

    // Whether the key, never 0, is seen for the first time; with room for
    // no more than `most` keys.
    bool FirstSeen(std::uint64_t key)
    {
        const std::size_t mask = slots_.size() - 1;
        constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ULL;  // 2^64 / golden ratio
        for (std::size_t slot = std::size_t((key * kSpread) >> 20) & mask;; slot = (slot + 1) & mask) {
            if (slots_[slot] == key)
                return false;
            if (slots_[slot] == 0) {
                slots_[slot] = key;
                return true;
            }
        }
    }

private:
    std::vector<std::uint64_t> slots_;
};

// The pixels of the box that parts of the line drawn so far end in.
class EndPixels {
public:
    explicit EndPixels(const PixelGrid& grid) : grid_(grid), drawn_(grid.BoxPixels()) {}

    // Whether the pixel is one, or lies outside the box, where it does not
    // show; without numbered pixels, none is.
    bool Drawn(const Pixel& pixel) const
    {
        if (!grid_.InBox(pixel))
            return true;
        return !drawn_.empty() && drawn_[grid_.BoxNumber(pixel)];
    }

    void Draw(const Pixel& pixel)
    {
        if (!drawn_.empty() && grid_.InBox(pixel))
            drawn_[grid_.BoxNumber(pixel)] = true;
    }

    // Whether the line between the two pixels, which covers them alone when
    // they touch, covers no pixel not drawn.
    bool Adds(const Pixel& a, const Pixel& b) const
    {
        const bool touching = std::abs(a.column - b.column) <= 1 && std::abs(a.row - b.row) <= 1;
        return !touching || !Drawn(a) || !Drawn(b);
    }

private:
    const PixelGrid& grid_;
    std::vector<bool> drawn_;
};

// The line drawn, a part at a time in the curve's order: a part that does
// not begin where the line drawn so far ends breaks the line there.
class DrawnLine {
public:
    // The part's points, ascending.
    void Add(std::span<const std::size_t> part)
    {
        if (!drawn_.points.empty() && drawn_.points.back() != part.front())
            drawn_.breaks.push_back(drawn_.points.back());
        for (const std::size_t point : part)
            if (drawn_.points.empty() || point != drawn_.points.back())
                drawn_.points.push_back(point);
    }

    std::size_t Count() const { return drawn_.points.size(); }
    PointsDrawn<std::size_t> Drawn() && { return std::move(drawn_); }

private:
    PointsDrawn<std::size_t> drawn_;
};

// The pixels of a run of points in one pixel column.
struct RunPixels {
    double column = 0.0;
    double leastRow = 0.0;
    double greatestRow = 0.0;
    bool numbered = true;  // every pixel has a number
    std::size_t points = 0;

    void Add(const Pixel& pixel, const PixelGrid& grid)
    {
        leastRow = points == 0 ? pixel.row : std::min(leastRow, pixel.row);
        greatestRow = points == 0 ? pixel.row : std::max(greatestRow, pixel.row);
        column = pixel.column;
        numbered = (points == 0 || numbered) && grid.Numbers(pixel);
        ++points;
    }
};

// The cut of a tangled curve: each segment from one point to the next, and
// each run of points in one pixel column, drawn once for the pixels it
// joins or spans, and not at all when it covers two touching pixels that
// parts drawn before end in.
class TangleCut {
public:
    TangleCut(std::span<const double> y, const PixelGrid& grid, std::size_t most)
        : y_(y), grid_(grid), seen_(most), ends_(grid)
    {
    }

    // A point the axes cannot show.
    void Break()
    {
        EndRun(false);
        previous_.reset();
    }

    // The next point, at that pixel.
    void Through(std::size_t point, const Pixel& pixel)
    {
        if (run_ && previous_->column == pixel.column && grid_.NumbersColumn(pixel.column)) {
            run_->Add(point);
            runPixels_.Add(pixel, grid_);
            previous_ = pixel;
            return;
        }
        const bool joined = previous_.has_value();
        EndRun(joined);
        if (joined)
            Segment(point - 1, *previous_, pixel);
        run_.emplace(ColumnKey{}, point, y_);
        runPixels_ = RunPixels();
        runPixels_.Add(pixel, grid_);
        runJoined_ = joined;
        previous_ = pixel;
    }

    std::size_t KeptSoFar() const { return line_.Count(); }

    PointsDrawn<std::size_t> Kept() &&
    {
        EndRun(false);
        return std::move(line_).Drawn();
    }

private:
    static constexpr std::uint64_t kSegmentKey = std::uint64_t(1) << 62;
    static constexpr std::uint64_t kRunKey = std::uint64_t(1) << 63;

    // From `point` to the next.
    void Segment(std::size_t point, const Pixel& from, const Pixel& to)
    {
        if (grid_.OutsideOnOneSide(from, to) || !ends_.Adds(from, to))
            return;
        if (grid_.Numbers(from) && grid_.Numbers(to)) {
            const std::uint64_t a = grid_.Number(from.column, from.row);
            const std::uint64_t b = grid_.Number(to.column, to.row);
            if (!seen_.FirstSeen(kSegmentKey | std::min(a, b) << 31 | std::max(a, b)))
                return;
        }
        const std::size_t ends[] = {point, point + 1};
        line_.Add(ends);
        ends_.Draw(from);
        ends_.Draw(to);
    }

    // The run's points drawn when the segments on either side do not draw
    // them all: a run of more than one point, or one alone.
    void EndRun(bool segmentFollows)
    {
        if (!run_)
            return;
        const bool alone = !runJoined_ && !segmentFollows;
        if ((runPixels_.points > 1 || alone) && !RunDrawnAlready()) {
            kept_.clear();
            run_->KeepInto(kept_);
            line_.Add(kept_);
            ends_.Draw({runPixels_.column, runPixels_.leastRow});
            ends_.Draw({runPixels_.column, runPixels_.greatestRow});
        }
        run_.reset();
    }

    // Whether the run's pixels are drawn by a run before it or lie outside
    // the box.
    bool RunDrawnAlready()
    {
        const Pixel least{runPixels_.column, runPixels_.leastRow};
        const Pixel greatest{runPixels_.column, runPixels_.greatestRow};
        if (grid_.OutsideOnOneSide(least, greatest) || !ends_.Adds(least, greatest))
            return true;
        if (!runPixels_.numbered)
            return false;
        const std::uint64_t a = grid_.Number(least.column, least.row);
        const std::uint64_t b = grid_.Number(greatest.column, greatest.row);
        return !seen_.FirstSeen(kRunKey | a << 31 | b);
    }

    std::span<const double> y_;
    const PixelGrid& grid_;
    SeenKeys seen_;
    EndPixels ends_;
    DrawnLine line_;
    std::optional<ColumnRun> run_;
    RunPixels runPixels_;
    bool runJoined_ = false;         // a segment from the point before joins the run
    std::optional<Pixel> previous_;  // the pixel of the point before, unless it breaks the line
    std::vector<std::size_t> kept_;
};

// The points of the tangled curve drawn through its own segments, each
// once at the grid's pixels; nullopt once more than `most` are kept, or
// once the stop is seen.
std::optional<PointsDrawn<std::size_t>> PointsOfTangle(std::span<const double> x, std::span<const double> y,
                                                       const PixelGrid& grid, std::size_t most, CutLooks& looks)
{
    TangleCut cut(y, grid, most);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (looks.Stopped())
            return std::nullopt;
        const std::optional<Pixel> pixel = grid.Of(x[i], y[i]);
        if (!pixel) {
            cut.Break();
            continue;
        }
        cut.Through(i, *pixel);
        if (cut.KeptSoFar() > most)
            return std::nullopt;
    }
    return std::move(cut).Kept();
}

// The curve's points at the grid's pixels, as its image takes them.
class GridPixels final : public CurvePointPixels {
public:
    GridPixels(std::span<const double> x, std::span<const double> y, const PixelGrid& grid)
        : x_(x), y_(y), grid_(grid)
    {
    }

    std::size_t Count() const override { return x_.size(); }
    std::optional<std::pair<double, double>> Of(std::size_t point) const override
    {
        if (const std::optional<Pixel> pixel = grid_.Of(x_[point], y_[point]))
            return std::pair{pixel->column, pixel->row};
        return std::nullopt;
    }

private:
    std::span<const double> x_;
    std::span<const double> y_;
    const PixelGrid& grid_;
};

// The pixels along an axis of an image of the curve's segments, and of its
// point grid, at the resolution: `count`, or the most it allows.
int ImagePixels(int count, const CurveResolution& resolution)
{
    return resolution.mostImageSide > 0 ? std::min(count, resolution.mostImageSide) : count;
}

Columns ImageColumns(Columns columns, const CurveResolution& resolution)
{
    columns.count = ImagePixels(columns.count, resolution);
    return columns;
}

// The range a grid frames along one axis: the one shown, else the
// values' own; nullopt when the axis shows none of them.
std::optional<AxisFrame> GridFrame(std::span<const double> values, double least, double most, bool logarithmic,
                                   CutLooks& looks)
{
    const std::optional<Columns> extent = ExtentOf(values, logarithmic, 1, looks);
    if (!extent)
        return std::nullopt;
    const Columns shown = ShownOr(*extent, least, most, logarithmic);
    // A single value: a range about it.
    const double half = shown.from < shown.to ? 0.0 : std::max(std::abs(shown.from), 1.0);
    return AxisFrame{shown.from - half, shown.to + half, logarithmic};
}

}  // namespace

std::shared_ptr<const CurvePointGrid> GridAtResolution(std::span<const double> x, std::span<const double> y,
                                                       const CurveResolution& resolution, bool listPoints,
                                                       const CutStop& stop)
{
    if (resolution.columns <= 0 || x.size() != y.size())
        return nullptr;
    CutLooks looks(stop);
    const std::optional<AxisFrame> across =
        GridFrame(x, resolution.least, resolution.most, resolution.logarithmic, looks);
    const std::optional<AxisFrame> up =
        GridFrame(y, resolution.yLeast, resolution.yMost, resolution.yLogarithmic, looks);
    if (looks.Seen())
        return nullptr;
    const int rows = resolution.rows > 0 ? resolution.rows : resolution.columns;
    return MakeCurvePointGrid(x, y, across.value_or(AxisFrame{0.0, 1.0, resolution.logarithmic}),
                              up.value_or(AxisFrame{0.0, 1.0, resolution.yLogarithmic}),
                              ImagePixels(resolution.columns, resolution), ImagePixels(rows, resolution),
                              resolution.symbolInterval, listPoints, stop);
}

PointsDrawn<std::size_t> PointsAtResolution(std::span<const double> x, std::span<const double> y,
                                            const CurveResolution& resolution, const CutStop& stop)
{
    const auto every = [&] {
        PointsDrawn<std::size_t> drawn;
        drawn.points.resize(std::min(x.size(), y.size()));
        std::iota(drawn.points.begin(), drawn.points.end(), std::size_t{0});
        return drawn;
    };
    if (resolution.columns <= 0 || x.size() != y.size())
        return every();
    CutLooks looks(stop);
    const auto counted = [&looks](PointsDrawn<std::size_t> drawn) {
        drawn.stopped = drawn.stopped || looks.Seen();
        drawn.pointsGoneThrough += std::size_t(looks.Points());
        return drawn;
    };
    const std::optional<Columns> whole = ExtentOf(x, resolution.logarithmic, resolution.columns, looks);
    if (looks.Seen())
        return counted({});
    if (!whole)
        return every();
    const Columns shown = ShownOr(*whole, resolution.least, resolution.most, resolution.logarithmic);
    const CutColumns columns{*whole, shown, resolution.logarithmic};
    const std::size_t most = kMostKeptAColumn * static_cast<std::size_t>(resolution.columns);
    std::optional<std::vector<std::size_t>> kept = PointsOfColumnRuns(x, y, columns, most, looks);
    if (looks.Seen())
        return counted({});
    if (kept)
        return counted({std::move(*kept), {}, nullptr});
    const int rows = resolution.rows > 0 ? resolution.rows : resolution.columns;
    const std::optional<Columns> height = ExtentOf(y, resolution.yLogarithmic, rows, looks);
    if (looks.Seen())
        return counted({});
    if (!height)
        return every();
    const Columns up = ShownOr(*height, resolution.yLeast, resolution.yMost, resolution.yLogarithmic);
    const PixelGrid grid(shown, up, resolution.logarithmic, resolution.yLogarithmic);
    std::optional<PointsDrawn<std::size_t>> drawn = PointsOfTangle(x, y, grid, most, looks);
    if (looks.Seen())
        return counted({});
    if (drawn)
        return counted(std::move(*drawn));
    const PixelGrid imagePixels(ImageColumns(shown, resolution), ImageColumns(up, resolution), resolution.logarithmic,
                                resolution.yLogarithmic);
    PointsDrawn<std::size_t> image;
    image.image = ImageOfSegments(GridPixels(x, y, imagePixels), imagePixels.ImageFrame(), stop);
    image.stopped = image.image->stopped;
    image.pointsGoneThrough = image.image->pointsFollowed;
    return counted(std::move(image));
}

PointsDrawn<std::size_t> PointsAtResolution(const Curve& curve, const CurveResolution& resolution,
                                            const CutStop& stop)
{
    return PointsAtResolution(curve.x, curve.y, resolution, stop);
}

PointsDrawn<int> DrawnPointsAtResolution(std::span<const double> x, std::span<const double> y,
                                         const CurveResolution& resolution, const CutStop& stop)
{
    PointsDrawn<std::size_t> drawn = PointsAtResolution(x, y, resolution, stop);
    if (drawn.stopped)
        return {{}, {}, nullptr, nullptr, true, drawn.pointsGoneThrough};
    if (drawn.points.size() == x.size() && drawn.breaks.empty())
        return {{}, {}, nullptr, nullptr, false, drawn.pointsGoneThrough};
    // Picks of a curve drawn through its points go by those points; its
    // symbols, as an image's, go by the grid, which need not list them.
    const bool image = drawn.image != nullptr;
    std::shared_ptr<const CurvePointGrid> grid = GridAtResolution(x, y, resolution, image, stop);
    if (grid == nullptr)
        return {{}, {}, nullptr, nullptr, true, drawn.pointsGoneThrough};
    if (image)
        return {{}, {}, std::move(drawn.image), std::move(grid), false, drawn.pointsGoneThrough};
    return {std::vector<int>(drawn.points.begin(), drawn.points.end()),
            std::vector<int>(drawn.breaks.begin(), drawn.breaks.end()), nullptr, std::move(grid), false,
            drawn.pointsGoneThrough};
}

PointsDrawn<int> DrawnPointsAtResolution(const Curve& curve, const CurveResolution& resolution,
                                         const CutStop& stop)
{
    return DrawnPointsAtResolution(curve.x, curve.y, resolution, stop);
}

Curve CurveAtResolution(const Curve& curve, const CurveResolution& resolution)
{
    const PointsDrawn<std::size_t> drawn = PointsAtResolution(curve, resolution);
    if ((drawn.points.size() == curve.x.size() && drawn.breaks.empty()) || drawn.image ||
        curve.x.size() != curve.y.size())
        return curve;
    Curve cut{curve.name, {}, {}};
    cut.x.reserve(drawn.points.size() + drawn.breaks.size());
    cut.y.reserve(drawn.points.size() + drawn.breaks.size());
    auto nextBreak = drawn.breaks.begin();
    for (const std::size_t i : drawn.points) {
        cut.x.push_back(curve.x[i]);
        cut.y.push_back(curve.y[i]);
        if (nextBreak != drawn.breaks.end() && *nextBreak == i) {
            cut.x.push_back(kMissingValue);
            cut.y.push_back(kMissingValue);
            ++nextBreak;
        }
    }
    return cut;
}

CurveResolution GraphCurveResolution(const VGLGraphWidget& graph, bool whole)
{
    CurveResolution resolution;
    // Not shown yet, and so not laid out: no wider than the screen.
    const bool laidOut = graph.isVisible() || graph.screen() == nullptr;
    const int width = laidOut ? graph.width() : graph.screen()->size().width();
    const int height = laidOut ? graph.height() : graph.screen()->size().height();
    const double axesBox = width * graph.GetGraphSize().x() / 100;  // percent of the graph
    resolution.columns = static_cast<int>(std::ceil(axesBox * graph.devicePixelRatioF()));
    const AxisData& x = graph.GetActiveLayer()->GetAxis(0)->GetAxisData();
    resolution.logarithmic = x.IsLogarithmic();
    const double axesHeight = height * graph.GetGraphSize().y() / 100;
    resolution.rows = static_cast<int>(std::ceil(axesHeight * graph.devicePixelRatioF()));
    const AxisData& y = graph.GetActiveLayer()->GetAxis(1)->GetAxisData();
    resolution.yLogarithmic = y.IsLogarithmic();
    if (!whole) {
        resolution.least = x.GetMin();
        resolution.most = x.GetMax();
        resolution.yLeast = y.GetMin();
        resolution.yMost = y.GetMax();
    }
    return resolution;
}

CurveResolution PlotCurveResolution(const VGLGraphWidget& graph, const VPlotData& plot, bool whole)
{
    CurveResolution resolution = GraphCurveResolution(graph, whole);
    resolution.symbolInterval = SymbolCount::SymbolStep(plot.GetSymbolInterval());
    return resolution;
}
