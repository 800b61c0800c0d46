#pragma once

// The colour legend of the image-plane plot: the greatest value, a vertical
// colour bar of ten bands from the plot's colour map, and the least value.
// Each band carries a tool tip with the tenth of the range it stands for.
// The legend sits with its centre at its placement (percent of the plot),
// moved inward where the box would stick out of the plot.

#include "plot/contour_legend.h"

class ImagePlanePlotWgt;

class TVNLegendContour : public LegendContour {
    Q_OBJECT

public:
    TVNLegendContour(VGraphLayer* layer, ImagePlanePlotWgt* plane, const char* name = nullptr,
                     Qt::WindowFlags flags = {});

    // The wider value (at least 20 pixels) plus 8, by two text lines and
    // the bar.
    QRect GetTextRect() const override;
    void Relayout(int width, int height) override;
    // Replaces the band tool tips for a bar whose top left corner is (x, y).
    void UpdateToolTips(int x, int y);

protected:
    void drawContents(QPainter* painter) override;

private:
    ImagePlanePlotWgt* plane_;
};
