#include "plot/cascade.h"

#include "plot/graph_layer.h"
#include "plot/plot_data.h"

VCascade::VCascade(VGLGraphWidget* widget, VGraphLayer* layer) : widget_(widget), layer_(layer) {}

VCascade::~VCascade() = default;

void VCascade::Rebuild() {}

void VCascade::Draw(DrawMode, bool) {}

bool VCascade::RemovePlot(VPlotData* plot, bool, bool, bool, bool deleteFromGraph)
{
    layer_->RemovePlot(plot, false, false, false, deleteFromGraph, false, false, false);
    return true;
}
void VCascade::ResetRange(bool, bool) {}
