#include "plot/point_in_polygon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRelativeTolerance = 0.00001;

// u is close to w unless their relative difference exceeds the tolerance; an
// undefined quotient (0/0) counts as close.
bool IsClose(double u, double w)
{
    return !(std::fabs((u - w) / w) > kRelativeTolerance);
}

bool WithinClosed(double v, double a, double b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// Crossings count on a half-open range, so that a ray through a vertex meets
// the two edges at that vertex once, not twice.
bool WithinHalfOpen(double v, double a, double b)
{
    return std::min(a, b) <= v && v < std::max(a, b);
}

enum class Pass { Inside, Counted };

// Counts the edges above the point; a point on an edge ends the pass.
Pass CountEdgesAbove(double x, double y, const double* xs, const double* ys, int n, int& count)
{
    for (int k = 0; k < n; ++k) {
        const int next = (k + 1) % n;
        if (!WithinClosed(x, xs[k], xs[next])) {
            continue;
        }
        if (IsClose(xs[next], xs[k])) {
            if (IsClose(xs[k], x) && WithinClosed(y, ys[k], ys[next])) {
                return Pass::Inside;
            }
            continue;
        }
        const double edgeY = ys[k] + (x - xs[k]) * (ys[next] - ys[k]) / (xs[next] - xs[k]);
        if (IsClose(edgeY, y)) {
            return Pass::Inside;
        }
        if (edgeY > y && WithinHalfOpen(x, xs[k], xs[next])) {
            ++count;
        }
    }
    return Pass::Counted;
}

// Counts the edges right of the point; a point on an edge ends the pass.
Pass CountEdgesRight(double x, double y, const double* xs, const double* ys, int n, int& count)
{
    for (int k = 0; k < n; ++k) {
        const int next = (k + 1) % n;
        if (!WithinClosed(y, ys[k], ys[next])) {
            continue;
        }
        double edgeX = xs[k];
        if (!IsClose(xs[next], xs[k])) {
            if (ys[next] == ys[k]) {
                continue;
            }
            edgeX = xs[k] + (y - ys[k]) * (xs[next] - xs[k]) / (ys[next] - ys[k]);
        }
        if (IsClose(edgeX, x)) {
            return Pass::Inside;
        }
        if (edgeX > x && WithinHalfOpen(y, ys[k], ys[next])) {
            ++count;
        }
    }
    return Pass::Counted;
}

}  // namespace

bool IsPointInPolygon(double x, double y, const double* xs, const double* ys, int n)
{
    if (n <= 0) {
        return false;
    }
    int count = 0;
    if (CountEdgesAbove(x, y, xs, ys, n, count) == Pass::Inside) {
        return true;
    }
    if (count > 0) {
        return count % 2 == 1;
    }
    // Beside the polygon or above all of it: a horizontal ray decides.
    if (CountEdgesRight(x, y, xs, ys, n, count) == Pass::Inside) {
        return true;
    }
    return count % 2 == 1;
}
