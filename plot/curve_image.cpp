#include "plot/curve_image.h"

#include "plot/cell_texture.h"
#include "plot/line_plot_vertices.h"
#include "plot/started_thread.h"

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <utility>

namespace {

// How far beyond the box a segment's ends are followed as they are: the
// steps of a segment from farther are those of its part this near, which
// keeps them in exact integers.
constexpr double kFarthest = 1099511627776.0;  // 2^40 pixels

// Spans below which the products of Bresenham's steps fit in 64 bits, whose
// division is many times quicker than that of 128.
constexpr std::int64_t kSmallSpan = std::int64_t(1) << 30;

bool Near(double pixel, int count)
{
    return pixel >= -kFarthest && pixel <= count + kFarthest;
}

// The part of the segment from `a` to `b` within kFarthest of the box of
// `columns` by `rows`; false when none is.
bool ClipNear(std::pair<double, double>& a, std::pair<double, double>& b, int columns, int rows)
{
    double enter = 0.0;
    double leave = 1.0;
    const double dc = b.first - a.first;
    const double dr = b.second - a.second;
    const auto bound = [&](double towards, double room) {
        if (towards == 0.0)
            return room >= 0.0;
        const double t = room / towards;
        if (towards < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        return enter <= leave;
    };
    if (!bound(-dc, a.first + kFarthest) || !bound(dc, columns + kFarthest - a.first) ||
        !bound(-dr, a.second + kFarthest) || !bound(dr, rows + kFarthest - a.second))
        return false;
    const std::pair<double, double> from = a;
    a = {std::round(from.first + enter * dc), std::round(from.second + enter * dr)};
    b = {std::round(from.first + leave * dc), std::round(from.second + leave * dr)};
    return true;
}

}  // namespace

CurveImage ClearCurveImage(const CurveImageFrame& frame)
{
    CurveImage image;
    image.frame = frame;
    image.covered.assign(std::size_t(std::max(frame.columns, 0)) * std::size_t(std::max(frame.rows, 0)), 0);
    image.madeOn = std::this_thread::get_id();
    return image;
}

std::vector<CoveredColumnRows> CoveredRowsOfEachColumn(const CurveImage& image)
{
    const int columns = std::max(image.frame.columns, 0);
    const int rows = std::max(image.frame.rows, 0);
    std::vector<CoveredColumnRows> each(std::size_t(columns), CoveredColumnRows{0, -1, -1});
    // Row by row, as the image lies in memory.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!image.Covers(column, row))
                continue;
            CoveredColumnRows& rowsOf = each[std::size_t(column)];
            rowsOf.lowest = rowsOf.lowest < 0 ? row : rowsOf.lowest;
            rowsOf.highest = row;
        }
    }
    std::vector<CoveredColumnRows> covered;
    for (int column = 0; column < columns; ++column) {
        if (each[std::size_t(column)].lowest >= 0)
            covered.push_back({column, each[std::size_t(column)].lowest, each[std::size_t(column)].highest});
    }
    return covered;
}

CurveImagePainter::CurveImagePainter(CurveImage& image, CoveredBlocks& blocks)
    : image_(image), blocks_(blocks), looks_(image, blocks)
{
}

void CurveImagePainter::From(double column, double row)
{
    if (!std::isfinite(column) || !std::isfinite(row))
        return;  // a break, as Through takes it
    previousAt_ = {column, row};
    // Joined to the point before it: never a point alone.
    pieceLength_ = 2;
}

void CurveImagePainter::Through(double column, double row)
{
    if (!std::isfinite(column) || !std::isfinite(row)) {
        Break();
        return;
    }
    const std::pair<double, double> to{column, row};
    looks_.PointFollowed();
    if (pieceLength_ > 0)
        Segment(previousAt_, to);
    previousAt_ = to;
    ++pieceLength_;
}

void CurveImagePainter::Break()
{
    if (pieceLength_ == 1)
        Segment(previousAt_, previousAt_);
    pieceLength_ = 0;
}

