/*
 * Maps data points to plot coordinates in which an axis range spans -0.5 to 0.5, and picks the
 * points that get symbols. NormalizePlotPoints tests each value with Accepts before Normalize,
 * which relies on that for its logarithm.
 */
#include "plot/line_plot_vertices.h"

#include "plot/axis.h"
#include "plot/missing_value.h"

#include <algorithm>
#include <cmath>

AxisFrame AxisFrame::Of(const VAxis& axis)
{
    const AxisData& data = axis.GetAxisData();
    AxisFrame frame;
    frame.logarithmic = data.IsLogarithmic();
    frame.min = frame.logarithmic ? std::log10(data.GetMin()) : data.GetMin();
    frame.max = frame.logarithmic ? std::log10(data.GetMax()) : data.GetMax();
    return frame;
}

bool AxisFrame::Accepts(double value) const
{
    return !IsMissingValue(value) && (!logarithmic || value > 0.0);
}

double AxisFrame::Normalize(double value) const
{
    const double v = logarithmic ? std::log10(value) : value;
    // On a linear axis from 0 to 10, 2.5 becomes -0.25. Values outside the range are not clamped
    // and land beyond 0.5 either way.
    return (v - min) / (max - min) - 0.5;
}

PlotVertices NormalizePlotPoints(const DoubleArray& x, const DoubleArray& y, int n, const AxisFrame& xFrame,
                                 const AxisFrame& yFrame)
{
    const std::vector<double>& xs = x.Values();
    const std::vector<double>& ys = y.Values();
    n = std::min({n, int(xs.size()), int(ys.size())});
    PlotVertices vertices;
    vertices.xy.assign(std::size_t(2 * n), 0.0);
    vertices.drawable.assign(std::size_t(n), false);
    for (int i = 0; i < n; ++i) {
        const double xValue = xs[std::size_t(i)];
        const double yValue = ys[std::size_t(i)];
        if (!xFrame.Accepts(xValue) || !yFrame.Accepts(yValue)) {
            // A rejected point keeps its slot with zero coordinates, so vertex indices still match
            // data indices.
            vertices.breaks.push_back(i);
            continue;
        }
        vertices.drawable[std::size_t(i)] = true;
        vertices.xy[std::size_t(2 * i)] = xFrame.Normalize(xValue);
        vertices.xy[std::size_t(2 * i + 1)] = yFrame.Normalize(yValue);
    }
    // The closing n ends the last run: with point 2 of 5 rejected, breaks holds 2 and 5, bounding
    // the runs 0 to 1 and 3 to 4.
    vertices.breaks.push_back(n);
    return vertices;
}

std::vector<int> SymbolIndices(const std::vector<bool>& drawable, int interval)
{
    SymbolCount symbols(interval);
    std::vector<int> indices;
    for (std::size_t i = 0; i < drawable.size(); ++i) {
        // The counter is stateful and has to see every point in order, including those that cannot
        // be drawn.
        if (symbols.Next(drawable[i])) {
            indices.push_back(int(i));
        }
    }
    return indices;
}
