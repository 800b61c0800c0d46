#pragma once

// A contour plot shown as a surface in a 3-D layer: every node of its
// regions is lifted by its value on the layer's z axis, and the surface is
// clipped to the layer's cube (with a margin of 1e-6). Colours, shading,
// outlines and the marked cell work as in the 2-D plot. Polar regions are
// not drawn. On a logarithmic z axis, a cell with a value that is not
// positive has no height and is neither drawn nor picked.
//
// The lifted vertices are kept per region and remade only when the x, y or
// z axis extent or scale changes; turning the view reuses them.

#include "plot/contour_plot.h"
#include "plot/contour_surface_cache.h"

class VContourPlot3D : public VContourPlot {
    Q_OBJECT

public:
    VContourPlot3D(ContourDataSet* set, const QString& colorMapName, VGLGraphWidget* widget, bool split);
    ~VContourPlot3D() override;

    void Draw(VGLGraphWidget* widget, DrawMode mode, bool markSelected, bool highlight) override;
    void DrawSelect(VGLGraphWidget* widget, bool all, int region) override;
    // A surface's cells are lifted off the plane: only drawing tells.
    std::optional<QList<int>> CellPickedIn(VGLGraphWidget*, const PickWindow&) override { return std::nullopt; }
    void AssignColors(bool nodes, bool cells) override;

    // Points (x, y, z) to the layer's cube, with heights[k] (one per point)
    // as the third coordinate on the layer's z axis.
    virtual std::vector<double> NormalizeCoordinates3D(VGLGraphWidget* widget, const double* coords, int count,
                                                       const double* heights) const;

    // How many strips have been lifted since the plot was made.
    int GetNormalizationCount() const { return normalizationCount_; }

private:
    // Lifts strips through NormalizeCoordinates3D.
    ContourSurfaceCache::Lift LiftFor(VGLGraphWidget* widget) const;
    // Regions of model kinds 1 to 4 with cells.
    bool IsSurfaceRegion(const RegionData& region) const;
    void DrawStrip(const ContourStripGeometry& strip, const QColor& outline);

    std::unique_ptr<ContourSurfaceCache> surfaces_;
    mutable int normalizationCount_ = 0;
};
