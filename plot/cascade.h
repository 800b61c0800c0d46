#pragma once

// The cascade of a cascade layer (layer type 3): the layer's line plots
// shown side by side with a growing shift.

#include "plot/draw_mode.h"

class VGLGraphWidget;
class VGraphLayer;
class VPlotData;

class VCascade {
public:
    VCascade(VGLGraphWidget* widget, VGraphLayer* layer);
    virtual ~VCascade();

    VCascade(const VCascade&) = delete;
    VCascade& operator=(const VCascade&) = delete;

    // Takes the layer's plots and ranges.
    virtual void Rebuild();
    // The cascade's curves in the pass's mode (the layer's projection
    // loaded); in a select pass a curve is named 3 and its index among the
    // layer's visible plots.
    virtual void Draw(DrawMode mode, bool markSelected);
    // The layer removes the plot (deleteFromGraph as given); true.
    virtual bool RemovePlot(VPlotData* plot, bool updateOffsets, bool updateX, bool updateY, bool deleteFromGraph);
    // The displayed x (y) range goes back to the plots' data range.
    virtual void ResetRange(bool x, bool y);

    VGraphLayer* GetLayer() const { return layer_; }

private:
    VGLGraphWidget* widget_;
    VGraphLayer* layer_;
};
