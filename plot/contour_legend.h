#pragma once

// The legend of a contour layer: a title (the plot's name), the upper value
// of the plot's colour range, a vertical colour bar of ten bands from the
// plot's colour map, and the lower value. Each band carries a tool tip with
// the value range it stands for. The legend describes the layer's first
// plot; without a contour plot there it is blank and 10 x 10 pixels.

#include "plot/graph_text_box.h"

class VContourPlot;

class LegendContour : public VGraphTextBox {
    Q_OBJECT

public:
    LegendContour(VGraphLayer* layer, QWidget* parent, const char* name = nullptr, Qt::WindowFlags flags = {});

    QRect GetTextRect() const override;
    // Replaces the band tool tips for a bar whose top left corner is (x, y).
    void SetStepToolTips(int x, int y, const VContourPlot& plot);

protected:
    void drawContents(QPainter* painter) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The layer's first plot when it is a contour plot, or null.
    VContourPlot* FirstContourPlot() const;
    void EditTitle();
};
