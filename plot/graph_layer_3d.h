#pragma once

// The layer of a 3-D graph widget: three VAxis3D around the cube of
// normalised coordinates, VGraphTextBox3D axis titles, and 3-D contour
// plots. Before the widget draws the layer's axes it calls PlaceAxes, which
// projects the cube's corners with the current matrices and puts each axis
// on the box edge that faces the viewer.
//
// Types: 6 and 7 3-D line layers, 8 and 9 3-D contour layers (9 cached),
// 10 the layer of the geometry views. An empty layer of type 0 that takes a
// 3-D contour plot becomes type 8.

#include "plot/box_corner.h"
#include "plot/graph_layer.h"

class AxisPreferences;
class VContourPlot3D;

class VGraphLayer3D : public VGraphLayer {
    Q_OBJECT

public:
    // A layer of a 3-D type with axes at codes 6 (x), 13 (y) and 20 (z),
    // made with the given preferences' axis settings, and its axis titles.
    VGraphLayer3D(VGLGraphWidget* graph, const PlotPreferences* preferences, const QString& xTitle,
                  const QString& yTitle, const QString& zTitle, int type);
    // A layer set up from the graph template's settings for its number; of
    // type 0 and without axes when the template has none.
    VGraphLayer3D(VGLGraphWidget* graph, const PlotPreferences* preferences);

    // On an empty layer: for a 2-D type as the 2-D layer; for a 3-D type new
    // 3-D axes and axis titles, every text box but the contour legend gone.
    void SetupAxes(bool flag, const QString& xTitle, const QString& yTitle, const QString& zTitle,
                   int type) override;
    // 3-D title boxes on a 3-D layer (the y title is not turned).
    void CreateAxisTitles(bool xTitle, bool yTitle, bool zTitle) override;

    // A 3-D contour plot joins a layer of type 0, 8 or 9 (refused with
    // "Cannot add a contour graph to this layer." otherwise); a 2-D plot, or
    // a layer of a 2-D type, goes to AddContourPlot.
    virtual bool AddContourPlot3D(VContourPlot* plot, bool repaint, bool resetX, bool resetY, bool resetZ);
    // RemovePlot, then the z axis reset from the data when asked.
    virtual bool RemovePlot3D(PlotDataBase* plot, bool repaint, bool resetX, bool resetY, bool resetZ,
                              bool deleteFromGraph, bool deleteDataSet, bool alsoFromLineout, bool closeLineout);
    // Projects the corners with the current GL matrices (a corner that fails
    // keeps its last projection) and places the axes (PlaceBoxAxes).
    virtual void PlaceAxes();

    const BoxCorners& GetCorners() const { return corners_; }
    // Window positions of the corners (widget pixels, y up), as PlaceAxes
    // stores them.
    void SetProjectedCorner(int corner, double x, double y, double depth);
    // Applies a placement to the three axes.
    void ApplyAxisPlacement(const AxisPlacement& placement);

private:
    void SetupBoxCorners() { corners_ = BoxCornerTable(); }
    void Create3DAxes(const AxisPreferences* preferences);
    // The layer draws as a 2-D layer: a 2-D type, or 2-D axes.
    bool IsPlanar() const;

    BoxCorners corners_;
};
