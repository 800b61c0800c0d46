// Switching the active layer's contour plot between a flat colour map and a
// 3-D surface. The old plot goes (its data set stays) and a new one of the
// other kind is made on the same data set with the old one's settings.

#include "plot/graph_widget_3d.h"

#include "plot/axis.h"
#include "plot/color_bar.h"
#include "plot/contour_data_set.h"
#include "plot/contour_plot_3d.h"
#include "plot/data_set_registry.h"
#include "plot/graph_layer_3d.h"

namespace {

constexpr int kLast2DLayerType = 5;
constexpr int kContourLayer2D = 4;
constexpr int kContourLayer3D = 8;

// What a switched plot keeps.
struct ContourDisplay {
    QString name;
    QString colorMap;
    bool reversed = false;
    bool mesh = true;
    unsigned shading = VContourPlot::kSmooth;
    bool split = false;
    bool log = false;
    double min = 0.0;
    double max = 0.0;

    static ContourDisplay Of(const VContourPlot& plot)
    {
        ContourDisplay display;
        display.name = plot.GetName();
        display.colorMap = GetColorBarName(plot.GetColorMapId());
        display.reversed = plot.IsReversedColors();
        display.mesh = plot.IsMeshShown();
        display.shading = plot.GetShadeModel();
        display.split = plot.IsSplitRegions();
        display.log = plot.IsLogScale();
        plot.GetDataRange(display.shading, display.max, display.min);
        return display;
    }

    // Each step recolours the plot when it changes what the colours show.
    void ApplyTo(VContourPlot& plot) const
    {
        plot.SetName(name, false);
        plot.SetMeshShown(mesh);
        plot.SetShadeModel(shading);
        plot.SetReversedColors(reversed, true);
        if (plot.SetLogScale(log)) {
            bool nodes = false, cells = false;
            plot.GetValueAvailability(nodes, cells);
            plot.AssignColors(nodes, cells);
        }
        plot.SetValueRange(shading, max, min, true);
    }
};

// The x and y axis settings, in blocks of their own.
struct PlaneAxes {
    AxisData x;
    AxisData y;

    static PlaneAxes Of(const VGraphLayer& layer)
    {
        PlaneAxes axes{layer.GetAxis(0)->GetAxisData(), layer.GetAxis(1)->GetAxisData()};
        axes.x.Detach();
        axes.y.Detach();
        return axes;
    }

    void RestoreTo(VGraphLayer& layer) const
    {
        layer.GetAxis(0)->SetAxisData(x);
        layer.GetAxis(1)->SetAxisData(y);
    }
};

// The plot's data set, found before the plot goes.
ContourDataSet* DataSetOf(const VContourPlot& plot)
{
    return dynamic_cast<ContourDataSet*>(FindDataSetById(plot.GetDataSetId()));
}

// What the new plot and the layer take over from the old plot.
struct TakenOver {
    ContourDisplay display;
    PlaneAxes axes;
};

// Reads what the new plot keeps, removes the old plot from the layer and
// the graph (its data set stays) and sets the layer up for the new type.
TakenOver TakeOver(VGraphLayer3D& layer, VContourPlot* plot, int type)
{
    const TakenOver kept{ContourDisplay::Of(*plot), PlaneAxes::Of(layer)};
    const QStringList titles = layer.GetAxisTitles();
    layer.RemovePlot3D(plot, false, false, false, false, true, false, true, true);
    layer.SetupAxes(false, titles.value(0), titles.value(1), titles.value(2), type);
    return kept;
}

}  // namespace

bool VGLGraphWidget3D::SwitchTo3DContour()
{
    auto* layer = qobject_cast<VGraphLayer3D*>(GetActiveLayer());
    if (layer == nullptr || layer->GetLayerType() > kLast2DLayerType || layer->GetAxis(0) == nullptr ||
        layer->GetAxis(1) == nullptr) {
        return false;
    }
    auto* plot = qobject_cast<VContourPlot*>(layer->GetFirstPlot());
    ContourDataSet* set = plot != nullptr ? DataSetOf(*plot) : nullptr;
    if (set == nullptr || qobject_cast<VContourPlot3D*>(plot) != nullptr) {
        return false;
    }
    const TakenOver kept = TakeOver(*layer, plot, kContourLayer3D);
    const ContourDisplay& display = kept.display;

    auto* surface = new VContourPlot3D(set, display.colorMap, this, display.split);
    layer->AddContourPlot3D(surface, false, false, false, false);
    if (layer->GetLegend() == nullptr) {
        layer->CreateLegends();
    }
    layer->UpdateLegend();
    display.ApplyTo(*surface);
    VAxis* zAxis = layer->GetAxis(2);
    zAxis->SetScaleType(display.log ? 1 : 0, false);
    zAxis->SetDefaultTicks();
    kept.axes.RestoreTo(*layer);

    InitMovement();
    layer->ShowAllTextBoxes();
    layer->Rescale(false, false, false, true, true);
    Hide2DToolBarItems();
    return true;
}

bool VGLGraphWidget3D::SwitchTo2DContour(bool)
{
    VGraphLayer3D* layer = Active3DLayer();
    auto* plot = layer != nullptr ? qobject_cast<VContourPlot3D*>(layer->GetFirstPlot()) : nullptr;
    ContourDataSet* set = plot != nullptr ? DataSetOf(*plot) : nullptr;
    if (set == nullptr) {
        return false;
    }
    const TakenOver kept = TakeOver(*layer, plot, kContourLayer2D);
    const ContourDisplay& display = kept.display;

    auto* flat = new VContourPlot(set, display.colorMap, this, display.split);
    layer->AddContourPlot(flat, false, false, false);
    display.ApplyTo(*flat);
    kept.axes.RestoreTo(*layer);

    update();
    layer->UpdateTextBoxes();
    layer->ShowAllTextBoxes();
    Show2DToolBarItems();
    return true;
}
