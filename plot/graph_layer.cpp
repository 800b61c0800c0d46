/*
 * Builds and tears down a graph layer, and keeps its axes, text boxes and type consistent with
 * each other. The constructors run Setup, which fills in defaults, lays the graph template's
 * settings over them and makes title boxes and legends; 2-D axes come last, at positions from the
 * template or a fallback. Later changes go through SetLayerType, SetupAxes and SetOrigin. Plots
 * are held only as ids and looked up in the graph, so the graph must still answer FindPlot while a
 * layer with plots is destroyed.
 */
#include "plot/graph_layer.h"

#include "plot/axis.h"
#include "plot/cascade.h"
#include "plot/contour_plot.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"
#include "plot/plot_data_base.h"
#include "plot/plot_preferences.h"
#include "plot/plot_template.h"
#include "plot/selected_item.h"

namespace {

// Default axis position codes: x at bottom and top, y at left and right.
constexpr int kDefaultXPosition = 4;
constexpr int kDefaultYPosition = 11;
// Highest 2-D layer type; higher types are 3-D and have no 2-D axes.
constexpr int kLast2DLayerType = 5;

// Axis positions of the preferences' axis-position mode: 0 all sides,
// 1 left and bottom, 2 right and top.
void PositionsOfMode(int mode, int* x, int* y)
{
    switch (mode) {
    case 1:
        *x = 0;
        *y = 7;
        break;
    case 2:
        *x = 1;
        *y = 8;
        break;
    // Mode 0 and any unknown mode end up here.
    default:
        *x = kDefaultXPosition;
        *y = kDefaultYPosition;
        break;
    }
}

// Contour layers, 2-D and 3-D: their picks name regions and cells of their
// one plot, not plot ids.
bool IsContourType(int type)
{
    return type == 4 || type == 5 || type == 8 || type == 9;
}

}  // namespace

VGraphLayer::VGraphLayer(VGLGraphWidget* graph, const QString& xTitle, const QString& yTitle, const QString& zTitle,
                         int type)
    : preferences_(std::make_unique<PlotPreferences>())
{
    // Setup deletes the axes and sets the layer number that GetAxisPositions looks up, so it must
    // run before both steps below. Its virtual calls reach this class's versions, not a derived
    // class's, because the object is still under construction.
    Setup(graph, xTitle, yTitle, zTitle, type);
    int x = kDefaultXPosition;
    int y = kDefaultYPosition;
    GetAxisPositions(&x, &y);
    if (type <= kLast2DLayerType) {
        CreateAxes(x, y);
    }
}

VGraphLayer::VGraphLayer(VGLGraphWidget* graph, const PlotPreferences* preferences, const QString& xTitle,
                         const QString& yTitle, const QString& zTitle, int type)
    : preferences_(preferences != nullptr ? std::make_unique<PlotPreferences>(*preferences)
                                          : std::make_unique<PlotPreferences>())
{
    Setup(graph, xTitle, yTitle, zTitle, type);
    int x = kDefaultXPosition;
    int y = kDefaultYPosition;
    // The preferences' mode counts only when the template has no placement for this layer. A
    // template code of the wrong axis group still returns true and leaves the default, 4 or 11.
    if (!GetAxisPositions(&x, &y)) {
        PositionsOfMode(preferences_->GetAxisPreferences()->m_axisPosition, &x, &y);
    }
    if (type <= kLast2DLayerType) {
        CreateAxes(x, y);
    }
}

VGraphLayer::VGraphLayer(VGLGraphWidget* graph, const PlotPreferences* preferences)
    : preferences_(preferences != nullptr ? std::make_unique<PlotPreferences>(*preferences)
                                          : std::make_unique<PlotPreferences>())
{
    // Type 1 gives x and y title boxes here, but no axes are created.
    Setup(graph, QStringLiteral("X Axis"), QStringLiteral("Y Axis"), QStringLiteral("Z Axis"), 1);
}

VGraphLayer::~VGraphLayer()
{
    // Plots go first, so that none keeps a pointer to a layer being torn down.
    DetachPlots();
    cascade_.reset();
    qDeleteAll(textBoxes_);
    DeleteAxes();
}

