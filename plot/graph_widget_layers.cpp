/*
 * Keeps a graph's list of layers and its active layer, and brings the axes menu and the tool bars
 * in step with them. Layer numbers count from 1, so number n is list entry n - 1. Both resets
 * delete the layers and build a first one through the virtual AddTitledLayer, which lets a derived
 * widget supply its own kind of layer. Templates can add further layers but remove none.
 */
#include "plot/graph_widget.h"

#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_text_box.h"
#include "plot/graph_tool_bars.h"
#include "plot/plot_template.h"
#include "plot/pointer_check.h"

namespace {

// A further layer sits this far (percent of the graph) right of and above
// the last one.
constexpr double kLayerOriginStep = 2.0;

// Reads the layer, so it must not be null. The surface type 8 does not count, which leaves the
// contour bar disabled for it.
bool IsContourLayer(const VGraphLayer* layer)
{
    return layer->GetLayerType() == 4 || layer->GetLayerType() == 5;
}

}  // namespace

// The last argument matters only to overrides. The active layer is set directly, without
// SetActiveLayer, so callers update the axes menu and the layer buttons themselves.
void VGLGraphWidget::AddTitledLayer(const QString& xTitle, const QString& yTitle, const QString& zTitle,
                                    int layerType, bool)
{
    auto* layer = new VGraphLayer(this, preferences_.get(), xTitle, yTitle, zTitle, layerType);
    layers_.append(layer);
    activeLayer_ = layer;
    CreateTitleBox();
    ApplyTemplate();
}

// The new layer does not become the active one.
VGraphLayer* VGLGraphWidget::AddLayer(const QString& xTitle, const QString& yTitle, const QString& zTitle,
                                      int layerType)
{
    auto* layer = new VGraphLayer(this, xTitle, yTitle, zTitle, layerType);
    if (!layers_.isEmpty()) {
        // Read before the new layer is appended, or it would be its own predecessor. With the last
        // origin at (10, 10) the new one is at (12, 12); a first layer keeps its own origin.
        const VVector3D last = layers_.last()->GetOrigin();
        layer->SetOrigin(VVector3D(last.x() + kLayerOriginStep, last.y() + kLayerOriginStep, 0.0));
    }
    layers_.append(layer);
    LayoutAndShowLayerTextBoxes(layer);
    toolBarGraph_->AddLayerButton(layer->GetLayerNumber());
    return layer;
}

// A pointer that fails the check leaves the old layer active. A hidden layer stays hidden here,
// unlike in SetActiveLayerByNumber.
void VGLGraphWidget::SetActiveLayer(VGraphLayer* layer)
{
    if (!PLOT_POINTER_OK(layer)) {
        return;
    }
    activeLayer_ = layer;
    menuAxes_->SetLayer(layer);
    toolBarGraph_->SelectLayerButton(layer->GetLayerNumber());
    toolBarContour_->setEnabled(IsContourLayer(layer));
}

void VGLGraphWidget::SetActiveLayerByNumber(int n)
{
    // With three layers, 0 and 4 are refused and 3 picks the entry at index 2.
    if (n < 1 || n > layers_.size()) {
        return;
    }
    activeLayer_ = layers_[n - 1];
    menuAxes_->SetLayer(activeLayer_);
    if (!activeLayer_->IsShown()) {
        activeLayer_->SetShown(true);
        UpdateAll();
    }
    toolBarContour_->setEnabled(IsContourLayer(activeLayer_));
}

void VGLGraphWidget::DeleteLayers()
{
    // Cleared first, so nothing that runs during the deletion finds a dying layer as the active
    // one. It stays null until a new layer is made.
    activeLayer_ = nullptr;
    qDeleteAll(layers_);
    layers_.clear();
}

void VGLGraphWidget::LayoutAndShowLayerTextBoxes(VGraphLayer* layer)
{
    for (VGraphTextBox* box : layer->GetTextBoxes()) {
        box->Relayout(width(), height());
        box->show();
    }
}

