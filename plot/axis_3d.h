#pragma once

// An axis of a 3-D layer: the range, scale, tick and label rules of VAxis,
// drawn along edges of the layer's box (box_corner.h). Each axis runs along
// the four box edges of its direction; its position code says which of them
// carry the axis line and ticks:
//   x: 0, 1, 2, 3 one edge; 4 edges 0 and 1; 5 edges 2 and 3; 6 all four;
//   y: 7 to 13 in the same pattern; z: 14 to 20.
// One edge, the label edge, carries the tick labels on one side of it in
// window space: 0 below, 1 to its left, 2 to its right.
//
// On layers of type 6 and above the 3-D drawing applies; on any other layer
// the axis draws as a 2-D axis.
//
// Label placement works on the projected box corners of the layer; an edge
// that projects to a point, or geometry that runs off to infinity, places
// no label.

#include "plot/axis.h"

#include <QPointF>

#include <array>

struct BoxCorner;

// Window coordinates of an edge: its projected length (pixels) and the
// principal angle of its direction.
struct EdgeGeometry3D {
    double length = 0.0;
    double angle = 0.0;
};

class VAxis3D : public VAxis {
public:
    struct Edge {
        int code = 0;
        bool shown = false;
        // +1 or -1: the way into the box along the tick direction.
        int tickDirection = 1;
        int cornerA = 0;
        int cornerB = 0;
    };
    using Edges = std::array<Edge, 4>;

    // What a tick label needs besides its text: the label size, the tick
    // length in pixels when ticks reach outside the box (0 otherwise), and
    // the projected ends of the label edge.
    struct LabelGeometry {
        double width = 0.0;
        double height = 0.0;
        double outsideTick = 0.0;
        int side = 0;
    };

    VAxis3D(VGraphLayer* layer, VGLGraphWidget* widget, int position);
    VAxis3D(VGraphLayer* layer, VGLGraphWidget* widget, int position, const AxisPreferences* preferences);

    void DrawAxisLine(bool selected) override;
    void DrawTicks() override;
    // On a 3-D layer: width and windowHeight are the widget's size in pixels.
    void DrawTickLabels(double width, double windowHeight) override;

    void SetLabelEdge(int edge) { labelEdge_ = edge; }
    void SetLabelSide(int side) { labelSide_ = side; }
    int GetLabelEdge() const { return labelEdge_; }
    int GetLabelSide() const { return labelSide_; }
    const Edges& GetEdges() const { return edges_; }
    double GetMaxLabelWidth() const { return maxLabelWidth_; }
    double GetMaxLabelHeight() const { return maxLabelHeight_; }

    // Picks the label edge and side from the layer's projected corners:
    // edgeA's corners A (P) and B (Q) and edgeB's corner A (R).
    void ChooseLabelEdge(int edgeA, int edgeB);
    // One label at position (-0.5 to 0.5) along the label edge; windowHeight
    // turns the window y (up) into widget pixels (down).
    void DrawTickLabel3D(const QString& text, double position, double ignored, double windowHeight);

    static EdgeGeometry3D EdgeGeometry(const BoxCorner& a, const BoxCorner& b);
    static EdgeGeometry3D EdgeGeometryOf(const QPointF& a, const QPointF& b);
    // The choice ChooseLabelEdge makes, from the three projected points:
    // the label edge (edgeA or edgeB) and side.
    static void LabelEdgeChoice(const QPointF& p, double pDepth, const QPointF& q, double qDepth, const QPointF& r,
                                int edgeA, int edgeB, int* edge, int* side);
    // The window point (y up) of a label's top left corner for an edge from
    // a to b; false when the edge projects to a point or the place is not
    // a usable number.
    static bool TickLabelPoint(const QPointF& a, const QPointF& b, double position, const LabelGeometry& label,
                               QPointF* point);

    // True when the layer draws this axis in 3-D (type 6 and above).
    bool IsDrawn3D() const;

private:
    void SetupEdges();
    // The corners of the layer's box, or null on a layer that is not 3-D.
    const std::array<BoxCorner, 8>* Corners() const;
    void DrawTickSegments(const QList<TickMark>& marks);

    Edges edges_;
    int labelEdge_ = 0;
    int labelSide_ = 0;
    double maxLabelWidth_ = 0.0;
    double maxLabelHeight_ = 0.0;
};
