#pragma once

// The cascade (waterfall) of a cascade layer (layer type 3): the layer's
// line plots shown side by side with a growing shift. Curve i is drawn in
// its own copy of the axes box, moved right and up by i times the offset
// fraction of the graph, so that curves that would overlie one another are
// fanned out.
//
// Ranges: the data range (dataMin, dataMax) shares its storage with the
// layer's data range, so recomputing it changes the layer's as well. The
// displayed range (rangeMin, rangeMax) is the first curve's box; after
// ResetAll it tracks the data range (the two share storage) until Rebuild
// gives it values of its own again.
//
// Offsets are percentages of the box, x and y; negative or non-finite
// percentages are refused, keeping the previous ones.

#include "plot/draw_mode.h"
#include "plot/vector3d.h"

class VAxis;
class VGLGraphWidget;
class VGraphLayer;
class VPlotData;

class VCascade {
public:
    // Where curve i's normalised square falls: the bounds of its
    // orthographic projection (the widget spans 0 to 100 percent).
    struct CurveBounds {
        double left;
        double right;
        double bottom;
        double top;
    };

    VCascade(VGLGraphWidget* widget, VGraphLayer* layer);
    virtual ~VCascade();

    VCascade(const VCascade&) = delete;
    VCascade& operator=(const VCascade&) = delete;

    // Takes the layer's data range and every line plot of the layer without
    // a third column; the displayed range becomes a copy of the data range.
    virtual void Rebuild();
    // Adds the plot as the next curve. With assignStyle it takes the next
    // colour of the graph's default list and a pen style by rounds of 15;
    // the layer takes the plot when it does not hold it yet (a first plot
    // makes the layer a cascade layer). Then the data range grows to hold
    // it and, as asked, the offsets, x and y ranges follow.
    virtual void AddPlot(VPlotData* plot, bool assignStyle, bool updateOffsets, bool updateX, bool updateY);
    // The layer removes the plot (deleteFromGraph as given); true.
    virtual bool RemovePlot(VPlotData* plot, bool updateOffsets, bool updateX, bool updateY, bool deleteFromGraph);
    // Removes the layer's first plot until none is left or a removal fails.
    virtual void RemoveAllPlots(bool deleteFromGraph);
    // The cascade's curves in the pass's mode; in a select pass a curve is
    // named 3 and its index among the layer's visible plots, and each
    // point further by its index.
    virtual void Draw(DrawMode mode, bool markSelected);
    // The displayed x (y) range goes back to the plots' data range.
    virtual void ResetRange(bool x, bool y);
    // The displayed range tracks the data range from now on.
    virtual void ResetAll();

    void SetXRange(double min, double max);
    void SetYRange(double min, double max);
    // False, nothing changed, for a negative or non-finite x or y.
    bool SetOffsets(const VVector3D& percent);
    void UpdateOffsetFractions();
    void RecomputeDataRange();
    void ExtendDataRange(VPlotData* plot);
    void UpdateXAxis();
    void UpdateYAxis();

    // Box size in percent of the widget, x and y, for d curves.
    double BoxWidth(int curves) const;
    double BoxHeight(int curves) const;
    // Projection bounds of the curve at visible index i among d curves.
    CurveBounds BoundsOfCurve(int i, int curves) const;

    VGraphLayer* GetLayer() const { return layer_; }
    VAxis* GetXAxis() const;
    VAxis* GetYAxis() const;
    VVector3D GetDataMin() const { return dataMin_; }
    VVector3D GetDataMax() const { return dataMax_; }
    VVector3D GetRangeMin() const { return rangeMin_; }
    VVector3D GetRangeMax() const { return rangeMax_; }
    VVector3D GetOffsetFraction() const { return offsetFraction_; }
    VVector3D GetOffsetPercent() const { return offsetPercent_; }

private:
    void DrawCurve(VPlotData* plot, DrawMode mode, bool mark);
    void UpdateAxis(VAxis* axis, double displayedMin);

    VGLGraphWidget* widget_;
    VGraphLayer* layer_;
    VVector3D dataMin_;
    VVector3D dataMax_;
    VVector3D rangeMin_;
    VVector3D rangeMax_;
    VVector3D offsetFraction_;
    VVector3D offsetPercent_{10.0, 10.0, 0.0};
};
