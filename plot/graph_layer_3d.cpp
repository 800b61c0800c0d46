/*
 * Adds a third dimension to a graph layer: 3-D axes and titles, contour plots with a z range, and
 * axis labels that move between box edges. Types 1 to 5 and layers with flat axes are handed on to
 * VGraphLayer, which also keeps the plot list and data range, so the add and remove methods wrap
 * the base ones and then deal with z. For drawing, PlaceAxes projects corners_, PlaceBoxAxes picks
 * edges from them, and ApplyAxisPlacement passes the choice to the axes.
 */
#include "plot/graph_layer_3d.h"

#include "plot/axis_3d.h"
#include "plot/contour_plot_3d.h"
#include "plot/gl_projection.h"
#include "plot/graph_text_box_3d.h"
#include "plot/graph_widget.h"
#include "plot/plot_message.h"
#include "plot/plot_preferences.h"
#include "plot/plot_template.h"

namespace {

// Position codes of the three axes: all four edges of each direction.
constexpr int kXAllEdges = 6;
constexpr int kYAllEdges = 13;
constexpr int kZAllEdges = 20;
constexpr int kLast2DLayerType = 5;
constexpr int kContourLayer3D = 8;
constexpr int kCachedContourLayer3D = 9;

}  // namespace

VGraphLayer3D::VGraphLayer3D(VGLGraphWidget* graph, const PlotPreferences* preferences, const QString& xTitle,
                             const QString& yTitle, const QString& zTitle, int type)
    : VGraphLayer(graph, preferences, xTitle, yTitle, zTitle, type)
{
    SetupBoxCorners();
    // While the base constructor runs, virtual calls reach VGraphLayer's own versions, so the 3-D
    // axes and titles have to be made here.
    if (type > kLast2DLayerType) {
        Create3DAxes(GetPreferences()->GetAxisPreferences());
        CreateAxisTitles(true, true, true);
    }
}

VGraphLayer3D::VGraphLayer3D(VGLGraphWidget* graph, const PlotPreferences* preferences)
    : VGraphLayer(graph, preferences)
{
    SetupBoxCorners();
    VPTemplate* graphTemplate = GraphTemplate();
    const LayerSettings* settings =
        graphTemplate != nullptr ? graphTemplate->FindLayerSettings(GetLayerNumber()) : nullptr;
    if (settings == nullptr) {
        return;
    }
    const QStringList titles = GetAxisTitles();
    SetupAxes(false, titles.value(0), titles.value(1), titles.value(2), settings->layerType);
    CreateLegends();
}

void VGraphLayer3D::Create3DAxes(const AxisPreferences* preferences)
{
    InstallAxes(std::make_unique<VAxis3D>(this, GetGraph(), kXAllEdges, preferences),
                std::make_unique<VAxis3D>(this, GetGraph(), kYAllEdges, preferences),
                std::make_unique<VAxis3D>(this, GetGraph(), kZAllEdges, preferences));
}

void VGraphLayer3D::SetupAxes(bool flag, const QString& xTitle, const QString& yTitle, const QString& zTitle,
                              int type)
{
    if (type <= kLast2DLayerType) {
        VGraphLayer::SetupAxes(flag, xTitle, yTitle, zTitle, type);
        return;
    }
    if (!IsEmpty()) {
        return;
    }
    ClearAxesAndBoxes(true);
    // CreateAxisTitles below reads the layer type, so the type must be set first; a layer still of
    // type 0 would get the base class's titles.
    SetLayerType(type);
    ResetDataRange();
    // Axes of a set-up layer start from the built-in axis settings.
    Create3DAxes(nullptr);
    SetupBoxCorners();
    CreateAxisTitles(true, true, true);
}

void VGraphLayer3D::CreateAxisTitles(bool xTitle, bool yTitle, bool zTitle)
{
    if (GetLayerType() <= kLast2DLayerType) {
        VGraphLayer::CreateAxisTitles(xTitle, yTitle, zTitle);
        return;
    }
    if (xTitle) {
        InstallAxisTitleBox(new VGraphTextBox3D(this, GetGraph(), "xAxisTitle", VGraphTextBox::XAxisTitle), 0);
    }
    if (yTitle) {
        auto* box = new VGraphTextBox3D(this, GetGraph(), "yAxisTitle", VGraphTextBox::YAxisTitle);
        InstallAxisTitleBox(box, 1);
        box->SetRotation(0.0);
    }
    if (zTitle) {
        InstallAxisTitleBox(new VGraphTextBox3D(this, GetGraph(), "zAxisTitle", VGraphTextBox::ZAxisTitle), 2);
    }
}