void CurveImagePainter::End(bool goesOn)
{
    if (goesOn)
        pieceLength_ = 0;
    else
        Break();
}

void CurveImagePainter::Segment(std::pair<double, double> from, std::pair<double, double> to)
{
    const CurveImageFrame& frame = image_.frame;
    const bool near = Near(from.first, frame.columns) && Near(from.second, frame.rows) &&
                      Near(to.first, frame.columns) && Near(to.second, frame.rows);
    if (!near && !ClipNear(from, to, frame.columns, frame.rows))
        return;
    Pixel a{std::int64_t(from.first), std::int64_t(from.second)};
    Pixel b{std::int64_t(to.first), std::int64_t(to.second)};
    if (b < a)
        std::swap(a, b);
    Steps(a, b);
}

namespace {

// The first step of a segment `major` steps long at which it is `offset`
// pixels on along the other axis, which it spans `minor` of (0 < offset <=
// minor <= major): after k steps it is floor((2 * minor * k + major) /
// (2 * major)) on, where Bresenham's error term has brought it.
std::int64_t FirstStepAt(std::int64_t offset, std::int64_t major, std::int64_t minor)
{
    if (major < kSmallSpan) {
        const std::int64_t at = 2 * major * offset - major;
        return (at + 2 * minor - 1) / (2 * minor);
    }
    const __int128 at = static_cast<__int128>(2) * major * offset - major;
    return static_cast<std::int64_t>((at + 2 * minor - 1) / (2 * minor));
}

// floor(where / period) and what is left, `where` not negative.
std::pair<std::int64_t, std::int64_t> Divided(__int128 where, std::int64_t period)
{
    if (where < kSmallSpan * kSmallSpan)
        return {std::int64_t(where) / period, std::int64_t(where) % period};
    return {std::int64_t(where / period), std::int64_t(where % period)};
}

// Along the axis a segment spans more of (major) and the other.
struct Axis {
    std::int64_t from = 0;    // the pixel of the segment's lesser end
    std::int64_t span = 0;    // the pixels to its other end, never negative
    std::int64_t step = 1;    // +1 or -1 towards the other end
    std::int64_t least = 0;   // the pixels painted: least ... most - 1
    std::int64_t most = 0;
};

}  // namespace

// A segment as Bresenham's steps follow it from the pixel of its lesser end
// `from`: one pixel a step along the axis it spans more of (major; across
// on a tie), and on the other (minor) once the error term, which rises by
// `rise` a step, reaches the period.
struct CurveImagePainter::Line {
    Pixel from;
    bool alongRows = true;    // major: across
    std::int64_t rowStep = 1;  // +1 or -1 towards the other end
    std::int64_t rise = 0;     // 2 * the minor span
    std::int64_t period = 0;   // 2 * the major span

    StepWay Way() const
    {
        if (alongRows)
            return rowStep > 0 ? StepWay::kAcrossUp : StepWay::kAcrossDown;
        return rowStep > 0 ? StepWay::kUpRight : StepWay::kDownRight;
    }
    std::int64_t Column(std::int64_t step, std::int64_t offset) const
    {
        return from.column + (alongRows ? step : offset);
    }
    std::int64_t Row(std::int64_t step, std::int64_t offset) const
    {
        return from.row + rowStep * (alongRows ? offset : step);
    }
    // Where the walk is `steps` on from `at`.
    Step Advanced(const Step& at, std::int64_t steps) const;
    // Where the walk is a step on from `at`.
    Step Next(const Step& at) const;
    // The steps from that pixel on that stay within its line of blocks
    // along the major axis (a column of blocks for a segment stepping
    // across, a row for one stepping up or down).
    std::int64_t StepsInBlockLine(std::int64_t column, std::int64_t row) const
    {
        constexpr std::int64_t kWithinBlock = kBlockSide - 1;
        if (alongRows)
            return kBlockSide - (column & kWithinBlock);
        return rowStep > 0 ? kBlockSide - (row & kWithinBlock) : (row & kWithinBlock) + 1;
    }
};

