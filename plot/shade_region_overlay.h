#pragma once

// The translucent regions a graph shades between pairs of its line plots.

#include <QList>

class VGLGraphWidget;

// The region between two line plots, by plot id, with its fill colour.
struct ShadeRegion {
    int firstPlotId = 0;
    int secondPlotId = 0;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 1.0f;
};

class ShadeRegionOverlay {
public:
    void AddRegion(const ShadeRegion& region) { regions_.append(region); }
    bool HasRegions() const { return !regions_.isEmpty(); }
    const QList<ShadeRegion>& GetRegions() const { return regions_; }
    // Fills each region of a render pass between its two plots' drawn
    // curves.
    void Draw(VGLGraphWidget& graph) const;

private:
    QList<ShadeRegion> regions_;
};
