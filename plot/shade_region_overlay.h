#pragma once

// The translucent regions a graph shades between pairs of its line plots.
// The outline of a region runs forward along the first plot's curve and
// back along the second's, through the vertices each plot kept in its last
// render pass, so a region follows zooming and rescaling by itself. Crossing
// curves are filled on both sides of the crossing (odd winding rule).

#include <QList>

class QDataStream;
class VGLGraphWidget;
class VPlotData;
class GLUtesselator;

// The region between two line plots, by plot id, with its fill colour.
struct ShadeRegion {
    int firstPlotId = 0;
    int secondPlotId = 0;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 0.5f;

    void SetColor(float r, float g, float b, float a);
    // The two plot ids as a point (two 32-bit integers), then r, g, b and a
    // as 32-bit floats: 24 bytes.
    void Write(QDataStream& stream) const;
};

class ShadeRegionOverlay {
public:
    ShadeRegionOverlay();
    ~ShadeRegionOverlay();

    ShadeRegionOverlay(const ShadeRegionOverlay&) = delete;
    ShadeRegionOverlay& operator=(const ShadeRegionOverlay&) = delete;

    // False when a region of the same two plots, in the same order, exists.
    bool AddRegion(const ShadeRegion& region);
    bool HasRegions() const { return !regions_.isEmpty(); }
    const QList<ShadeRegion>& GetRegions() const { return regions_; }
    // Fills each region whose two plots are line plots of the graph, in the
    // projection of the first plot's layer (GL context current, render
    // pass). An outline of fewer than three vertices fills nothing.
    void Draw(VGLGraphWidget& graph) const;

private:
    void FillRegion(VGLGraphWidget& graph, const ShadeRegion& region, const VPlotData& first,
                    const VPlotData& second) const;

    QList<ShadeRegion> regions_;
    GLUtesselator* tessellator_;
};
