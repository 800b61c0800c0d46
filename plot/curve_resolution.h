#pragma once

// A curve of more points than its graph has pixels across (a population
// against zone of a run of 200,000 zones, a spectrum of millions of photon
// energies) is drawn at the resolution the graph shows it at. Its line is
// followed in its own order, whatever the order of its x values: of the
// points that follow one another within one pixel column, those that make
// what the column shows are kept, the first, the last, the least, the
// greatest and the least above zero (which a logarithmic axis draws when the
// least is zero). Their line stays in the column and covers the pixels the
// points' own line covers there, and the line from one column to the next
// is the curve's own, so that the picture is that of every point whether x
// rises, falls, repeats or goes back and forth; each point kept is one of
// the curve's own, and the curve keeps its range. A point the axes cannot
// show (a missing value) breaks the line, and a run of them is kept as one.
// Beyond the part of the x axis shown, the columns are as wide as when the
// whole curve is shown, so that a graph zoomed out again draws it as before
// until it is cut again.
//
// A curve that goes back and forth across the graph so often that more
// than kMostKeptAColumn points a column would be kept (a tangle whose every
// pixel is drawn many times over) is drawn through its own segments alone,
// each once at the graph's pixels: of the segments from one point to the
// next that join the same two pixels, the first; of the runs of points in
// one pixel column that span the same pixels of it, the first; none that
// lies wholly on one side outside the axes box. The line breaks after a
// point whose next segment is drawn elsewhere, so that no line joins two
// points that do not follow one another. Beyond kMostKeptAColumn points a
// column even so (a scatter of points that join most pairs of pixels), it
// is drawn from an image of its segments at the graph's pixels (see
// plot/curve_image.h), made as the points would have been kept.

#include "plot/curve.h"
#include "plot/curve_image.h"
#include "plot/curve_point_grid.h"
#include "plot/cut_stop.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

class VGLGraphWidget;
class VPlotData;

// How a graph shows its curves: its x axis, and its y axis.
struct CurveResolution {
    int columns = 0;           // pixel columns across the axes box
    double least = 0.0;        // the x range shown; least >= most: the whole curve
    double most = 0.0;
    bool logarithmic = false;  // the x axis
    int rows = 0;              // pixel rows up the axes box; 0: as many as columns
    double yLeast = 0.0;       // the y range shown; yLeast >= yMost: the whole curve
    double yMost = 0.0;
    bool yLogarithmic = false;
    // The most pixels across and up an image of the curve's segments is
    // made at, and its point grid: an image, unlike points kept, shows the
    // curve rightly at its own pixels alone, so that a cut made before the
    // graph's size is known need not make one of the widest screen's
    // (hundreds of megabytes at 8192 x 8192). 0: the columns and rows.
    int mostImageSide = 0;
    // The plot's symbols, one every so many points: those the cut's grid
    // places (plot/curve_point_grid.h).
    int symbolInterval = 1;

    bool operator==(const CurveResolution&) const = default;
};

// The graph's resolution now: the pixel columns across its axes box and
// the rows up it (the screen's while it is not laid out), and the ranges it
// shows unless `whole`.
CurveResolution GraphCurveResolution(const VGLGraphWidget& graph, bool whole);
// The same for a plot of the graph: with the interval of its symbols.
CurveResolution PlotCurveResolution(const VGLGraphWidget& graph, const VPlotData& plot, bool whole);

// The points kept a pixel column at most, on average over the columns.
inline constexpr std::size_t kMostKeptAColumn = 128;

// The points of a curve a graph draws, by index, ascending: the line goes
// from each to the next but after those of `breaks` (and at a point the
// axes cannot show); or, with no point, the image of its segments. A cut
// stopped part way is unfinished, never to be drawn.
template <typename Index>
struct PointsDrawn {
    std::vector<Index> points;
    std::vector<Index> breaks;
    std::shared_ptr<const CurveImage> image;
    // Of a cut or an image: where every point lies among the pixels (see
    // plot/curve_point_grid.h), its points listed with the image; made
    // only by DrawnPointsAtResolution, and left out of comparisons, since
    // it follows from the points.
    std::shared_ptr<const CurvePointGrid> grid = nullptr;
    bool stopped = false;
    // The points the cut's loops went through, over all of them.
    std::size_t pointsGoneThrough = 0;

    bool operator==(const PointsDrawn& other) const
    {
        const bool sameImage = image == other.image || (image && other.image && *image == *other.image);
        return points == other.points && breaks == other.breaks && sameImage;
    }
};

// The points of the curve (x[i], y[i]) the graph draws: every one, joined,
// when no column holds more than those kept; the image of its segments
// when more than kMostKeptAColumn a column would be. Once `stop` is seen,
// each loop of the cut ends within a few thousand points, the cut marked
// stopped, for a cut no one waits for any more.
PointsDrawn<std::size_t> PointsAtResolution(std::span<const double> x, std::span<const double> y,
                                            const CurveResolution& resolution,
                                            const CutStop& stop = CutStop());
PointsDrawn<std::size_t> PointsAtResolution(const Curve& curve, const CurveResolution& resolution,
                                            const CutStop& stop = CutStop());
// The same as VPlotData::SetDrawnPoints takes them: none when every point
// is drawn, joined, or when the image is; with the grid of every point
// unless every point is drawn.
PointsDrawn<int> DrawnPointsAtResolution(std::span<const double> x, std::span<const double> y,
                                         const CurveResolution& resolution,
                                         const CutStop& stop = CutStop());
PointsDrawn<int> DrawnPointsAtResolution(const Curve& curve, const CurveResolution& resolution,
                                         const CutStop& stop = CutStop());

// The grid of the curve's points at the resolution, its cells occupied by
// those with a symbol, its points listed when `listPoints`; null when the
// cut is stopped (an empty grid when the axes show none of its points).
std::shared_ptr<const CurvePointGrid> GridAtResolution(std::span<const double> x, std::span<const double> y,
                                                       const CurveResolution& resolution, bool listPoints,
                                                       const CutStop& stop = CutStop());

// The points of the curve the graph draws, in their order, a missing value
// between two that are not joined: the curve itself when it draws every
// point or is drawn from an image.
Curve CurveAtResolution(const Curve& curve, const CurveResolution& resolution);
