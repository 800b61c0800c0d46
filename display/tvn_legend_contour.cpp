#include "display/tvn_legend_contour.h"

#include "display/image_plane_plot_wgt.h"
#include "plot/color_bar.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBandCount = 10;
constexpr int kBarWidth = 20;
constexpr int kBarHeight = 150;
constexpr int kBandHeight = kBarHeight / kBandCount;
constexpr int kIndent = 3;
constexpr int kBarGap = 5;
// Narrowest value column, and the room beside it.
constexpr int kMinValueWidth = 20;
constexpr int kValueMargin = 8;
// The bar and the gaps around it, besides two text lines.
constexpr int kBarAllowance = 158;
const QColor kBackground(255, 255, 254);

int LineAdvance(const QFont& font)
{
    const QFontMetrics metrics(font);
    return metrics.leading() + metrics.height();
}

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
    const QFontMetrics metrics(font());
    const int widest = std::max({metrics.horizontalAdvance(QString::number(least, 'g', 6)),
                                 metrics.horizontalAdvance(QString::number(greatest, 'g', 6)), kMinValueWidth});
    return QRect(0, 0, widest + kValueMargin, 2 * LineAdvance(font()) + kBarAllowance);
}

void TVNLegendContour::Relayout(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    const QPoint centre = GetPlacement();
    const QSize box = size();
    const int left = int(centre.x() * width / 100.0 - std::floor(box.width() / 2.0));
    const int top = int(height - centre.y() * height / 100.0 - std::floor(box.height() / 2.0));
    // Kept whole inside the plot where it fits.
    move(std::max(0, std::min(left, width - box.width())), std::max(0, std::min(top, height - box.height())));
}

void TVNLegendContour::UpdateToolTips(int x, int y)
{
    ClearRectToolTips();
    double least = 0.0, greatest = 0.0;
    plane_->GetValueRange(least, greatest);
    const double step = (greatest - least) * 0.1;
    for (int band = 0; band < kBandCount; ++band) {
        const QRect rect(x, y + kBarHeight - kBandHeight * (band + 1), kBarWidth, kBandHeight);
        AddRectToolTip(rect, QString::number(least + band * step, 'g', 6) + QStringLiteral(" to ") +
                                 QString::number(least + (band + 1) * step, 'g', 6));
    }
}

void TVNLegendContour::drawContents(QPainter* painter)
{
    if (!IsBoxShown()) {
        return;
    }
    double least = 0.0, greatest = 0.0;
    plane_->GetValueRange(least, greatest);
    const int h = LineAdvance(font());
    painter->save();
    painter->setFont(font());
    painter->drawText(kIndent, h, QString::number(greatest, 'g', 3));
    painter->drawPixmap(kIndent, h + kBarGap,
                        GetColorBar(plane_->GetModel().GetColorMapId())->MakePixmap(kBarWidth, kBarHeight, true, false));
    UpdateToolTips(kIndent, h + kBarGap);
    painter->drawText(kIndent, 2 * h + kBarHeight + kBarGap, QString::number(least, 'g', 3));
    painter->restore();
}