bool VGraphLayer3D::IsPlanar() const
{
    const int type = GetLayerType();
    const VAxis* x = GetAxis(0);
    // Type 0 is planar only if it has an x axis that is not a VAxis3D: without axes it can still
    // take a 3-D contour plot.
    return (type >= 1 && type <= kLast2DLayerType) || (x != nullptr && dynamic_cast<const VAxis3D*>(x) == nullptr);
}

bool VGraphLayer3D::AddContourPlot3D(VContourPlot* plot, bool repaint, bool resetX, bool resetY, bool resetZ)
{
    // A null plot fails the cast too and is refused by AddContourPlot. On this path resetZ has no
    // effect.
    if (IsPlanar() || qobject_cast<VContourPlot3D*>(plot) == nullptr) {
        return AddContourPlot(plot, repaint, resetX, resetY);
    }
    const int type = GetLayerType();
    if (type != 0 && type != kContourLayer3D && type != kCachedContourLayer3D) {
        ShowPlotMessage(QStringLiteral("Cannot add a contour graph to this layer."), GetGraph());
        return false;
    }
    if (!AddPlot(plot, resetX, resetY)) {
        return false;
    }
    // AddPlot has merged the plot's range into the layer's, so z can be reset only after it;
    // ResetAxis ignores a missing axis.
    if (resetZ) {
        ResetAxis(GetAxis(2), 2);
    }
    // Types 0 and 8 both end as 8; type 9 is kept because it is the one with a contour cache.
    if (type != kCachedContourLayer3D) {
        SetLayerType(kContourLayer3D);
    }
    connect(plot, &VContourPlot::ContourPropertiesChanged, GetGraph(), &VGLGraphWidget::UpdateAll,
            Qt::UniqueConnection);
    if (repaint) {
        GetGraph()->update();
    }
    return true;
}

bool VGraphLayer3D::RemovePlot3D(PlotDataBase* plot, bool repaint, bool resetX, bool resetY, bool resetZ,
                                 bool deleteFromGraph, bool deleteDataSet, bool alsoFromLineout, bool closeLineout)
{
    // RemovePlot recomputes the data range from the visible plots that remain, and the z reset
    // below relies on that. It may also delete the plot, so plot must not be used afterwards.
    if (!RemovePlot(plot, repaint, resetX, resetY, deleteFromGraph, deleteDataSet, alsoFromLineout, closeLineout)) {
        return false;
    }
    if (resetZ) {
        ResetAxis(GetAxis(2), 2);
    }
    return true;
}

// corner must be 0 to 7: it is not checked here, and a negative value would wrap to a huge index
// in the cast.
void VGraphLayer3D::SetProjectedCorner(int corner, double x, double y, double depth)
{
    corners_[static_cast<std::size_t>(corner)].projected.Set(x, y, depth);
}

void VGraphLayer3D::PlaceAxes()
{
    // Window coordinates come in framebuffer pixels; labels and titles are
    // placed in widget pixels.
    const double ratio = GetGraph()->devicePixelRatioF();
    for (int i = 0; i < 8; ++i) {
        const VVector3D& p = corners_[static_cast<std::size_t>(i)].position;
        double x = 0.0, y = 0.0, depth = 0.0;
        if (ProjectToWindow(&x, &y, &depth, p.x(), p.y(), p.z())) {
            // With a ratio of 2, a corner at framebuffer x 600 is stored as 300.
            SetProjectedCorner(i, x / ratio, y / ratio, depth);
        }
    }
    ApplyAxisPlacement(PlaceBoxAxes(corners_));
}

void VGraphLayer3D::ApplyAxisPlacement(const AxisPlacement& placement)
{
    auto* horizontal = dynamic_cast<VAxis3D*>(GetAxis(placement.horizontal));
    auto* vertical = dynamic_cast<VAxis3D*>(GetAxis(placement.vertical));
    auto* third = dynamic_cast<VAxis3D*>(GetAxis(placement.third));
    // The casts give null for a missing or 2-D axis. In that case no axis is changed, so the three
    // never end up with a partly applied placement.
    if (!placement.placed || horizontal == nullptr || vertical == nullptr || third == nullptr) {
        return;
    }
    horizontal->SetLabelEdge(placement.horizontalEdge);
    horizontal->SetLabelSide(0);
    vertical->SetLabelEdge(placement.verticalEdge);
    vertical->SetLabelSide(2);
    third->ChooseLabelEdge(placement.thirdEdgeA, placement.thirdEdgeB);
}
