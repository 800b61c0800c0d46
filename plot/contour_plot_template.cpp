// A contour plot made while its graph carries a template takes the
// template's contour settings for the graph's current layer, and the
// layer's first stored plot name.

#include "plot/contour_plot.h"

#include "plot/color_bar.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_template.h"

bool VContourPlot::ApplyTemplate(VPTemplate& graphTemplate, VGLGraphWidget* widget)
{
    const VGraphLayer* layer = widget != nullptr ? widget->GetActiveLayer() : nullptr;
    if (layer == nullptr) {
        return false;
    }
    const int layerNumber = layer->GetLayerNumber();
    bool applied = false;
    const ContourSettings* contour =
        graphTemplate.HasItem(TemplateItem::kPlotSettings) ? graphTemplate.FindContourSettings(layerNumber) : nullptr;
    if (contour != nullptr) {
        SetLegendWhenHidden(contour->legendWhenHidden, false);
        const int id = GetColorBarId(contour->colorMapName.isEmpty() ? QStringLiteral("Default") : contour->colorMapName);
        colorMapId_ = id < 0 ? 0 : id;
        meshShown_ = contour->meshShown;
        // A file may hold any number here; only the two shade models draw.
        if (contour->shadeModel == int(kFlat) || contour->shadeModel == int(kSmooth)) {
            shadeModel_ = unsigned(contour->shadeModel);
        }
        logScale_ = contour->logScale;
        applied = true;
    }
    const LayerSettings* layerSettings = graphTemplate.FindLayerSettings(layerNumber);
    if (layerSettings != nullptr && graphTemplate.HasItem(TemplateItem::kPlotNames) &&
        !layerSettings->plotNames.isEmpty()) {
        SetName(layerSettings->plotNames.first(), false);
    }
    return applied;
}
