/*
 * Places the titles of a 3-D axes box beside the projected edge that carries the tick labels.
 * Relayout gathers the edge's ends and the tick, label and box sizes into a TitleGeometry, and
 * TitlePoint computes the position from these alone, with y counted upwards. Relayout then turns y
 * over for the widget and moves the box. Boxes that are not titles of an axis drawn in 3-D go to
 * the base class.
 */
#include "plot/graph_text_box_3d.h"

#include "plot/axis_3d.h"
#include "plot/box_corner.h"
#include "plot/graph_layer_3d.h"

#include <cmath>

namespace {

// Gap between the edge (or its tick labels) and the title, in pixels.
constexpr double kTitleGap = 4.0;
// A left-hand title stands this many box widths left of its gap.
constexpr double kLeftTitleWidths = 1.1;
// Below this cosine the edge counts as vertical for a title under it.
constexpr double kSmallestCosine = 1e-6;
// Keeps positions well within the range of int, to which Relayout converts them.
constexpr double kFarthestPixel = 1e6;

bool IsUsablePixel(double value)
{
    return std::isfinite(value) && std::abs(value) <= kFarthestPixel;
}

}  // namespace

VGraphTextBox3D::VGraphTextBox3D(VGraphLayer* layer, QWidget* parent, const char* name, int kind)
    : VGraphTextBox(layer, parent, name)
{
    SetKind(kind);
    // Undoes the base constructor, which switches drops on.
    setAcceptDrops(false);
}

void VGraphTextBox3D::Relayout(int width, int height)
{
    const auto* layer = qobject_cast<const VGraphLayer3D*>(GetLayer());
    const int kind = GetKind();
    const bool axisTitle = kind == XAxisTitle || kind == YAxisTitle || kind == ZAxisTitle;
    // The kinds 0 to 2 of axis titles serve as axis indices as well.
    const auto* axis = layer != nullptr ? dynamic_cast<const VAxis3D*>(layer->GetAxis(kind)) : nullptr;
    if (!axisTitle || axis == nullptr || !axis->IsDrawn3D()) {
        VGraphTextBox::Relayout(width, height);
        return;
    }
    const int labelEdge = axis->GetLabelEdge();
    // Without a labelled edge the box stays where it is; the base placement is not used.
    if (labelEdge < 0 || labelEdge > 3) {
        return;
    }
    const VAxis3D::Edge& edge = axis->GetEdges()[static_cast<std::size_t>(labelEdge)];
    const BoxCorners& corners = layer->GetCorners();
    const VVector3D& a = corners[static_cast<std::size_t>(edge.cornerA)].projected;
    const VVector3D& b = corners[static_cast<std::size_t>(edge.cornerB)].projected;
    const AxisData& data = axis->GetAxisData();
    TitleGeometry geometry;
    geometry.edgeA = QPointF(a.x(), a.y());
    geometry.edgeB = QPointF(b.x(), b.y());
    geometry.side = axis->GetLabelSide();
    geometry.ticksOutside = data.TicksReachOutside();
    geometry.outsideTick = geometry.ticksOutside ? data.GetMajorTickLength() : 0.0;
    geometry.labelsShown = axis->AreLabelsShown();
    geometry.labelWidth = axis->GetMaxLabelWidth();
    geometry.labelHeight = axis->GetMaxLabelHeight();
    geometry.boxWidth = this->width();
    geometry.boxHeight = this->height();
    QPointF point;
    if (TitlePoint(geometry, &point)) {
        // Widget y runs downwards: in a height of 600, a point at y 150 puts the box's top at 450.
        move(int(point.x()), height - int(point.y()));
    }
}

bool VGraphTextBox3D::TitlePoint(const TitleGeometry& geometry, QPointF* point)
{
    const EdgeGeometry3D edge = VAxis3D::EdgeGeometryOf(geometry.edgeA, geometry.edgeB);
    // Written this way round so that a NaN length is refused too.
    if (!(edge.length > 0)) {
        return false;
    }
    const QPointF middle = (geometry.edgeA + geometry.edgeB) / 2.0;
    const double cosine = std::cos(edge.angle);
    const double sine = std::sin(edge.angle);
    QPointF placed;
    if (geometry.side == 0) {
        // The steps below divide by the cosine and use the tangent, which grow without bound as
        // the edge nears vertical.
        if (cosine < kSmallestCosine) {
            return false;
        }
        double gap = geometry.ticksOutside ? geometry.outsideTick + kTitleGap : kTitleGap;
        if (geometry.labelsShown) {
            gap += geometry.labelHeight / cosine;
        }
        // For a level edge, a box 100 wide, labels 12 high and no outside ticks, the gap is 16, m
        // is 50 and p is 16: the title is centred, its top 16 below the middle.
        const double m = geometry.boxWidth / 2.0 - std::tan(edge.angle) * geometry.boxHeight / 2.0;
        const double p = m * sine + gap;
        placed = QPointF(middle.x() - (m - p * sine), middle.y() - cosine * p);
    } else {
        double p = geometry.labelWidth + kTitleGap;
        if (geometry.ticksOutside) {
            p += cosine * geometry.outsideTick;
        }
        // With labels 30 wide, no outside ticks and a box 100 wide, p is 34, so the left edge lies
        // 144 left of the middle for side 1, else 34 right of it.
        placed = geometry.side == 1 ? QPointF(middle.x() - p - kLeftTitleWidths * geometry.boxWidth, middle.y())
                                    : QPointF(middle.x() + p, middle.y());
    }
    if (!IsUsablePixel(placed.x()) || !IsUsablePixel(placed.y())) {
        return false;
    }
    *point = placed;
    return true;
}
