/*
 * Draws the line, ticks and tick labels of a 2-D axis with OpenGL, and measures the room the
 * labels take. Drawing works in normalised coordinates, where the layer's square runs from -0.5 to
 * 0.5 both ways; the position code selects one side or two opposite ones. Lines and ticks go on
 * each selected side, labels on one side only. DrawTickLabel and TickLabelRects repeat the same
 * placement arithmetic around TickLabelLine, so a change to one has to be made in the other as
 * well.
 */
#include "plot/axis.h"

#include "plot/draw_mode.h"
#include "plot/gl_feedback_printer.h"
#include "plot/gl_text_service.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/tick_label_formatter.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>

#include <GL/gl.h>

namespace {

// The four sides of the layer's square that an axis can stand on.
enum class Side { Bottom, Top, Left, Right };
constexpr Side kSides[] = {Side::Bottom, Side::Top, Side::Left, Side::Right};

// Where a side's line lies across it, and which way is into the square.
struct SideGeometry {
    double line;
    double inward;
    bool horizontal;
};

// The inward sign lets one tick formula serve all four sides: adding inward times a length to the
// line moves towards the centre from either end.
SideGeometry GeometryOf(Side side)
{
    switch (side) {
    case Side::Bottom:
        return {-0.5, 1.0, true};
    case Side::Top:
        return {0.5, -1.0, true};
    case Side::Left:
        return {-0.5, 1.0, false};
    case Side::Right:
        return {0.5, -1.0, false};
    }
    return {-0.5, 1.0, true};
}

// Codes 4 and 11 match two opposite sides. A code outside the six listed matches no side, so the
// drawing loops emit no vertices for it.
bool CodeHasSide(int code, Side side)
{
    switch (side) {
    case Side::Bottom:
        return code == 0 || code == 4;
    case Side::Top:
        return code == 1 || code == 4;
    case Side::Left:
        return code == 7 || code == 11;
    case Side::Right:
        return code == 8 || code == 11;
    }
    return false;
}

// A point at 'along' on the side's axis and 'across' from it.
void SideVertex(const SideGeometry& side, double along, double across)
{
    if (side.horizontal) {
        glVertex2d(along, across);
    } else {
        glVertex2d(across, along);
    }
}

void SetGLColor(const QColor& color)
{
    glColor4d(color.redF(), color.greenF(), color.blueF(), color.alphaF());
}

// Ids of the axes' line markers in a printed graph.
int LineMarkerId(int axisIndex)
{
    // Axis 0 gets -1, axis 1 gets -2, so the ids stay below zero for any index from 0 up.
    return -1 - axisIndex;
}

// Printed axis lines are solid and flagged.
constexpr int kSolidPen = Qt::SolidLine;
constexpr int kAxisLineFlag = 1;
// Widths added to a selected axis, in pixels.
constexpr float kSelectedExtraWidth = 2.0f;
// Label geometry, as fractions of a label's width or height.
constexpr double kBottomLabelGap = 1.1;
// Added to the line without scaling by a label size, as is the left gap: 0.02 is 2 percent of the
// square's side.
constexpr double kTopLabelGap = 0.02;
constexpr double kLeftLabelGap = 0.01;
constexpr double kRightLabelGap = 1.1;
// Slightly more than half the width, so a label on a horizontal axis starts a little further left
// than exact centring would put it.
constexpr double kCentreShift = 0.55;
constexpr double kBaselineShift = 0.2;

}  // namespace

void VAxis::DrawAxisLine(bool selected)
{
    if (!axisShown_) {
        return;
    }
    const QColor color = selected ? widget_->palette().color(QPalette::Highlight) : color_;
    const float width = selected ? lineWidth_ + kSelectedExtraWidth : lineWidth_;
    SetGLColor(color);
    glLineWidth(width);
    // In feedback mode the marker is issued ahead of the vertices, carrying the same width that
    // was just set for the screen, selection extra included.
    if (widget_->GetDrawMode() == kDrawFeedback && widget_->GetFeedbackPrinter() != nullptr) {
        widget_->GetFeedbackPrinter()->MarkLine(LineMarkerId(axisIndex_), width, kSolidPen, kAxisLineFlag);
    }
    glBegin(GL_LINES);
    for (Side side : kSides) {
        if (CodeHasSide(position_, side)) {
            const SideGeometry geometry = GeometryOf(side);
            SideVertex(geometry, -0.5, geometry.line);
            SideVertex(geometry, 0.5, geometry.line);
        }
    }
    glEnd();
    glFlush();
}