// Where a line's walk is after `step` steps: `offset` pixels on along the
// minor axis, its error term less the period (it carries once that
// reaches 0).
struct CurveImagePainter::Step {
    std::int64_t step = 0;
    std::int64_t offset = 0;
    std::int64_t error = 0;
};

CurveImagePainter::Step CurveImagePainter::Line::Advanced(const Step& at, std::int64_t steps) const
{
    const auto [carried, remainder] = Divided(static_cast<__int128>(rise) * steps + at.error + period, period);
    return {at.step + steps, at.offset + carried, remainder - period};
}

CurveImagePainter::Step CurveImagePainter::Line::Next(const Step& at) const
{
    Step next{at.step + 1, at.offset, at.error + rise};
    if (next.error >= 0) {
        next.error -= period;
        ++next.offset;
    }
    return next;
}

// Bresenham's steps from `a` to `b` that lie in the box: one pixel a step
// along the axis the segment spans more of (across on a tie), and on the
// other as FirstStepAt says.
void CurveImagePainter::Steps(const Pixel& a, const Pixel& b)
{
    const std::int64_t rowStep = b.row >= a.row ? 1 : -1;
    const Axis across{a.column, b.column - a.column, 1, 0, image_.frame.columns};
    const Axis up{a.row, std::abs(b.row - a.row), rowStep, 0, image_.frame.rows};
    const bool alongRows = across.span >= up.span;
    const Axis& major = alongRows ? across : up;
    const Axis& minor = alongRows ? up : across;
    if (major.span == 0) {
        Cover(a.column, a.row);
        return;
    }
    // The steps whose pixel lies within the pixels painted on either axis.
    const auto offsets = [](const Axis& axis) {
        const std::int64_t near = axis.step > 0 ? axis.least - axis.from : axis.from - (axis.most - 1);
        const std::int64_t far = axis.step > 0 ? axis.most - 1 - axis.from : axis.from - axis.least;
        return std::pair{std::max<std::int64_t>(near, 0), std::min(far, axis.span)};
    };
    const auto [majorFirst, majorLast] = offsets(major);
    const auto [minorFirst, minorLast] = offsets(minor);
    if (majorFirst > majorLast || minorFirst > minorLast)
        return;
    const std::int64_t first =
        std::max(majorFirst, minorFirst == 0 ? 0 : FirstStepAt(minorFirst, major.span, minor.span));
    const std::int64_t last =
        std::min(majorLast, minorLast == minor.span ? major.span
                                                    : FirstStepAt(minorLast + 1, major.span, minor.span) - 1);
    if (first > last)
        return;
    const Line line{a, alongRows, rowStep, 2 * minor.span, 2 * major.span};
    // From its lesser end, the error term is half the period short of a
    // carry.
    const auto [offset, remainder] =
        first == 0 ? std::pair<std::int64_t, std::int64_t>{0, major.span}
                   : Divided(static_cast<__int128>(line.rise) * first + major.span, line.period);
    Walk(line, Step{first, offset, remainder - line.period}, last - first + 1);
}

// The next `steps` steps from `at`: a line of blocks at a time through
// blocks not known covered, each step painting its pixel, and at once past
// the lines of blocks ahead whose blocks the segment crosses are all known
// covered.
void CurveImagePainter::Walk(const Line& line, Step at, std::int64_t steps)
{
    const StepWay way = line.Way();
    while (steps > 0) {
        const std::int64_t column = line.Column(at.step, at.offset);
        const std::int64_t row = line.Row(at.step, at.offset);
        const std::int64_t inBlockLine = line.StepsInBlockLine(column, row);
        ++image_.blockLooks;
        if (const int ahead = looks_.CoveredAhead(way, column, row); ahead > 0) {
            const std::int64_t skipped = inBlockLine + (ahead - 1) * kBlockSide;
            if (skipped >= steps)
                return;  // covered to its end: where it ends is of no use
            at = line.Advanced(at, skipped);
            steps -= skipped;
            continue;
        }
        const std::int64_t painted = std::min(steps, inBlockLine);
        const Step last = Paint(line, at, painted);
        const std::int64_t lastRow = line.Row(last.step, last.offset);
        looks_.Painted({column, line.Column(last.step, last.offset), std::min(row, lastRow), std::max(row, lastRow)},
                       painted);
        at = line.Next(last);
        steps -= painted;
    }
}

