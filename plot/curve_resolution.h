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
// pixel is drawn many times over) is drawn through each column's first,
// last, least and greatest points of all, in their order: no more points
// than a curve crossing the graph a few times keeps.

#include "plot/curve.h"

#include <cstddef>
#include <span>
#include <vector>

class VGLGraphWidget;

// How a graph shows the x axis of its curves.
struct CurveResolution {
    int columns = 0;           // pixel columns across the axes box
    double least = 0.0;        // the x range shown; least >= most: the whole curve
    double most = 0.0;
    bool logarithmic = false;  // the x axis

    bool operator==(const CurveResolution&) const = default;
};

// The graph's resolution now: the pixel columns across its axes box (the
// screen's width while it is not laid out), and the x range it shows unless
// `whole`.
CurveResolution GraphCurveResolution(const VGLGraphWidget& graph, bool whole);

// The points kept a pixel column at most, on average over the columns.
inline constexpr std::size_t kMostKeptAColumn = 128;

// The indices of the points of the curve the graph draws, ascending: every
// point when no column holds more than those kept.
std::vector<std::size_t> PointsAtResolution(const Curve& curve, const CurveResolution& resolution);
// The same of the points (x[i], y[i]) wherever they are held.
std::vector<std::size_t> PointsAtResolution(std::span<const double> x, std::span<const double> y,
                                            const CurveResolution& resolution);

// The points of the curve the graph draws, in their order: the curve itself
// when no column holds more than those kept.
Curve CurveAtResolution(const Curve& curve, const CurveResolution& resolution);
