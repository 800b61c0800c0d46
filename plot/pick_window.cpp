#include "plot/pick_window.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The plot coordinates whose clip coordinate `scale` p + `offset` lies
// within [-w, w], ascending and widened by the margin.
std::pair<double, double> WithinClip(double scale, double offset, double w)
{
    const std::pair<double, double> ends = std::minmax((-w - offset) / scale, (w - offset) / scale);
    const auto [low, high] = ends;
    const double margin = kSinglePrecisionMargin * (1.0 + std::max(std::abs(low), std::abs(high)));
    return {low - margin, high + margin};
}

// The window of a column-major product of projection and model-view.
std::optional<PickWindow> PickWindowOf(const double (&m)[16])
{
    // Column-major: x reaches clip x through m[0] and m[12] alone, y clip y
    // through m[5] and m[13], and w is m[15] alone, or the window is no box.
    const bool axisAligned = m[1] == 0.0 && m[4] == 0.0 && m[3] == 0.0 && m[7] == 0.0;
    if (!axisAligned || m[0] == 0.0 || m[5] == 0.0 || !(m[15] > 0.0)) {
        return std::nullopt;
    }
    const auto [xMin, xMax] = WithinClip(m[0], m[12], m[15]);
    const auto [yMin, yMax] = WithinClip(m[5], m[13], m[15]);
    if (!std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) || !std::isfinite(yMax)) {
        return std::nullopt;
    }
    return PickWindow{xMin, xMax, yMin, yMax};
}

}  // namespace

bool PickWindow::Meets(double x0, double x1, double y0, double y1) const
{
    return std::max(x0, x1) >= xMin && std::min(x0, x1) <= xMax && std::max(y0, y1) >= yMin &&
           std::min(y0, y1) <= yMax;
}

std::optional<PickWindow> CurrentPickWindow()
{
    GLdouble projection[16] = {};
    GLdouble modelView[16] = {};
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    double product[16] = {};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            for (int k = 0; k < 4; ++k) {
                product[4 * column + row] += projection[4 * k + row] * modelView[4 * column + k];
            }
        }
    }
    return PickWindowOf(product);
}
