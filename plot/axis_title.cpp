/*
 * Keeps an axis title clear of the tick labels. A move of the axis to the other side of the graph
 * lays the title out afresh, and PlaceTitle records in titleOffset_ how many pixels the title
 * reaches into the labels. The label height comes from firstLabelRect_, so the tick labels must
 * have been measured before.
 */
#include "plot/axis.h"

#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"

namespace {

// The title layout's gaps: a top title's centre sits 0.55 of its box height
// above its lower edge's line; bottom labels take 1.1 label heights.
constexpr double kTopTitleShift = 0.55;
constexpr double kBottomLabelGap = 1.1;

bool IsTopCode(int code)
{
    return code == 1;
}

bool IsRightCode(int code)
{
    return code == 8;
}

// The text box of that kind among the layer's boxes, or null.
VGraphTextBox* TitleBoxOf(const VGraphLayer* layer, int kind)
{
    for (VGraphTextBox* box : layer->GetTextBoxes()) {
        if (box->GetKind() == kind) {
            return box;
        }
    }
    return nullptr;
}

}  // namespace

void VAxis::SetPosition(int code)
{
    if (AxisIndexOf(code) != axisIndex_) {
        return;
    }
    const bool switchesSide = axisIndex_ == 0   ? IsTopCode(code) != IsTopCode(position_)
                              : axisIndex_ == 1 ? IsRightCode(code) != IsRightCode(position_)
                                                : false;
    // Stored ahead of the title's new layout, so that whatever reads position_ during it finds the
    // new side.
    position_ = code;
    if (!switchesSide) {
        return;
    }
    if (VGraphTextBox* title = TitleBoxOf(layer_, axisIndex_ == 0 ? VGraphTextBox::XAxisTitle
                                                                   : VGraphTextBox::YAxisTitle)) {
        title->SetPlacement(QPoint(-1, -1));
        title->Relayout(widget_->width(), widget_->height());
    }
}

void VAxis::PlaceTitle(VGraphTextBox* title, int width, int height)
{
    if (title == nullptr || axisIndex_ > 1) {
        return;
    }
    const VVector3D offset = widget_->GetGraphOffset();
    const VVector3D size = widget_->GetGraphSize();
    const VVector3D origin = layer_->GetOrigin();
    const QPoint placement = title->GetPlacement();
    const double boxHeight = title->height();
    const double tickPercent = data_.TicksReachOutside() ? data_.GetMajorTickLength() * 0.01 : 0.0;
    double distance = 0.0;
    if (axisIndex_ == 0) {
        // Offset and size are percentages of the widget and origin one of the graph: height 400,
        // offset 10, origin 20 and size 80 give 400 * (10 + 16) * 0.01 = 104.
        const double base = height * (offset.y() + origin.y() * size.y() * 0.01) * 0.01;
        const double centre = height * placement.y() * 0.01;
        const double labelHeight = firstLabelRect_.height();
        const double tick = height * tickPercent;
        // Heights count upward, and the result is negative while a gap remains. At the bottom,
        // base 104, tick 4, label height 10, box height 20 and centre 80 give 90 - 89 = 1 pixel of
        // overlap.
        distance = IsTopCode(position_)
                       ? labelHeight + base + height * size.y() * 0.01 + tick - (centre - kTopTitleShift * boxHeight)
                       : 0.5 * boxHeight + centre - (base - tick - kBottomLabelGap * labelHeight);
    } else {
        // As the automatic placement measures it: from the far side of the
        // tick labels, by the title's horizontal half-extent.
        const double base = width * (offset.x() + origin.x() * size.x() * 0.01) * 0.01;
        const double centre = width * placement.x() * 0.01;
        const double clearance = LabelBandPixels(width, height) + kYTitleGap + 0.5 * title->GetBoxRect().width();
        distance = IsRightCode(position_) ? base + width * size.x() * 0.01 + clearance - centre
                                          : centre + clearance - base;
    }
    titleOffset_ = int(distance);
}
