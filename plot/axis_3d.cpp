/*
 * Draws an axis on up to four parallel edges of the 3-D box, and hands over to VAxis for layers
 * that are not 3-D. SetupEdges fixes at construction which edges are shown and which corners they
 * join. Lines and ticks are drawn from the corners' box positions, whereas labels are placed in
 * pixels from the corners' projected positions. The projections therefore have to be current
 * before ChooseLabelEdge picks the edge and side, and that choice has to precede DrawTickLabels to
 * affect it.
 */
#include "plot/axis_3d.h"

#include "plot/box_corner.h"
#include "plot/gl_text_service.h"
#include "plot/graph_layer_3d.h"
#include "plot/graph_widget.h"
#include "plot/tick_label_formatter.h"

#include <cmath>

#include <GL/gl.h>

namespace {

// Has to agree with the constant of the same name in axis.cpp, which GetAxisIndex() rests on;
// otherwise the edge codes would fall into another axis's group.
constexpr int kCodesPerAxis = 7;
// Codes within an axis group for two edges (0 and 1, 2 and 3) and all four.
constexpr int kFirstPairCode = 4;
constexpr int kSecondPairCode = 5;
constexpr int kAllEdgesCode = 6;
// Width added to a selected axis, in pixels.
constexpr float kSelectedExtraWidth = 2.0f;
// Label gaps from the label edge, as fractions of a label's size and pixels.
constexpr double kLeftLabelWidths = 1.1;
constexpr double kLeftLabelGap = 8.0;
constexpr double kRightLabelGap = 4.0;
// Window coordinates beyond this many pixels are not a place on screen.
constexpr double kFarthestPixel = 1e6;
// First 3-D layer type.
constexpr int kFirst3DLayerType = 6;

// Components of a tick: along the axis, fixed across it, and the direction
// the tick points in (index 0 x, 1 y, 2 z).
struct TickComponents {
    int along;
    int tick;
};

// Ticks of an x axis point along z, those of y and z axes along x. The remaining component keeps
// the value of the edge's corner.
TickComponents ComponentsOf(int axisIndex)
{
    switch (axisIndex) {
    case 0:
        return {0, 2};
    case 1:
        return {1, 0};
    default:
        return {2, 0};
    }
}

// Keeps NaN, infinities and huge projections away from the conversion to int in DrawTickLabel3D.
bool IsUsablePixel(double value)
{
    return std::isfinite(value) && std::abs(value) <= kFarthestPixel;
}

QPointF WindowPoint(const BoxCorner& corner)
{
    return QPointF(corner.projected.x(), corner.projected.y());
}

void Vertex(double p[3])
{
    glVertex3d(p[0], p[1], p[2]);
}

}  // namespace

// The edges are set up after the base constructor because they depend on its position and axis
// index.
VAxis3D::VAxis3D(VGraphLayer* layer, VGLGraphWidget* widget, int position) : VAxis(layer, widget, position)
{
    SetupEdges();
}

VAxis3D::VAxis3D(VGraphLayer* layer, VGLGraphWidget* widget, int position, const AxisPreferences* preferences)
    : VAxis(layer, widget, position, preferences)
{
    SetupEdges();
}

void VAxis3D::SetupEdges()
{
    const int index = GetAxisIndex();
    const int base = index * kCodesPerAxis;
    const int within = GetPosition() - base;
    for (int i = 0; i < 4; ++i) {
        Edge& edge = edges_[static_cast<std::size_t>(i)];
        const EdgeEnds ends = BoxEdgeEnds(index, i);
        edge.code = base + i;
        // Position 11 has index 1 and base 7, so within is 4: edges 0 and 1 are shown, with codes
        // 7 and 8.
        edge.shown = within == i || within == kAllEdgesCode || (within == kFirstPairCode && i < 2) ||
                     (within == kSecondPairCode && i >= 2);
        edge.tickDirection = i % 2 == 0 ? 1 : -1;
        edge.cornerA = ends.cornerA;
        edge.cornerB = ends.cornerB;
    }
    // x labels below edge 0, y right of edge 1, z right of edge 3.
    labelEdge_ = index == 0 ? 0 : index == 1 ? 1 : 3;
    labelSide_ = index == 0 ? 0 : 2;
}

bool VAxis3D::IsDrawn3D() const
{
    return GetLayer() != nullptr && GetLayer()->GetLayerType() >= kFirst3DLayerType;
}

// Null when the layer is missing or is not a VGraphLayer3D. IsDrawn3D tests only the type number,
// so the drawing methods check this result as well.
const std::array<BoxCorner, 8>* VAxis3D::Corners() const
{
    const auto* layer = qobject_cast<const VGraphLayer3D*>(GetLayer());
    return layer != nullptr ? &layer->GetCorners() : nullptr;
}

