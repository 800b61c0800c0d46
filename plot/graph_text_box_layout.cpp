/*
 * Sizes text boxes and works out where they stand on the graph. Relayout asks ComputePlacement for
 * a centre in percent of the widget, y up, and turns it into a pixel position, y down. Axis titles
 * and legends are placed from the axes box, which comes from the graph's offset and size and the
 * layer's origin. Half-extents are taken from boxRect_, so it has to match the widget's size
 * before a layout.
 */
#include "plot/graph_text_box.h"

#include "plot/axis.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/rich_text.h"

#include <algorithm>
#include <cmath>

namespace {

// The widest line gets this much room beside it, in pixels.
constexpr int kTextRectMargin = 5;
// Gap between an x-axis title and its tick labels, in label heights.
constexpr double kXTitleLabelGap = 1.1;
// An x title that would sit this low (percent) sits on the bottom edge.
constexpr double kLowestXTitle = 0.12;
// Placements held away from the widget's edges, in percent.
constexpr int kLowEdge = 2;
constexpr int kHighEdge = 98;
constexpr int kTopmostXTitle = 99;
// Automatic places of the graph title (x) and of free text.
constexpr int kTitleX = 50;
constexpr int kFreeTextX = 30;
constexpr int kFreeTextY = 90;

// Any position code but 0 and 4 puts an x-axis title above the axes box, unknown codes included.
bool IsTopCode(int code)
{
    return code != 0 && code != 4;
}

bool IsRightCode(int code)
{
    return code != 7 && code != 11;
}

// The distance outside the axes box that outside ticks take, in percent.
double TickPercent(const VAxis& axis)
{
    const AxisData& data = axis.GetAxisData();
    return data.TicksReachOutside() ? data.GetMajorTickLength() : 0.0;
}

}  // namespace

// Lines are stacked: the widest sets the width, the heights add up, and both are rounded up. Lines
// of 40.2 by 12.5 and 30 by 12.5 give 46 by 25; no lines give 5 by 0.
QRect VGraphTextBox::GetTextRect() const
{
    double widest = 0.0;
    double height = 0.0;
    for (const QString& line : lines_) {
        const QSizeF size = RichTextSize(kind_ == ContourLegend ? line : NoBreak(line), font());
        widest = std::max(widest, size.width());
        height += size.height();
    }
    return QRect(0, 0, int(std::ceil(widest)) + kTextRectMargin, int(std::ceil(height)));
}

// A rotation other than 0 or 180 swaps width and height. A turned box keeps its left edge and
// vertical centre, an upright one its top edge and horizontal centre. At y 100 and height 20, a
// turned textWidth of 80 puts the top at 70, and the middle stays at 110.
void VGraphTextBox::ResizeKeepingCenter(int rotation)
{
    const QRect text = GetTextRect();
    const int textWidth = text.width() + kTextRectMargin;
    const int textHeight = text.height();
    const QRect old = geometry();
    if (rotation != 0 && rotation != 180) {
        const int top = std::max(0, old.y() + (old.height() - textWidth) / 2);
        setGeometry(old.x(), top, textHeight, textWidth);
    } else {
        const int left = std::max(0, old.x() + (old.width() - textWidth) / 2);
        setGeometry(left, old.y(), textWidth, textHeight);
    }
    boxRect_ = contentsRect();
}

void VGraphTextBox::Relayout(int width, int height)
{
    QPointF centre;
    if (width <= 0 || height <= 0 || !ComputePlacement(width, height, &centre)) {
        return;
    }
    // Whole percents, kept as the starting point of MoveByDrop while placement_ is still
    // automatic.
    layoutPlacement_ = QPoint(int(centre.x()), int(centre.y()));
    // From centre to top left corner, with y turned over: in 800 by 600, a 100 by 20 box centred
    // at (50, 90) goes to (350, 50).
    move(int(centre.x() * width / 100.0 - std::floor(boxRect_.width() / 2.0)),
         int(height - centre.y() * height / 100.0 - std::floor(boxRect_.height() / 2.0)));
}

