#include "plot/curve_image.h"

#include "plot/cell_texture.h"
#include "plot/line_plot_vertices.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// How far beyond the box a segment's ends are followed as they are: the
// steps of a segment from farther are those of its part this near, which
// keeps them in exact integers.
constexpr double kFarthest = 1099511627776.0;  // 2^40 pixels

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

CurveImagePainter::CurveImagePainter(const CurveImageFrame& frame)
{
    image_.frame = frame;
    image_.covered.assign(std::size_t(std::max(frame.columns, 0)) * std::size_t(std::max(frame.rows, 0)), 0);
    image_.madeOn = std::this_thread::get_id();
}

void CurveImagePainter::Through(double column, double row)
{
    if (!std::isfinite(column) || !std::isfinite(row)) {
        Break();
        return;
    }
    const std::pair<double, double> to{column, row};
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

CurveImage CurveImagePainter::Take() &&
{
    Break();
    return std::move(image_);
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

// Bresenham's steps from `a` to `b`, those in the box: along the axis the
// segment spans more of (across on a tie), one pixel a step; on the other,
// after k steps of `major`, floor((2 * minor * k + major) / (2 * major))
// pixels on, which is where Bresenham's error term has brought it.
void CurveImagePainter::Steps(const Pixel& a, const Pixel& b)
{
    const std::int64_t spanAcross = b.column - a.column;  // a is the lesser: never negative
    const std::int64_t spanUp = std::abs(b.row - a.row);
    const bool across = spanAcross >= spanUp;
    const std::int64_t major = across ? spanAcross : spanUp;
    const std::int64_t minor = across ? spanUp : spanAcross;
    const std::int64_t majorFrom = across ? a.column : a.row;
    const std::int64_t minorFrom = across ? a.row : a.column;
    const std::int64_t majorStep = across || b.row >= a.row ? 1 : -1;
    const std::int64_t minorStep = across ? (b.row >= a.row ? 1 : -1) : 1;
    const std::int64_t majorCount = across ? image_.frame.columns : image_.frame.rows;
    const std::int64_t minorCount = across ? image_.frame.rows : image_.frame.columns;
    // The steps whose major pixel lies in the box.
    const std::int64_t first = std::max<std::int64_t>(0, majorStep > 0 ? -majorFrom : majorFrom - (majorCount - 1));
    const std::int64_t last = std::min(major, majorStep > 0 ? majorCount - 1 - majorFrom : majorFrom);
    if (first > last)
        return;
    if (major == 0) {
        Cover(a.column, a.row);
        return;
    }
    const std::int64_t period = 2 * major;
    const auto start = static_cast<__int128>(2) * minor * first + major;
    auto offset = static_cast<std::int64_t>(start / period);
    auto remainder = static_cast<std::int64_t>(start % period);
    for (std::int64_t k = first; k <= last; ++k) {
        const std::int64_t minorPixel = minorFrom + minorStep * offset;
        // Past the box's far side on the minor axis it does not come back.
        if ((minorStep > 0 && minorPixel >= minorCount) || (minorStep < 0 && minorPixel < 0))
            return;
        const std::int64_t majorPixel = majorFrom + majorStep * k;
        if (across)
            Cover(majorPixel, minorPixel);
        else
            Cover(minorPixel, majorPixel);
        remainder += 2 * minor;
        if (remainder >= period) {
            remainder -= period;
            ++offset;
        }
    }
}

void CurveImagePainter::Cover(std::int64_t column, std::int64_t row)
{
    const CurveImageFrame& frame = image_.frame;
    if (column >= 0 && column < frame.columns && row >= 0 && row < frame.rows)
        image_.covered[std::size_t(row) * std::size_t(frame.columns) + std::size_t(column)] = 1;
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
