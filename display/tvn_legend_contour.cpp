/*
 * Draws a colour bar with its value scale and an optional unit line, and positions that box inside
 * the plot. The value range and the colour map are read from the image plane each time they are
 * needed, so the legend holds no copy that could go stale. GetTextRect measures what drawContents
 * paints, so a change to the layout of one has to be matched in the other. Painting also renews
 * the tool tips, which keeps them over the bar.
 */
#include "display/tvn_legend_contour.h"

#include "display/image_plane_plot_wgt.h"
#include "plot/color_bar.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Between the greatest value's line and the bar, and between the bar and
// the least value's line.
constexpr int kBarGap = 5;
const QColor kBackground(255, 255, 254);

}  // namespace

TVNLegendContour::TVNLegendContour(VGraphLayer* layer, ImagePlanePlotWgt* plane, const char* name,
                                   Qt::WindowFlags flags)
    : LegendContour(layer, plane, name, flags), plane_(plane)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
}

QRect TVNLegendContour::GetTextRect() const
{
    double least = 0.0, greatest = 0.0;
    plane_->GetValueRange(least, greatest);
    // The unit is drawn indented, so its width includes the indent; without a unit neither width
    // nor height is added.
    const int unitsWidth = units_.isEmpty() ? 0 : QFontMetrics(font()).horizontalAdvance(units_) + kValueIndent;
    const int unitsHeight = units_.isEmpty() ? 0 : LineAdvance();
    return QRect(0, 0, std::max(ScaledBarWidth(least, greatest, false), unitsWidth),
                 2 * LineAdvance() + kBarAllowance + unitsHeight);
}

void TVNLegendContour::SetUnits(const QString& units)
{
    // Requests a repaint only; GetTextRect takes the new text into account when it is next called.
    units_ = units;
    update();
}

void TVNLegendContour::Relayout(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    const QPoint centre = GetPlacement();
    const QSize box = size();
    // The placement is the box's centre in percent, with y counted from the bottom. In a plot 400
    // high, y = 25 puts the centre 300 from the top, and a box 100 high gets top = 250.
    const int left = int(centre.x() * width / 100.0 - std::floor(box.width() / 2.0));
    const int top = int(height - centre.y() * height / 100.0 - std::floor(box.height() / 2.0));
    // Kept whole inside the plot where it fits.
    move(std::max(0, std::min(left, width - box.width())), std::max(0, std::min(top, height - box.height())));
}

void TVNLegendContour::UpdateToolTips(int x, int y)
{
    double least = 0.0, greatest = 0.0;
    plane_->GetValueRange(least, greatest);
    SetBandToolTips(x, y, least, greatest, false);
}

void TVNLegendContour::drawContents(QPainter* painter)
{
    if (!IsBoxShown()) {
        return;
    }
    double least = 0.0, greatest = 0.0;
    plane_->GetValueRange(least, greatest);
    const int h = LineAdvance();
    painter->save();
    painter->setFont(font());
    int top = 0;
    // The text's baseline is one line down, and the bar then moves down by the same line. With a
    // line advance of 16, barTop is 13 without a unit and 29 with one.
    if (!units_.isEmpty()) {
        painter->drawText(kValueIndent, h, units_);
        top = h;
    }
    // Half a line above and below the bar for its end values.
    const int barTop = top + h / 2 + kBarGap;
    const QPixmap bar = GetColorBar(plane_->GetModel().GetColorMapId())->MakePixmap(kBarWidth, kBarHeight, true, false);
    DrawScaledBar(*painter, kValueIndent, barTop, bar, least, greatest, false);
    // Uses the same corner as the bar just drawn, so the tips follow when the unit line shifts it.
    UpdateToolTips(kValueIndent, barTop);
    painter->restore();
}