void VAxis3D::DrawAxisLine(bool selected)
{
    if (!IsDrawn3D()) {
        VAxis::DrawAxisLine(selected);
        return;
    }
    const std::array<BoxCorner, 8>* corners = Corners();
    if (!IsAxisShown() || corners == nullptr) {
        return;
    }
    const QColor color = selected ? GetWidget()->palette().color(QPalette::Highlight) : GetColor();
    glColor4d(color.redF(), color.greenF(), color.blueF(), color.alphaF());
    glLineWidth(selected ? GetLineWidth() + kSelectedExtraWidth : GetLineWidth());
    glBegin(GL_LINES);
    for (const Edge& edge : edges_) {
        if (!edge.shown) {
            continue;
        }
        // GL_LINES takes vertices in pairs, so each shown edge must add exactly two.
        for (int corner : {edge.cornerA, edge.cornerB}) {
            const VVector3D& p = (*corners)[static_cast<std::size_t>(corner)].position;
            glVertex3d(p.x(), p.y(), p.z());
        }
    }
    glEnd();
    glFlush();
}

void VAxis3D::DrawTicks()
{
    if (!IsDrawn3D()) {
        VAxis::DrawTicks();
        return;
    }
    if (!IsAxisShown() || !AreTicksShown() || Corners() == nullptr) {
        return;
    }
    const QColor color = GetColor();
    glColor4d(color.redF(), color.greenF(), color.blueF(), color.alphaF());
    glLineWidth(GetLineWidth());
    DrawTickSegments(ComputeTickMarks());
}

// Dereferences Corners() without a check; DrawTicks has already ruled out null.
void VAxis3D::DrawTickSegments(const QList<TickMark>& marks)
{
    const AxisData& data = GetAxisData();
    const double majorLength = data.GetMajorTickLength() * 0.01;
    const double minorLength = data.GetMinorTickLength() * 0.01;
    const TickComponents components = ComponentsOf(GetAxisIndex());
    glBegin(GL_LINES);
    for (const Edge& edge : edges_) {
        if (!edge.shown) {
            continue;
        }
        const VVector3D& a = (*Corners())[static_cast<std::size_t>(edge.cornerA)].position;
        for (const TickMark& mark : marks) {
            const double reach = edge.tickDirection * (mark.major ? majorLength : minorLength);
            double from[3] = {a.x(), a.y(), a.z()};
            double to[3] = {a.x(), a.y(), a.z()};
            // Only the component along the axis is replaced, so the order of the two corners does
            // not matter for ticks. A fraction of 0.25 lands at -0.25.
            from[components.along] = mark.fraction - 0.5;
            to[components.along] = mark.fraction - 0.5;
            const double base = a.Component(components.tick);
            // 0 inside, 1 outside, 2 both.
            from[components.tick] = data.GetTickType() == 0 ? base : base - reach;
            // With base -0.5, direction 1 and a major length of 2, reach is 0.02: type 0 runs from
            // -0.5 to -0.48, type 1 from -0.52 to -0.5, type 2 from -0.52 to -0.48.
            to[components.tick] = data.GetTickType() == 1 ? base : base + reach;
            Vertex(from);
            Vertex(to);
        }
    }
    glEnd();
}

// For a 3-D layer the second argument is the window height in pixels; otherwise both are passed on
// as the normalised scales VAxis expects.
void VAxis3D::DrawTickLabels(double width, double windowHeight)
{
    if (!IsDrawn3D()) {
        VAxis::DrawTickLabels(width, windowHeight);
        return;
    }
    // Cleared before the early return, so an axis without labels reports no label size from an
    // earlier drawing.
    maxLabelWidth_ = 0.0;
    maxLabelHeight_ = 0.0;
    if (!IsAxisShown() || !AreTicksShown() || !AreLabelsShown() || Corners() == nullptr) {
        return;
    }
    // Without the depth test, labels are not hidden by parts of the plot already drawn in front of
    // them.
    glDisable(GL_DEPTH_TEST);
    for (const PlacedLabel& label : ComputeLabelPlacements()) {
        DrawTickLabel3D(label.text, label.fraction - 0.5, width, windowHeight);
    }
    glEnable(GL_DEPTH_TEST);
}

void VAxis3D::DrawTickLabel3D(const QString& text, double position, double, double windowHeight)
{
    const QSizeF size = LabelSize(text);
    // The largest sizes are recorded before any return, so they also count labels that find no
    // place on screen.
    maxLabelWidth_ = std::max(maxLabelWidth_, size.width());
    maxLabelHeight_ = std::max(maxLabelHeight_, size.height());
    const std::array<BoxCorner, 8>* corners = Corners();
    if (corners == nullptr || labelEdge_ < 0 || labelEdge_ > 3) {
        return;
    }
    const Edge& edge = edges_[static_cast<std::size_t>(labelEdge_)];
    const AxisData& data = GetAxisData();
    LabelGeometry label;
    label.width = size.width();
    label.height = size.height();
    label.outsideTick = data.TicksReachOutside() ? data.GetMajorTickLength() : 0.0;
    label.side = labelSide_;
    QPointF point;
    if (!TickLabelPoint(WindowPoint((*corners)[static_cast<std::size_t>(edge.cornerA)]),
                        WindowPoint((*corners)[static_cast<std::size_t>(edge.cornerB)]), position, label, &point)) {
        return;
    }
    TextPrintCodes codes;
    codes.a = LabelAlignmentCode();
    // Projected points have y up, while the text position is measured from the top, hence the
    // subtraction.
    GetWidget()->GetTextService().DrawWindowText(int(point.x()), int(windowHeight - point.y()), text,
                                                 GetFormatter()->GetFont(), codes);
}

