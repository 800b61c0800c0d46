#include "plot/contour_plot.h"

#include "plot/graph_widget.h"
#include "plot/pointer_check.h"

VContourPlot::VContourPlot(VGLGraphWidget* widget)
{
    if (PLOT_POINTER_OK(widget)) {
        widget->AddPlotToList(this);
    }
}

VContourPlot::~VContourPlot() = default;

void VContourPlot::ResetValueRanges() {}

void VContourPlot::TakeDisplaySettings(const VContourPlot&, bool) {}
