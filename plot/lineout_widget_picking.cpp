// Where the horizontal and vertical lines through the cross-hair of a
// line-out window's contour graph lie: the strip of one pixel along each
// across the active layer's square, as a pick along the line would see it.

#include "plot/lineout_widget.h"

#include "plot/graph_layer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The strip is widened by this share of its coordinates' size, as a pick's
// window is (plot/pick_window.h), so that corners single precision places
// on its very edge still count as within it.
constexpr double kSinglePrecisionMargin = 1e-6;

std::pair<double, double> Widened(double low, double high)
{
    const double margin = kSinglePrecisionMargin * (1.0 + std::max(std::abs(low), std::abs(high)));
    return {low - margin, high + margin};
}

// The layer's normalised coordinates of the pixel wide span round the
// framebuffer coordinate `centre` along one direction: `offset` the layer's
// square's start in percent of the widget, `size` its size in percent,
// `pixels` the framebuffer's.
std::pair<double, double> PixelSpan(double centre, double offset, double size, double pixels)
{
    const double start = -0.5 - offset / size;
    const double perPixel = 100.0 / (size * pixels);
    return Widened(start + (centre - 0.5) * perPixel, start + (centre + 0.5) * perPixel);
}

}  // namespace

std::optional<LineoutStrips> VLineoutWidget::CrossHairStrips() const
{
    const VGraphLayer* layer = GetActiveLayer();
    const QSize pixels = FramebufferSize();
    if (layer == nullptr || pixels.isEmpty()) {
        return std::nullopt;
    }
    const double ratio = devicePixelRatioF();
    const VVector3D origin = layer->GetOrigin();
    const VVector3D size = GetGraphSize();
    const double squareX = origin.x() * size.x() * 0.01 + GetGraphOffset().x();
    const double squareY = origin.y() * size.y() * 0.01 + GetGraphOffset().y();
    const QPoint at = GetCrossHairPixel();
    // The cross-hair pixel's centre; rows count up from the framebuffer's
    // bottom.
    const double row = pixels.height() - (at.y() + 0.5) * ratio;
    const double column = (at.x() + 0.5) * ratio;
    const auto [yLow, yHigh] = PixelSpan(row, squareY, size.y(), pixels.height());
    const auto [xLow, xHigh] = PixelSpan(column, squareX, size.x(), pixels.width());
    const auto [squareLow, squareHigh] = Widened(-0.5, 0.5);
    return LineoutStrips{ContourAxesKey::Of(*layer), PickWindow{squareLow, squareHigh, yLow, yHigh},
                         PickWindow{xLow, xHigh, squareLow, squareHigh}};
}