void VGLGraphWidget::LayoutAndShowGraphTextBoxes()
{
    for (VGraphTextBox* box : textBoxes_) {
        box->Relayout(width(), height());
        box->show();
    }
}

void VGLGraphWidget::ResetLayers()
{
    // Must run before DeleteLayers empties the list that gives the count. With three layers it
    // hides buttons 2 and 3; button 1 stays for the layer made below.
    for (int number = 2; number <= layers_.size(); ++number) {
        toolBarGraph_->HideLayerButton(number);
    }
    menuView_->GetDatasetsDialog()->hide();
    DeleteTextBoxes();
    DeleteLayers();
    RemoveAllPlots();
    if (deleteUnusedDataSets_) {
        // Comes after the plots are removed, since a data set still used by a plot would not count
        // as unused.
        DeleteUnusedDataSetsOfWidget(widgetId_);
    }
    // Type 1 holds unless the template stores settings for layer 1.
    int layerType = 1;
    bool template3D = false;
    if (template_ != nullptr) {
        if (const LayerSettings* settings = template_->FindLayerSettings(1)) {
            layerType = settings->layerType;
        }
        template3D = template_->Graph().has3DView;
    }
    AddTitledLayer(QStringLiteral("X Axis"), QStringLiteral("Y Axis"), QStringLiteral("Z Axis"), layerType,
                   template3D);
    menuAxes_->SetLayer(activeLayer_);
    LayoutAndShowGraphTextBoxes();
    UpdateAll();
    LayoutAndShowLayerTextBoxes(activeLayer_);
    toolBarGraph_->SelectLayerButton(1);
}

// Unlike ResetLayers, this takes no layer type or 3-D view from the template and leaves plots,
// data sets and layer buttons alone.
void VGLGraphWidget::ResetGraph()
{
    DeleteLayers();
    AddTitledLayer(QStringLiteral("X Axis"), QStringLiteral("Y Axis"), QStringLiteral("Z Axis"), 1, false);
    menuAxes_->SetLayer(activeLayer_);
    LayoutAndShowGraphTextBoxes();
    LayoutAndShowLayerTextBoxes(activeLayer_);
}

// Covers hidden and inactive layers too, with one repaint at the end.
void VGLGraphWidget::Rescale(bool x, bool y)
{
    for (VGraphLayer* layer : layers_) {
        layer->RescaleAxes(x, y, false);
    }
    update();
}

void VGLGraphWidget::RescaleAll()
{
    Rescale(true, true);
}

void VGLGraphWidget::ApplyTemplateLayerKind() {}

// Only stores the pointer; existing layers are not changed by this call.
void VGLGraphWidget::SetTemplate(VPTemplate* graphTemplate)
{
    template_ = graphTemplate;
}

// Needs a template to be set. Only missing layers are made: with one layer and a template of
// three, numbers 2 and 3 are added.
void VGLGraphWidget::ApplyTemplateLayers()
{
    for (int number = int(layers_.size()) + 1; number <= template_->GetLayerCount(); ++number) {
        auto* layer = new VGraphLayer(this, QStringLiteral("X Axis"), QStringLiteral("Y Axis"),
                                      QStringLiteral("Z Axis"), 1);
        layer->SetLayerType(1);
        // A layer with stored settings has taken its origin from them.
        if (template_->FindLayerSettings(number) == nullptr && !layers_.isEmpty()) {
            const VVector3D last = layers_.last()->GetOrigin();
            layer->SetOrigin(VVector3D(last.x() + kLayerOriginStep, last.y() + kLayerOriginStep, 0.0));
            LayoutAndShowLayerTextBoxes(layer);
        }
        layers_.append(layer);
        toolBarGraph_->AddLayerButton(number);
    }
}

// Null for a number outside 1 to the layer count, so callers can pass an unchecked number.
VGraphLayer* VGLGraphWidget::LayerOfNumber(int number) const
{
    return number >= 1 && number <= layers_.size() ? layers_[number - 1] : nullptr;
}
