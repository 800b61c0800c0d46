// Where the horizontal and vertical lines through the cross-hair of a
// line-out window's contour graph lie: the strip of one pixel along each
// across the active layer's square, as a pick along the line would see it.

#include "plot/lineout_widget.h"

#include "plot/graph_layer.h"

std::optional<LineoutStrips> VLineoutWidget::CrossHairStrips() const
{
    const VGraphLayer* layer = GetActiveLayer();
    const QSize pixels = FramebufferSize();
    if (layer == nullptr || pixels.isEmpty()) {
        return std::nullopt;
    }
    const double ratio = devicePixelRatioF();
    const QPoint at = GetCrossHairPixel();
    // The cross-hair pixel's centre; rows count up from the framebuffer's
    // bottom.
    const QPointF centre((at.x() + 0.5) * ratio, pixels.height() - (at.y() + 0.5) * ratio);
    const PickWindow pixel = FramebufferWindow(*layer, centre, 0.5);
    // The whole square, widened as the pixel's span is.
    const double margin = kSinglePrecisionMargin * (1.0 + 0.5);
    const double squareLow = -0.5 - margin;
    const double squareHigh = 0.5 + margin;
    return LineoutStrips{ContourAxesKey::Of(*layer), PickWindow{squareLow, squareHigh, pixel.yMin, pixel.yMax},
                         PickWindow{pixel.xMin, pixel.xMax, squareLow, squareHigh}};
}