// `steps` steps from `at`, each covering its pixel; where the last is. A
// step takes the carry by its sign bit, never by a branch: whether it
// carries is as likely as not on most slopes, which no branch predicts.
CurveImagePainter::Step CurveImagePainter::Paint(const Line& line, const Step& at, std::int64_t steps)
{
    const std::int64_t columns = image_.frame.columns;
    const std::int64_t majorStride = line.alongRows ? 1 : line.rowStep * columns;
    const std::int64_t minorStride = line.alongRows ? line.rowStep * columns : 1;
    std::int64_t pixel = line.Row(at.step, at.offset) * columns + line.Column(at.step, at.offset);
    std::int64_t error = at.error;
    std::int64_t offset = at.offset;
    unsigned char* const covered = image_.covered.data();
    for (std::int64_t k = 1;; ++k) {
        covered[pixel] = 1;
        if (k == steps)
            break;
        error += line.rise;
        const std::int64_t carries = ~(error >> 63);  // all ones once it reaches 0
        error -= line.period & carries;
        offset -= carries;
        pixel += majorStride + (minorStride & carries);
    }
    image_.pixelsStepped += std::size_t(steps);
    return {at.step + steps - 1, offset, error};
}

void CurveImagePainter::Cover(std::int64_t column, std::int64_t row)
{
    if (column < 0 || column >= image_.frame.columns || row < 0 || row >= image_.frame.rows)
        return;
    image_.covered[std::size_t(row) * std::size_t(image_.frame.columns) + std::size_t(column)] = 1;
    ++image_.pixelsStepped;
}

namespace {

// The painters' shared state: the next piece, and whether all are to end.
struct Painting {
    const CurvePointPixels& pixels;
    CoveredBlocks blocks;
    std::atomic<std::size_t> nextPiece = 0;
    std::atomic<bool> stopSeen = false;  // by a painter, which tells the others
};

// Paints points `begin` ... `end` - 1 as a piece of the curve's line: the
// segment from the point before is this piece's, that to the next point
// the next piece's. False once the stop is seen or the image is covered.
bool PaintPiece(Painting& painting, std::size_t begin, std::size_t end, CurveImagePainter& painter,
                CutLooks& looks)
{
    const CurvePointPixels& pixels = painting.pixels;
    if (begin > 0)
        if (const auto before = pixels.Of(begin - 1))
            painter.From(before->first, before->second);
    for (std::size_t i = begin; i < end; ++i) {
        if (looks.Stopped() || painting.blocks.All())
            return false;
        if (const auto pixel = pixels.Of(i))
            painter.Through(pixel->first, pixel->second);
        else
            painter.Break();
    }
    painter.End(end < pixels.Count() && pixels.Of(end).has_value());
    return true;
}

// One painter: pieces taken in turn into its own image until none is left.
void PaintPieces(Painting& painting, CurveImage& image, const CutStop& stop, std::size_t& followed)
{
    CurveImagePainter painter(image, painting.blocks);
    CutLooks looks(stop);
    const std::size_t count = painting.pixels.Count();
    for (;;) {
        const std::size_t begin = painting.nextPiece.fetch_add(kImagePiecePoints);
        if (begin >= count || !PaintPiece(painting, begin, std::min(count, begin + kImagePiecePoints), painter, looks))
            break;
    }
    if (looks.Seen())
        painting.stopSeen = true;
    followed = std::size_t(looks.Points());
}

}  // namespace

