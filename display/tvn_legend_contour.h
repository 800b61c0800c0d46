#pragma once

// The colour legend of the image-plane plot: the unit of the values when
// one is given, and a vertical colour bar of ten bands from the plot's
// colour map with a scale beside it, from the least value at the bottom to
// the greatest at the top. Each band carries a tool tip with the tenth of
// the range it stands for.
// The legend sits with its centre at its placement (percent of the plot),
// moved inward where the box would stick out of the plot.

#include "plot/contour_legend.h"

class ImagePlanePlotWgt;

class TVNLegendContour : public LegendContour {
    Q_OBJECT

public:
    TVNLegendContour(VGraphLayer* layer, ImagePlanePlotWgt* plane, const char* name = nullptr,
                     Qt::WindowFlags flags = {});

    // The bar with its scale, by the unit's line, two text lines and the bar.
    QRect GetTextRect() const override;
    // Shown above the bar; empty for none.
    void SetUnits(const QString& units);
    const QString& GetUnits() const { return units_; }
    void Relayout(int width, int height) override;
    // Replaces the band tool tips for a bar whose top left corner is (x, y).
    void UpdateToolTips(int x, int y);

protected:
    void drawContents(QPainter* painter) override;

private:
    ImagePlanePlotWgt* plane_;
    QString units_;
};