bool VGraphTextBox::ComputePlacement(int width, int height, QPointF* centre) const
{
    const bool automatic = placement_ == QPoint(-1, -1);
    const double h = boxRect_.height();
    switch (kind_) {
    case XAxisTitle:
    case YAxisTitle:
        return PlaceAxisTitle(width, height, centre);
    // The automatic place sets the title's top on the widget's top edge, with the centre at 98
    // percent at most: at height 600, a 30-pixel title is centred at 97.5.
    case GraphTitle:
        *centre = automatic ? QPointF(kTitleX, std::min<double>(kHighEdge, 100.0 - 50.0 * h / height))
                            : QPointF(placement_);
        return true;
    case FreeText:
        *centre = automatic ? QPointF(kFreeTextX, kFreeTextY) : QPointF(placement_);
        return true;
    case LineLegend:
    case ContourLegend:
        if (layer_ == nullptr) {
            return false;
        }
        *centre = LegendCentre(width, height);
        return true;
    default:
        return false;
    }
}

// The distance from the axis is always computed afresh; placement_ supplies only the coordinate
// along the axis.
bool VGraphTextBox::PlaceAxisTitle(int width, int height, QPointF* centre) const
{
    const VAxis* axis = layer_ != nullptr ? layer_->GetAxis(kind_ == XAxisTitle ? 0 : 1) : nullptr;
    if (axis == nullptr || graph_ == nullptr) {
        return false;
    }
    const VVector3D offset = graph_->GetGraphOffset();
    const VVector3D size = graph_->GetGraphSize();
    const VVector3D origin = layer_->GetOrigin();
    const double h = boxRect_.height();
    const double g = axis->GetTitleOffset();
    const double f = TickPercent(*axis);
    double px = placement_.x();
    double py = placement_.y();
    if (kind_ == XAxisTitle) {
        if (placement_.x() == -1) {
            px = offset.x() + size.x() * (origin.x() / 100.0 + 0.5);
        }
        const double base = height * (offset.y() + size.y() * origin.y() / 100.0) / 100.0;
        const double labels = kXTitleLabelGap * axis->GetFirstLabelRect().height();
        // A positive title offset moves the title towards the box on either side. Below, with
        // height 600, base 90, ticks 2 percent, labels 11, h 20 and no offset: 90 - 12 - 11 - 10 =
        // 57, or 9.5 percent.
        const double level = IsTopCode(axis->GetPosition())
                                 ? base + height * size.y() / 100.0 + height * f / 100.0 + labels + h / 2 - g
                                 : base - height * f / 100.0 - labels - h / 2 + g;
        double percent = level / height * 100.0;
        // Half the box height as a percentage, so the bottom meets the widget's edge; negative
        // levels end here too.
        if (percent < kLowestXTitle) {
            percent = h * 50.0 / height;
        }
        py = percent >= kTopmostXTitle ? kHighEdge : percent;
    } else {
        if (placement_ == QPoint(-1, -1)) {
            py = offset.y() + size.y() * (origin.y() / 100.0 + 0.5);
        }
        // The title stands clear of the widest tick label, by its own
        // horizontal half-extent (the box's width, a turned title's height).
        const double base = width * (offset.x() + size.x() * origin.x() / 100.0) / 100.0;
        const double clearance = axis->LabelBandPixels(width, height) + VAxis::kYTitleGap + boxRect_.width() / 2.0;
        const double middle = IsRightCode(axis->GetPosition()) ? base + width * size.x() / 100.0 + clearance - g
                                                                 : base - clearance + g;
        px = std::clamp<double>(middle / width * 100.0, kLowEdge, kHighEdge);
    }
    *centre = QPointF(px, py);
    return true;
}

double VGraphTextBox::AxesRight(int width) const
{
    const VVector3D offset = graph_->GetGraphOffset();
    const VVector3D size = graph_->GetGraphSize();
    const VVector3D origin = layer_->GetOrigin();
    return width * (offset.x() + size.x() * (1.0 + origin.x() / 100.0)) / 100.0;
}

// With a zero legend offset the legend's top right corner meets that of the axes box; positive
// offsets move it right and up. With the corner at 680 of 800 pixels, a 100-pixel legend is
// centred at 630, or 78.75 percent.
QPointF VGraphTextBox::LegendCentre(int width, int height) const
{
    const VVector3D offset = graph_->GetGraphOffset();
    const VVector3D size = graph_->GetGraphSize();
    const VVector3D origin = layer_->GetOrigin();
    const QPoint legendOffset = layer_->GetLegendOffset();
    const double cornerX = AxesRight(width);
    const double cornerY = height * (offset.y() + size.y() * (1.0 + origin.y() / 100.0)) / 100.0;
    const double centreX = cornerX + legendOffset.x() - boxRect_.width() / 2.0;
    const double centreY = cornerY + legendOffset.y() - boxRect_.height() / 2.0;
    return QPointF(std::clamp<double>(centreX / width * 100.0, kLowEdge, kHighEdge), centreY / height * 100.0);
}
