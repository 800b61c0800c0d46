#pragma once

// A curve whose segments join most pairs of pixels of its graph (a scatter
// of millions of points, x at random) is drawn from an image of its
// segments at the graph's pixels rather than through its points: drawing
// millions of lines across the graph takes seconds on the window's thread,
// an image of the graph's pixels a few milliseconds. The image is made on
// any thread, a pixel covered where a segment from one point to the next
// covers it, each segment from the pixel of its lesser end by Bresenham's
// steps, the pixels carried on beyond the axes box so that a segment from
// outside covers those of the box it crosses; a point alone between breaks
// covers its own pixel.

#include <QColor>

#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

struct AxisFrame;

// The axes box an image is made for: the values at its edges (the least
// and greatest shown on each axis, as data values) and its pixels.
struct CurveImageFrame {
    double xLeast = 0.0;
    double xMost = 0.0;
    double yLeast = 0.0;
    double yMost = 0.0;
    int columns = 0;
    int rows = 0;

    bool operator==(const CurveImageFrame&) const = default;
};

struct CurveImage {
    CurveImageFrame frame;
    std::vector<unsigned char> covered;  // a byte a pixel, rows upwards: 1 where a segment covers it
    std::thread::id madeOn;              // the thread that made it
    // The points its bands of rows followed, over all of them; a making
    // stopped part way follows few and leaves the image unfinished.
    std::size_t pointsFollowed = 0;
    bool stopped = false;

    bool Covers(int column, int row) const
    {
        return covered[std::size_t(row) * std::size_t(frame.columns) + std::size_t(column)] != 0;
    }
    // The same pixels of the same box, wherever made.
    bool operator==(const CurveImage& other) const { return frame == other.frame && covered == other.covered; }
};

// An image of a curve's segments, its pixels all clear.
CurveImage ClearCurveImage(const CurveImageFrame& frame);

// Paints the segments of a curve, followed in its order, into the rows
// `rowFrom` ... `rowTo` - 1 of an image, which painters of other rows may
// paint at the same time.
class CurveImagePainter {
public:
    CurveImagePainter(CurveImage& image, int rowFrom, int rowTo);

    // The next point, at that pixel of the box (a whole number of pixels
    // from its lower left corner, below 0 or beyond the box outside it).
    void Through(double column, double row);
    // A point the axes cannot show: the line breaks.
    void Break();
    // Whether every pixel of its rows is covered, which no segment more
    // changes.
    bool Full() const { return uncovered_ == 0; }

private:
    struct Pixel {
        std::int64_t column = 0;
        std::int64_t row = 0;
        auto operator<=>(const Pixel&) const = default;
    };
    // Along the axis a segment spans more of (major) and the other.
    struct Axis {
        std::int64_t from = 0;    // the pixel of the segment's lesser end
        std::int64_t span = 0;    // the pixels to its other end, never negative
        std::int64_t step = 1;    // +1 or -1 towards the other end
        std::int64_t least = 0;   // the pixels painted: least ... most - 1
        std::int64_t most = 0;
        std::int64_t stride = 0;  // the pixel index a step on
    };

    void Segment(std::pair<double, double> from, std::pair<double, double> to);
    void Steps(const Pixel& a, const Pixel& b);
    void Cover(std::int64_t column, std::int64_t row);

    CurveImage& image_;
    int rowFrom_;
    int rowTo_;
    std::pair<double, double> previousAt_;  // the pixel of the point before
    std::size_t pieceLength_ = 0;           // the points of the line since the last break
    std::int64_t uncovered_;                // the pixels of its rows not covered
};

// The image drawn in the current context over the part of the layer's
// square (axes `x`, `y`) its own box spans, each pixel whole, in the colour
// given where a segment covers it.
void DrawCurveImage(const CurveImage& image, const QColor& colour, const AxisFrame& x, const AxisFrame& y);
