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
    // The bar: ten bands of 15 pixels, 3 pixels from the box's left edge.
    static constexpr int kBandCount = 10;
    static constexpr int kBarWidth = 20;
    static constexpr int kBarHeight = 150;
    static constexpr int kValueIndent = 3;
    // Bar and the gaps around it, besides the lines of values.
    static constexpr int kBarAllowance = 158;

    void drawContents(QPainter* painter) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Replaces the band tool tips: the range lo .. hi in ten steps (of its
    // logarithm with log) for a bar whose top left corner is (x, y).
    void SetBandToolTips(int x, int y, double lo, double hi, bool log);
    // The wider of the two values as written, at least 20 pixels, plus 8.
    int ValueColumnWidth(double first, double second) const;
    // Leading plus height of the box font: the advance of one line of values.
    int LineAdvance() const;

private:
    // The layer's first plot when it is a contour plot, or null.
    VContourPlot* FirstContourPlot() const;
    void EditTitle();
};