void VAxis::DrawTicks()
{
    if (!axisShown_ || !ticksShown_) {
        return;
    }
    const QList<TickMark> marks = ComputeTickMarks();
    // Lengths are stored in percent and the square has side 1, so a length of 2.0 becomes 0.02.
    const double majorLength = data_.GetMajorTickLength() * 0.01;
    const double minorLength = data_.GetMinorTickLength() * 0.01;
    SetGLColor(color_);
    glLineWidth(lineWidth_);
    glBegin(GL_LINES);
    for (Side side : kSides) {
        if (!CodeHasSide(position_, side)) {
            continue;
        }
        const SideGeometry geometry = GeometryOf(side);
        for (const TickMark& mark : marks) {
            const double reach = geometry.inward * (mark.major ? majorLength : minorLength);
            // With length 0.02 on the bottom side, type 0 runs from -0.5 to -0.48, type 1 from
            // -0.52 to -0.5 and type 2 from -0.52 to -0.48. On the top side reach is negative, so
            // type 0 runs from 0.5 down to 0.48.
            const double inner = data_.GetTickType() == 1 ? geometry.line : geometry.line + reach;
            const double outer = data_.GetTickType() == 0 ? geometry.line : geometry.line - reach;
            // Mark fractions count from 0 at the start of the axis; subtracting 0.5 moves them
            // onto the square's coordinates.
            SideVertex(geometry, mark.fraction - 0.5, outer);
            SideVertex(geometry, mark.fraction - 0.5, inner);
        }
    }
    glEnd();
}

void VAxis::DrawTickLabels(double scaleX, double scaleY)
{
    // The widget's width and height are divisors in the label arithmetic below, so a widget
    // without area is turned away here.
    if (!axisShown_ || !ticksShown_ || !labelsShown_ || widget_->width() <= 0 || widget_->height() <= 0) {
        return;
    }
    const QStringList labels = CurrentTickLabels();
    if (labels.isEmpty()) {
        return;
    }
    // Computed once from the first label and shared by the rest, so all labels of the axis line up
    // even when their sizes differ.
    const double line = TickLabelLine(labels.first(), scaleX, scaleY);
    for (const PlacedLabel& label : ComputeLabelPlacements()) {
        DrawTickLabel(label.text, label.fraction - 0.5, scaleX, scaleY, line);
    }
}

// The size in widget pixels. Width has a lower bound of kNarrowestLabel; height is the font's line
// height and does not depend on the text.
QSizeF VAxis::LabelSize(const QString& text) const
{
    const QFontMetrics metrics(formatter_->GetFont());
    return QSizeF(std::max(kNarrowestLabel, metrics.horizontalAdvance(text)), metrics.height());
}

void VAxis::DrawTickLabel(const QString& text, double position, double scaleX, double scaleY, double line)
{
    const QSizeF size = LabelSize(text);
    // Pixels become a share of the widget, then normalised units. A label 40 pixels wide in a
    // widget of 800 with a scale of 2 gives 40 / 800 * 2 = 0.1.
    const double width = size.width() / widget_->width() * scaleX;
    const double height = size.height() / widget_->height() * scaleY;
    const bool alongX = axisIndex_ == 0;
    // The point is the start of the text's base line. On a horizontal axis the label is centred on
    // its tick; on a vertical one it ends at the line, which makes the labels right-aligned, and
    // its base line sits a fifth of the height below the tick.
    const double x = alongX ? position - kCentreShift * width : line - width;
    const double y = alongX ? line : position - kBaselineShift * height;
    TextPrintCodes codes;
    codes.a = LabelAlignmentCode();
    widget_->GetTextService().DrawText(x, y, 0.0, text, formatter_->GetFont(), codes);
}

double VAxis::TickLabelLine(const QString& firstLabel, double scaleX, double scaleY) const
{
    const QSizeF size = LabelSize(firstLabel);
    // Ticks that reach outside push the labels away by the major length, the only tick length
    // considered here.
    const double outside = data_.TicksReachOutside() ? data_.GetMajorTickLength() * 0.01 : 0.0;
    switch (position_) {
    case 0:
    case 4:
        // The line is a base line, so the text rises from it towards the axis; 1.1 label heights
        // leave a tenth of a height as gap.
        return -0.5 - kBottomLabelGap * size.height() / widget_->height() * scaleY - outside;
    case 1:
        return 0.5 + kTopLabelGap + outside;
    case 7:
    case 11:
        return -0.5 - kLeftLabelGap - outside;
    case 8:
        return 0.5 + kRightLabelGap * size.width() / widget_->width() * scaleX + outside;
    default:
        return 0.0;
    }
}

