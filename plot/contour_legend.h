#pragma once

// The legend of a contour layer: a title (the plot's name), the unit of the
// values when the layer knows it, and a vertical colour bar of ten bands
// from the plot's colour map with a scale beside it: the values at every
// other band edge, the lower end of the plot's colour range at the bottom,
// the upper end at the top. Each band carries a tool tip with the value
// range it stands for. The title wraps to the room between the axes box's
// right side and the graph's right edge, never narrower than the scale
// (unless the graph's area yields to the legend); a box that changes width
// with the graph keeps its left side. The legend describes the layer's first plot; without
// a contour plot there it is blank and 10 x 10 pixels.

#include "plot/graph_text_box.h"

class QPixmap;
class VContourPlot;

class LegendContour : public VGraphTextBox {
    Q_OBJECT

public:
    LegendContour(VGraphLayer* layer, QWidget* parent, const char* name = nullptr, Qt::WindowFlags flags = {});

    QRect GetTextRect() const override;
    // Sizes the box to its text for the graph's width, then places it.
    void Relayout(int width, int height) override;
    // Replaces the band tool tips for a bar whose top left corner is (x, y).
    void SetStepToolTips(int x, int y, const VContourPlot& plot);
    // The scale's values, bottom first: the edges of bands 0, 2, ..., 10 of
    // lo .. hi (of its logarithm with log).
    static QList<double> ScaleValues(double lo, double hi, bool log);
    // A scale value as the legend writes it: four significant digits.
    static QString ScaleText(double value);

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
    // The bar, its tick marks and its widest scale label, plus 8: the width
    // of a box that shows the bar with its scale.
    int ScaledBarWidth(double lo, double hi, bool log) const;
    // The bar with its top left corner at (x, y) and the scale to its right,
    // each value level with its band edge.
    void DrawScaledBar(QPainter& painter, int x, int y, const QPixmap& bar, double lo, double hi, bool log) const;
    // Leading plus height of the box font: the advance of one line of values.
    int LineAdvance() const;

private:
    // The width the title's lines wrap to in the graph, beside a scale
    // scaleWidth pixels wide; 0 (no wrapping) outside a graph or in one
    // whose area yields to the legend.
    double TitleWrapWidth(int scaleWidth) const;
    // Whether the plot's colours follow the logarithm of its values.
    static bool IsLogRange(const VContourPlot& plot, double lo, double hi);
    // The layer's first plot when it is a contour plot, or null.
    VContourPlot* FirstContourPlot() const;
    void EditTitle();
};
