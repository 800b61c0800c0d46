#pragma once

// A contour plot: a colour-mapped picture of the regions of a contour data
// set. A contour layer (types 4 and 5) holds one at a time.

#include "plot/plot_data_base.h"

class VGraphLayer;

class VContourPlot : public PlotDataBase {
    Q_OBJECT

public:
    ~VContourPlot() override;

    // The layer of the line-out window that shows the plot, or null.
    virtual void SetLineoutLayer(VGraphLayer* layer) { lineoutLayer_ = layer; }
    virtual VGraphLayer* GetLineoutLayer() const { return lineoutLayer_; }
    // The plotted value ranges go back to the data ranges.
    virtual void ResetValueRanges();
    // Takes the other plot's mesh, shading, scale and colour-map settings
    // (and its value ranges when asked), as a contour cache layer passes
    // them from the plot it shows to the next.
    virtual void TakeDisplaySettings(const VContourPlot& other, bool withValueRanges);

signals:
    void ContourPropertiesChanged();

protected:
    // Registers the plot with the widget.
    explicit VContourPlot(VGLGraphWidget* widget);

private:
    VGraphLayer* lineoutLayer_ = nullptr;
};