void VGraphLayer::Setup(VGLGraphWidget* graph, const QString& xTitle, const QString& yTitle, const QString& zTitle,
                        int type)
{
    graph_ = graph;
    // The new layer must not be in the graph's list yet: with two layers there, this one becomes
    // number 3, "Layer 3".
    layerNumber_ = int(graph->GetLayers().size()) + 1;
    name_ = QStringLiteral("Layer ") + QString::number(layerNumber_);
    axisTitles_ = QStringList{xTitle, yTitle, zTitle};
    legendOffset_ = QPoint(-2, -2);
    origin_ = VVector3D(0, 0, 0);
    shown_ = true;
    // Runs after the defaults, which it overrides, and before the title boxes are made, so that
    // they can show the template's texts.
    ApplyTemplateToSetup(layerNumber_);
    // A 2-D layer starts as 0 whatever was asked for, and its first plot decides: 4 is stored as
    // 0, while 8 stays 8.
    type_ = type > kLast2DLayerType ? type : 0;
    DeleteAxes();
    cascade_.reset();
    ClearLinkLayers();
    autoscaleIntensity_ = true;
    ResetDataRange();
    if (type <= kLast2DLayerType) {
        CreateAxisTitles(true, true, false);
    }
    CreateLegends();
}

VPTemplate* VGraphLayer::GraphTemplate() const
{
    return graph_ != nullptr ? graph_->GetTemplate() : nullptr;
}

void VGraphLayer::ApplyTemplateToSetup(int layerNumber)
{
    VPTemplate* graphTemplate = GraphTemplate();
    const LayerSettings* settings = graphTemplate != nullptr ? graphTemplate->FindLayerSettings(layerNumber) : nullptr;
    if (settings == nullptr) {
        return;
    }
    origin_ = VVector3D(settings->origin.x(), settings->origin.y(), settings->origin.z());
    shown_ = settings->shown;
    // Origin and shown flag apply whenever the template knows this layer; the legend offset and
    // titles also need their own item in the template.
    if (graphTemplate->HasItem(TemplateItem::kLegendSettings)) {
        legendOffset_ = settings->legendOffset;
    }
    if (!graphTemplate->HasItem(TemplateItem::kAxisTitleText)) {
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        const AxisSettings* axisSettings = graphTemplate->FindAxisSettings(layerNumber, axis);
        if (settings->titlePresent[axis] && axisSettings != nullptr) {
            axisTitles_[axis] = axisSettings->GetTitleText();
        }
    }
}

// True means that the template has placements for both axes, not that an output changed, so
// callers set x and y to a fallback first.
bool VGraphLayer::GetAxisPositions(int* x, int* y) const
{
    VPTemplate* graphTemplate = GraphTemplate();
    if (graphTemplate == nullptr || !graphTemplate->HasItem(TemplateItem::kAxisPlacement)) {
        return false;
    }
    const AxisSettings* xSettings = graphTemplate->FindAxisSettings(layerNumber_, 0);
    const AxisSettings* ySettings = graphTemplate->FindAxisSettings(layerNumber_, 1);
    if (xSettings == nullptr || ySettings == nullptr) {
        return false;
    }
    if (VAxis::AxisIndexOf(xSettings->position) == 0) {
        *x = xSettings->position;
    }
    if (VAxis::AxisIndexOf(ySettings->position) == 1) {
        *y = ySettings->position;
    }
    return true;
}

void VGraphLayer::CreateAxes(int xPosition, int yPosition)
{
    // Assigning frees the previous axis, so pointers taken earlier from GetAxis dangle.
    xAxis_ = std::make_unique<VAxis>(this, graph_, xPosition);
    yAxis_ = std::make_unique<VAxis>(this, graph_, yPosition);
}

void VGraphLayer::DeleteAxes()
{
    xAxis_.reset();
    yAxis_.reset();
    zAxis_.reset();
}

VAxis* VGraphLayer::GetAxis(int index) const
{
    switch (index) {
    case 0:
        return xAxis_.get();
    case 1:
        return yAxis_.get();
    case 2:
        return zAxis_.get();
    default:
        return nullptr;
    }
}

void VGraphLayer::SetupAxes(bool, const QString&, const QString&, const QString&, int type)
{
    // A layer that holds plots is left as it is, without a message.
    if (!IsEmpty()) {
        return;
    }
    ClearAxesAndBoxes(false);
    if (type > kLast2DLayerType) {
        SetLayerType(type);
    } else {
        // Set directly, since the boxes that SetLayerType would remove for type 0 are already
        // gone.
        type_ = 0;
    }
    ResetDataRange();
    int x = kDefaultXPosition;
    int y = kDefaultYPosition;
    GetAxisPositions(&x, &y);
    if (type <= kLast2DLayerType) {
        CreateAxes(x, y);
        CreateAxisTitles(true, true, false);
    }
}