std::shared_ptr<const CurveImage> ImageOfSegments(const CurvePointPixels& pixels, const CurveImageFrame& frame,
                                                  const CutStop& stop)
{
    Painting painting{pixels, CoveredBlocks(frame.columns, frame.rows)};
    // The calling thread asks the work's stop; the others learn of it from
    // the painter that saw it.
    const CutStop calling(*stop.flag, [&](std::int64_t points) {
        return painting.stopSeen.load(std::memory_order_relaxed) || (stop.asked && stop.asked(points));
    });
    const CutStop others(*stop.flag, [&](std::int64_t) { return painting.stopSeen.load(std::memory_order_relaxed); });
    // The other painters' images, made on their threads.
    std::vector<CurveImage> images(kImagePainters - 1);
    std::vector<std::size_t> followed(kImagePainters, 0);
    std::vector<std::thread> painters;
    for (int painter = 1; painter < kImagePainters; ++painter) {
        CurveImage& image = images[std::size_t(painter - 1)];
        std::size_t& points = followed[std::size_t(painter)];
        std::optional<std::thread> started = StartThread([&painting, &image, &others, &points, &frame] {
            image = ClearCurveImage(frame);
            PaintPieces(painting, image, others, points);
        });
        if (!started)
            break;  // the pieces are shared among those that started
        painters.push_back(std::move(*started));
    }
    auto made = std::make_shared<CurveImage>(ClearCurveImage(frame));
    PaintPieces(painting, *made, calling, followed[0]);
    for (std::thread& thread : painters)
        thread.join();
    for (std::size_t painter = 0; painter < painters.size(); ++painter) {
        const CurveImage& image = images[painter];
        std::transform(image.covered.begin(), image.covered.end(), made->covered.begin(), made->covered.begin(),
                       [](unsigned char theirs, unsigned char ours) { return static_cast<unsigned char>(theirs | ours); });
        made->pixelsStepped += image.pixelsStepped;
        made->blockLooks += image.blockLooks;
    }
    made->pointsFollowed = std::accumulate(followed.begin(), followed.end(), std::size_t{0});
    made->stopped = painting.stopSeen.load();
    return made;
}

void DrawCurveImage(const CurveImage& image, const QColor& colour, const AxisFrame& x, const AxisFrame& y)
{
    const CurveImageFrame& frame = image.frame;
    const int largest = LargestTextureSide();
    if (frame.columns <= 0 || frame.rows <= 0 || frame.columns > largest || frame.rows > largest)
        return;
    if (!x.Accepts(frame.xLeast) || !x.Accepts(frame.xMost) || !y.Accepts(frame.yLeast) || !y.Accepts(frame.yMost))
        return;
    const double left = x.Normalize(frame.xLeast);
    const double right = x.Normalize(frame.xMost);
    const double bottom = y.Normalize(frame.yLeast);
    const double top = y.Normalize(frame.yMost);
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) || !std::isfinite(top))
        return;
    const unsigned char rgba[] = {static_cast<unsigned char>(colour.red()), static_cast<unsigned char>(colour.green()),
                                  static_cast<unsigned char>(colour.blue()),
                                  static_cast<unsigned char>(std::max(colour.alpha(), 1))};
    std::vector<unsigned char> texels(4 * image.covered.size(), 0);
    for (std::size_t pixel = 0; pixel < image.covered.size(); ++pixel)
        if (image.covered[pixel] != 0)
            std::copy(std::begin(rgba), std::end(rgba), texels.begin() + std::ptrdiff_t(4 * pixel));
    // Pixels no segment covers leave what is beneath.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    DrawTexturedQuads(frame.columns, frame.rows, texels, {left, bottom, right, bottom, right, top, left, top},
                      {0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 1.0});
    glDisable(GL_ALPHA_TEST);
}
