#pragma once

// A curve of more points than its graph has pixels across (a population
// against zone of a run of 200,000 zones) is drawn at the resolution the
// graph shows it at: of the points that fall in one pixel column, those
// that make what the column shows are kept, the first, the last, the
// least, the greatest and the least above zero (which a logarithmic axis
// draws when the least is zero). The line through them covers the pixels
// the whole curve covers, each point kept is one of the curve's own, and
// the curve keeps its range. Beyond the part of the x axis shown, the
// columns are as wide as when the whole curve is shown, so that a graph
// zoomed out again draws it as before until it is cut again.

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

// The indices of the points of the curve the graph draws, ascending: every
// point when no column holds more than those kept, or when its x values do
// not ascend.
std::vector<std::size_t> PointsAtResolution(const Curve& curve, const CurveResolution& resolution);
// The same of the points (x[i], y[i]) wherever they are held.
std::vector<std::size_t> PointsAtResolution(std::span<const double> x, std::span<const double> y,
                                            const CurveResolution& resolution);

// The points of the curve the graph draws, in their order: the curve itself
// when no column holds more than those kept, or when its x values do not
// ascend (their line goes back and forth, and no column holds a piece of it).
Curve CurveAtResolution(const Curve& curve, const CurveResolution& resolution);
