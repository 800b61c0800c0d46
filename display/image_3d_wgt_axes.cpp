// The axes of the line-of-sight views: the file's frame at the target.

#include "display/image_3d_wgt.h"

#include "plot/gl_text_service.h"
#include "setup/view3d_settings.h"

#include <QFont>

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

namespace {

// An axis the target has no extent along is drawn this fraction of the
// longest one, so that its direction still shows; and no axis is drawn
// shorter than this many view units, so that a small target's axes show.
constexpr double kShortestAxisFraction = 0.25;
constexpr double kShortestAxisInView = 0.3;
constexpr int kAxisLabelPointSize = 9;

// Black on a light background, white on a dark one.
QColor AxisColour(const QColor& background)
{
    return background.lightnessF() > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

QString CoordinateText(double value)
{
    return QString::number(value, 'g', 3);
}

}  // namespace

void Image3DWgt::DrawAxes()
{
    // Centimetres of the file's frame, drawn s g view units each.
    const double f = GetViewScale() * GlobalFactor();
    const double b = MeshUnitFactor();
    const double low[3] = {b * lower_.x(), b * lower_.y(), b * lower_.z()};
    const double high[3] = {b * upper_.x(), b * upper_.y(), b * upper_.z()};
    double longest = 0.0;
    for (int i = 0; i < 3; ++i)
        longest = std::max(longest, high[i] - low[i]);
    if (!(longest > 0.0))
        return;
    const QColor colour = AxisColour(SharedView3DSettings().background);
    glColor4d(colour.redF(), colour.greenF(), colour.blueF(), 1.0);
    glLineWidth(1.0f);
    const QFont font(QString(), kAxisLabelPointSize);
    const char* const names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        double end[3] = {low[0], low[1], low[2]};
        end[i] = low[i] + std::max({high[i] - low[i], kShortestAxisFraction * longest, kShortestAxisInView / f});
        glBegin(GL_LINES);
        glVertex3d(f * low[0], f * low[1], f * low[2]);
        glVertex3d(f * end[0], f * end[1], f * end[2]);
        glEnd();
        GetTextService().DrawText(f * end[0], f * end[1], f * end[2],
                                  QStringLiteral("%1 = %2 cm").arg(QLatin1String(names[i]), CoordinateText(high[i])),
                                  font);
    }
    GetTextService().DrawText(f * low[0], f * low[1], f * low[2],
                              QStringLiteral("(%1, %2, %3) cm")
                                  .arg(CoordinateText(low[0]), CoordinateText(low[1]), CoordinateText(low[2])),
                              font);
}

void Image3DWgt::DrawAxesOfFile()
{
    glPushMatrix();
    CentreOnTarget();
    DrawAxes();
    glPopMatrix();
}
