#pragma once

// A line plot's points in its layer's normalised coordinates, as every
// drawing pass of the plot builds them.
//
// A value v lies at (v - min) / (max - min) - 0.5 of its axis, with the
// logarithms of v, min and max on a logarithmic axis. A point cannot be
// drawn when a value is missing (at or above the largest double) or not
// above 0 on a logarithmic axis; such a point holds (0, 0) and breaks the
// curve.

#include "plot/double_array.h"

#include <vector>

class VAxis;

// What a drawing pass reads of an axis.
struct AxisFrame {
    double min = 0.0;
    double max = 1.0;
    bool logarithmic = false;

    static AxisFrame Of(const VAxis& axis);
    bool Accepts(double value) const;
    // Only for accepted values.
    double Normalize(double value) const;
};

struct PlotVertices {
    // n (x, y) pairs.
    std::vector<double> xy;
    std::vector<bool> drawable;
    // The indices of the points that cannot be drawn, in order, then n.
    std::vector<int> breaks;

    int Count() const { return int(drawable.size()); }
};

// The first n points of x and y (at most as many as both hold).
PlotVertices NormalizePlotPoints(const DoubleArray& x, const DoubleArray& y, int n, const AxisFrame& xFrame,
                                 const AxisFrame& yFrame);

// Which points get a symbol, told one point after another from the first:
// counting points from 0, those whose count is a multiple of the interval
// (an interval below 1 counts as 1); a point that cannot be drawn at a
// multiple does not use up the count, so the next point takes its place.
class SymbolCount {
public:
    explicit SymbolCount(int interval) : step_(SymbolStep(interval)) {}

    // The interval a plot's setting stands for.
    static int SymbolStep(int interval) { return interval < 1 ? 1 : interval; }
    // Whether the next point gets one.
    bool Next(bool drawable)
    {
        const bool atMultiple = count_ % step_ == 0;
        if (atMultiple && !drawable) {
            return false;
        }
        ++count_;
        return atMultiple;
    }

private:
    int step_;
    long long count_ = 0;
};

// The points that get a symbol (SymbolCount), ascending.
std::vector<int> SymbolIndices(const std::vector<bool>& drawable, int interval);
