#pragma once

// An axis title of a 3-D layer: it places itself beside the edge of the box
// that carries its axis's tick labels, clear of the labels and ticks, on
// the side the labels are on. On a 2-D layer, and for boxes that are not
// axis titles, it is an ordinary text box. It takes no drops.

#include "plot/graph_text_box.h"

#include <QPointF>

class VGraphTextBox3D : public VGraphTextBox {
    Q_OBJECT

public:
    // What the placement of a title needs: the projected ends of the label
    // edge (window pixels, y up), the label side, the tick length in pixels
    // when ticks reach outside the box (0 otherwise), the largest tick label
    // of the last pass when labels are shown (0 by 0 otherwise) and the box
    // size in pixels.
    struct TitleGeometry {
        QPointF edgeA;
        QPointF edgeB;
        int side = 0;
        double outsideTick = 0.0;
        bool ticksOutside = false;
        bool labelsShown = false;
        double labelWidth = 0.0;
        double labelHeight = 0.0;
        double boxWidth = 0.0;
        double boxHeight = 0.0;
    };

    VGraphTextBox3D(VGraphLayer* layer, QWidget* parent, const char* name, int kind);

    // A title whose label edge is not 0 to 3, or whose place cannot be
    // computed, stays where it is.
    void Relayout(int width, int height) override;

    // The window point (y up) of the box's top left corner; false when the
    // edge projects to a point, or runs so steep that the place is lost.
    static bool TitlePoint(const TitleGeometry& geometry, QPointF* point);
};
