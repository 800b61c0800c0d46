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
// covers its own pixel. Each segment is followed once: the points are
// painted a piece at a time by a few threads, each into an image of its
// own, and the images are put together at the end; a segment is stepped
// through its pixels only where the image is not known covered already.

#include "plot/curve_image_blocks.h"
#include "plot/cut_stop.h"

#include <QColor>

#include <cstdint>
#include <memory>
#include <optional>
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
    // The points its painters followed, over all of them; a making stopped
    // part way follows few and leaves the image unfinished.
    std::size_t pointsFollowed = 0;
    bool stopped = false;
    // The pixels its painters stepped through, a pixel as many times as
    // segments crossed it where its block was not known covered.
    std::size_t pixelsStepped = 0;
    // The looks its painters took at the blocks known covered ahead of a
    // segment, each before a line of blocks stepped through or gone past.
    std::size_t blockLooks = 0;

    bool Covers(int column, int row) const
    {
        return covered[std::size_t(row) * std::size_t(frame.columns) + std::size_t(column)] != 0;
    }
    // The same pixels of the same box, wherever made.
    bool operator==(const CurveImage& other) const { return frame == other.frame && covered == other.covered; }
};

// An image of a curve's segments, its pixels all clear.
CurveImage ClearCurveImage(const CurveImageFrame& frame);

// The lowest and highest row an image covers in one of its columns.
struct CoveredColumnRows {
    int column = 0;
    int lowest = 0;
    int highest = 0;

    bool operator==(const CoveredColumnRows&) const = default;
};

// Of each column the image covers a pixel of, left to right, the rows it
// covers from lowest to highest: the outline of its picture.
std::vector<CoveredColumnRows> CoveredRowsOfEachColumn(const CurveImage& image);

// Paints the segments of a curve, followed in its order, into an image,
// past the blocks of it known covered (plot/curve_image_blocks.h).
class CurveImagePainter {
public:
    CurveImagePainter(CurveImage& image, CoveredBlocks& blocks);

    // The point before the first this painter follows, whose own segments
    // another painter paints: the line goes on from it, at that pixel.
    void From(double column, double row);
    // The next point, at that pixel of the box (a whole number of pixels
    // from its lower left corner, below 0 or beyond the box outside it).
    void Through(double column, double row);
    // A point the axes cannot show: the line breaks.
    void Break();
    // The last point followed: the line goes on to the next point (which
    // another painter follows) when `goesOn`, else it breaks.
    void End(bool goesOn);

private:
    struct Pixel {
        std::int64_t column = 0;
        std::int64_t row = 0;
        auto operator<=>(const Pixel&) const = default;
    };
    struct Line;
    struct Step;

    void Segment(std::pair<double, double> from, std::pair<double, double> to);
    void Steps(const Pixel& a, const Pixel& b);
    void Walk(const Line& line, Step at, std::int64_t steps);
    Step Paint(const Line& line, const Step& at, std::int64_t steps);
    void Cover(std::int64_t column, std::int64_t row);

    CurveImage& image_;
    CoveredBlocks& blocks_;
    BlockLooks looks_;
    std::pair<double, double> previousAt_;  // the pixel of the point before
    std::size_t pieceLength_ = 0;           // the points of the line since the last break
};

// The pixels of a curve's points, as its image takes them.
class CurvePointPixels {
public:
    virtual ~CurvePointPixels() = default;
    virtual std::size_t Count() const = 0;
    // The pixel of the point (as CurveImagePainter::Through takes it), or
    // none for a point the axes cannot show.
    virtual std::optional<std::pair<double, double>> Of(std::size_t point) const = 0;
};

// The threads an image of a curve's segments is painted on at once, the
// calling one among them.
inline constexpr int kImagePainters = 4;

// The points a painter takes at once: a millisecond or so of painting, so
// that the painters end together, and a stop that the calling thread alone
// is asked reaches the others before they take more than one piece.
inline constexpr std::size_t kImagePiecePoints = std::size_t(1) << 14;

// The image of the segments of the curve's points in the frame's pixels,
// painted on the calling thread and on up to kImagePainters - 1 threads
// more (those StartThread can start), each taking the next piece of points
// as it finishes one. Each looks at the stop after every few thousand
// points (the calling thread alone asks `stop.asked`, the others learn what
// it saw): the image of a making stopped is left unfinished, and marked so.
std::shared_ptr<const CurveImage> ImageOfSegments(const CurvePointPixels& pixels, const CurveImageFrame& frame,
                                                  const CutStop& stop);

// The image drawn in the current context over the part of the layer's
// square (axes `x`, `y`) its own box spans, each pixel whole, in the colour
// given where a segment covers it.
void DrawCurveImage(const CurveImage& image, const QColor& colour, const AxisFrame& x, const AxisFrame& y);