QList<QRectF> VAxis::TickLabelRects() const
{
    const int width = widget_->width();
    const int height = widget_->height();
    // The same conditions under which DrawTickLabels draws, so hidden labels report no rectangles.
    const QList<PlacedLabel> labels =
        axisShown_ && ticksShown_ && labelsShown_ && width > 0 && height > 0 ? ComputeLabelPlacements()
                                                                           : QList<PlacedLabel>();
    if (labels.isEmpty()) {
        return {};
    }
    const VVector3D size = widget_->GetGraphSize();
    // The graph size is in percent of the widget: a layer 50 percent wide gives a scale of 2.
    const double scaleX = 100.0 / size.x();
    const double scaleY = 100.0 / size.y();
    const double line = TickLabelLine(labels.first().text, scaleX, scaleY);
    const VAxis* xAxis = layer_->GetAxis(0);
    const VAxis* yAxis = layer_->GetAxis(1);
    const QFontMetricsF metrics(formatter_->GetFont());
    QList<QRectF> rects;
    for (const PlacedLabel& label : labels) {
        // As DrawTickLabel places it: the start of its base line, normalised.
        const QSizeF pixels = LabelSize(label.text);
        const double w = pixels.width() / width * scaleX;
        const double h = pixels.height() / height * scaleY;
        const double position = label.fraction - 0.5;
        const bool alongX = axisIndex_ == 0;
        const double nx = alongX ? position - kCentreShift * w : line - w;
        const double ny = alongX ? line : position - kBaselineShift * h;
        const double left = layer_->NormalizedToPercent(xAxis, nx) * width / 100.0;
        // Percentages count upwards from the bottom while widget pixels count downwards, hence the
        // subtraction from the height.
        const double baseline = height - layer_->NormalizedToPercent(yAxis, ny) * height / 100.0;
        // The tight rectangle is relative to the start of the base line, so moving it by that
        // point puts it in widget pixels.
        rects.append(metrics.tightBoundingRect(label.text).translated(left, baseline));
    }
    return rects;
}

double VAxis::LabelBandPixels(int width, int height) const
{
    if (!axisShown_) {
        return 0.0;
    }
    const bool alongX = axisIndex_ == 0;
    const VVector3D size = widget_->GetGraphSize();
    // The layer's size in pixels across the axis: its height for a horizontal axis, its width for
    // a vertical one. In a widget 600 pixels high, a layer of 50 percent gives 300, and outside
    // ticks of 2 percent then take 6 pixels.
    const double extent = alongX ? height * size.y() / 100.0 : width * size.x() / 100.0;
    double band = ticksShown_ && data_.TicksReachOutside() ? data_.GetMajorTickLength() * 0.01 * extent : 0.0;
    const QList<PlacedLabel> labels = ticksShown_ && labelsShown_ ? ComputeLabelPlacements() : QList<PlacedLabel>();
    if (labels.isEmpty()) {
        return band;
    }
    double deepest = 0.0;
    for (const PlacedLabel& label : labels) {
        const QSizeF size = LabelSize(label.text);
        // Depth is measured away from the axis, so height counts below or above the plot and width
        // counts beside it.
        deepest = std::max(deepest, alongX ? size.height() : size.width());
    }
    switch (position_) {
    case 1:
        band += kTopLabelGap * extent + deepest;
        break;
    case 8:
        band += kRightLabelGap * LabelSize(labels.first().text).width() + deepest;
        break;
    case 7:
    case 11:
        band += kLeftLabelGap * extent + deepest;
        break;
    default:
        band += kBottomLabelGap * deepest;
        break;
    }
    return band;
}

// Groups the codes as TickLabelLine does: an axis on two sides gets the code of the side that
// carries its labels, 0 for position 4 and 7 for position 11.
int VAxis::LabelAlignmentCode() const
{
    switch (position_) {
    case 0:
    case 4:
        return 0;
    case 1:
        return 1;
    case 7:
    case 11:
        return 7;
    case 8:
        return 8;
    default:
        return 21;
    }
}