void VGraphLayer::ClearAxesAndBoxes(bool keepContourLegend)
{
    cascade_.reset();
    DeleteAxes();
    // Loops over a copy because the body removes boxes from textBoxes_.
    for (VGraphTextBox* box : QList<VGraphTextBox*>(textBoxes_)) {
        if (keepContourLegend && box->GetKind() == VGraphTextBox::ContourLegend) {
            continue;
        }
        textBoxes_.removeOne(box);
        delete box;
    }
    ClearLinkLayers();
}

void VGraphLayer::InstallAxes(std::unique_ptr<VAxis> x, std::unique_ptr<VAxis> y, std::unique_ptr<VAxis> z)
{
    // A null argument leaves the layer without that axis; the old axes are freed.
    xAxis_ = std::move(x);
    yAxis_ = std::move(y);
    zAxis_ = std::move(z);
}

void VGraphLayer::SetLayerType(int type)
{
    if (type == type_) {
        return;
    }
    // Stored before the calls below, which take no type and go by this field.
    type_ = type;
    CreateCachesForType();
    const bool contourLegendType = type == 4 || type == 5 || type == 8 || type == 9;
    const bool lineLegendType = type == 1 || type == 2 || type == 3;
    if (contourLegendType) {
        RemoveTextBoxesOfKind(VGraphTextBox::LineLegend);
        // A legend of the right kind survives a type change: 4 to 5 keeps the contour legend, 1 to
        // 4 replaces the line legend. Types 6, 7 and 10 match no branch and leave the legends
        // alone.
        if (!HasTextBoxOfKind(VGraphTextBox::ContourLegend)) {
            CreateLegends();
        }
    } else if (lineLegendType) {
        RemoveTextBoxesOfKind(VGraphTextBox::ContourLegend);
        if (!HasTextBoxOfKind(VGraphTextBox::LineLegend)) {
            CreateLegends();
        }
    } else if (type == 0) {
        RemoveTextBoxesOfKind(VGraphTextBox::LineLegend);
        RemoveTextBoxesOfKind(VGraphTextBox::ContourLegend);
    }
}

void VGraphLayer::SetOrigin(const VVector3D& origin)
{
    const VVector3D size = graph_->GetGraphSize();
    // Origins are percentages: moving x from 10 to 15 in a graph 800 wide shifts boxes by 40. The
    // shift must be worked out before origin_ is overwritten.
    const double dx = (origin.x() - origin_.x()) * size.x() * 0.01;
    const double dy = (origin.y() - origin_.y()) * size.y() * 0.01;
    origin_ = origin;
    for (VGraphTextBox* box : textBoxes_) {
        const QPoint placement = box->GetPlacement();
        // An x of -1 marks a box without a placement of its own, which has nothing to shift.
        if (box->IsLegend() || placement.x() == -1) {
            continue;
        }
        box->SetPlacement(QPoint(int(placement.x() + dx), int(placement.y() + dy)));
        box->Relayout(graph_->width(), graph_->height());
    }
}

void VGraphLayer::SetAutoscaleIntensity(bool on)
{
    if (on == autoscaleIntensity_) {
        return;
    }
    autoscaleIntensity_ = on;
    // Null for an empty layer or another kind of plot; then only the repaint remains.
    auto* contour = qobject_cast<VContourPlot*>(GetFirstPlot());
    // Switching off keeps the present value ranges, so the colours don't jump.
    if (on && contour != nullptr) {
        contour->ResetValueRanges();
    }
    // With a line-out layer attached, repainting this graph alone is not enough.
    if (contour != nullptr && contour->GetLineoutLayer() != nullptr) {
        VGLGraphWidget::UpdateAllVisibleGraphs();
    } else {
        graph_->update();
    }
}

void VGraphLayer::GetSelectedValue(const SelectedItem* item, double* x, double* y, double* z) const
{
    if (item == nullptr) {
        return;
    }
    // A contour pick's A value is not a plot id, so looking it up could find the wrong plot. When
    // no plot is found, x, y and z keep the caller's values.
    PlotDataBase* plot = IsContourType(type_) ? GetFirstPlot() : graph_->FindPlot(item->GetA());
    if (plot != nullptr) {
        plot->GetSelectedValue(item, x, y, z);
    }
}

void VGraphLayer::DetachPlots()
{
    for (int id : plotIds_) {
        PlotDataBase* plot = graph_->FindPlot(id);
        // Leaves alone a plot that has since moved to another layer. The ids stay in plotIds_,
        // which suits only a layer about to go.
        if (plot != nullptr && plot->GetLayer() == this) {
            plot->SetLayer(nullptr);
        }
    }
}