EdgeGeometry3D VAxis3D::EdgeGeometry(const BoxCorner& a, const BoxCorner& b)
{
    return EdgeGeometryOf(WindowPoint(a), WindowPoint(b));
}

// The angle lies between -pi/2 and pi/2 and does not tell which end is which; TickLabelPoint
// recovers that by comparing the ends. A vertical edge divides by zero and gives plus or minus
// pi/2. Coinciding ends give NaN, with length 0.
EdgeGeometry3D VAxis3D::EdgeGeometryOf(const QPointF& a, const QPointF& b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    return {std::sqrt(dx * dx + dy * dy), std::atan(dy / dx)};
}

// Finds where a label goes in window pixels, y up. Position -0.5 is end a and 0.5 is end b, so a
// has to be the end at the axis minimum. On failure it returns false and leaves the output point
// untouched.
bool VAxis3D::TickLabelPoint(const QPointF& a, const QPointF& b, double position, const LabelGeometry& label,
                             QPointF* point)
{
    const EdgeGeometry3D edge = EdgeGeometryOf(a, b);
    // Written as a negation so that a NaN length is refused along with zero.
    if (!(edge.length > 0)) {
        return false;
    }
    const double angle = edge.angle;
    // From a = (0, 0) to b = (30, 40) the length is 50; position 0 gives 25 along the edge, which
    // is the point (15, 20).
    const double along = (position + 0.5) * edge.length;
    const double x = a.x() <= b.x() ? a.x() + std::abs(along * std::cos(angle)) : a.x() - std::abs(along * std::cos(angle));
    double y = a.y() > b.y() ? a.y() - std::abs(along * std::sin(angle)) : a.y() + std::abs(along * std::sin(angle));
    double shift = 0.0;
    // On a horizontal edge the whole tick length lowers y; the steeper the edge, the more of it
    // goes sideways into shift, whose sign follows the slope.
    if (label.outsideTick > 0) {
        shift = std::sin(angle) * label.outsideTick;
        y -= std::abs(label.outsideTick * std::cos(angle));
    }
    QPointF placed;
    // For a 40 by 12 label at (100, 60) without outside ticks, side 0 (below) gives (80, 48), side
    // 1 (left) gives (48, 54) and side 2 (right) gives (104, 54).
    switch (label.side) {
    case 0:
        placed = QPointF(x - 0.5 * label.width - shift, y - label.height);
        break;
    case 1:
        placed = QPointF(x - kLeftLabelWidths * label.width - kLeftLabelGap - shift, y - 0.5 * label.height);
        break;
    default:
        placed = QPointF(x + shift + kRightLabelGap, y - 0.5 * label.height);
        break;
    }
    if (!IsUsablePixel(placed.x()) || !IsUsablePixel(placed.y())) {
        return false;
    }
    *point = placed;
    return true;
}

// Compares two candidate edges on screen; without corners or with an index outside 0 to 3 the
// previous choice stays.
void VAxis3D::ChooseLabelEdge(int edgeA, int edgeB)
{
    const std::array<BoxCorner, 8>* corners = Corners();
    if (corners == nullptr || edgeA < 0 || edgeA > 3 || edgeB < 0 || edgeB > 3) {
        return;
    }
    const BoxCorner& p = (*corners)[static_cast<std::size_t>(edges_[static_cast<std::size_t>(edgeA)].cornerA)];
    const BoxCorner& q = (*corners)[static_cast<std::size_t>(edges_[static_cast<std::size_t>(edgeA)].cornerB)];
    const BoxCorner& r = (*corners)[static_cast<std::size_t>(edges_[static_cast<std::size_t>(edgeB)].cornerA)];
    LabelEdgeChoice(WindowPoint(p), p.projected.z(), WindowPoint(q), q.projected.z(), WindowPoint(r), edgeA, edgeB,
                    &labelEdge_, &labelSide_);
}

// The side is 2 (right) when the end of edge A with the smaller depth lies strictly left of its
// other end, and 1 (left) otherwise. Side 1 then takes the candidate further left on screen, side
// 2 the other one, judged by p and r alone. With p at x 200 and depth 0.9, q at x 100 and depth
// 0.4, and r at x 300, the result is side 2 on edge B.
void VAxis3D::LabelEdgeChoice(const QPointF& p, double pDepth, const QPointF& q, double qDepth, const QPointF& r,
                              int edgeA, int edgeB, int* edge, int* side)
{
    if (pDepth > qDepth) {
        *side = q.x() < p.x() ? 2 : 1;
    } else {
        *side = p.x() >= q.x() ? 1 : 2;
    }
    const bool pLeftOfR = p.x() <= r.x();
    if (*side == 1) {
        *edge = pLeftOfR ? edgeA : edgeB;
    } else {
        *edge = pLeftOfR ? edgeB : edgeA;
    }
}
