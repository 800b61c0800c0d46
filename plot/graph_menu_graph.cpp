// The Graph menu: title and legend, line and contour properties, size and
// position, rescale, cascade and contour intensity autoscaling.

#include "plot/graph_menus.h"

#include "plot/contour_plot.h"
#include "plot/contour_properties_dialog.h"
#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"
#include "plot/layer_types.h"
#include "plot/line_properties_dialog.h"
#include "plot/size_position_dialog.h"

#include <QSignalBlocker>

VMenuGraph::VMenuGraph(VGLGraphWidget* graph, const char* name) : VGraphMenu(graph, name)
{
    InsertItem(7001, QStringLiteral("Edit Title"), &VMenuGraph::EditTitle);
    addSeparator();
    InsertItem(7010, QStringLiteral("Show Legend"), &VMenuGraph::ShowHideLegend);
    InsertItem(7002, QStringLiteral("Edit Legend"), &VMenuGraph::EditLegend);
    addSeparator();
    InsertItem(7006, QStringLiteral("Line Properties"), qOverload<>(&VMenuGraph::EditLineProperties));
    InsertItem(7007, QStringLiteral("Contour Properties"), qOverload<>(&VMenuGraph::EditContourProperties));
    addSeparator();
    InsertItem(7003, QStringLiteral("Size/Position"), &VMenuGraph::SetSizePosition);
    InsertItem(7004, QStringLiteral("Rescale"), &VMenuGraph::ResetGraph);
    addSeparator();
    InsertItem(7005, QStringLiteral("Make Cascade"), &VMenuGraph::Cascade);

    autoscaleIntensity_ = new QAction(QStringLiteral("Autoscale Intensity"), this);
    autoscaleIntensity_->setObjectName(QStringLiteral("rescale intensity"));
    autoscaleIntensity_->setCheckable(true);
    {
        // Starts on without switching any layer.
        const QSignalBlocker blocker(autoscaleIntensity_);
        autoscaleIntensity_->setChecked(true);
    }
    autoscaleIntensity_->setVisible(false);
    connect(autoscaleIntensity_, &QAction::toggled, this, &VMenuGraph::SetAutoscaleIntensity);
    addAction(autoscaleIntensity_);
    connect(this, &QMenu::aboutToShow, this, &VMenuGraph::AboutToShow);
}

void VMenuGraph::EditLineProperties()
{
    EditLineProperties(nullptr);
}

void VMenuGraph::EditLineProperties(PlotDataBase* plot)
{
    ShowLinePropertiesDialog(GetGraph(), plot);
}

void VMenuGraph::EditContourProperties()
{
    EditContourProperties(SoleContourPlot(GetGraph()));
}

void VMenuGraph::EditContourProperties(VContourPlot* plot)
{
    ShowContourPropertiesDialog(GetGraph(), plot);
}

void VMenuGraph::ShowAutoscaleIntensity(bool shown)
{
    autoscaleIntensity_->setVisible(shown);
}

void VMenuGraph::SetAutoscaleIntensity(bool on)
{
    if (VGraphLayer* layer = GetGraph()->GetActiveLayer()) {
        layer->SetAutoscaleIntensity(on);
    }
}

void VMenuGraph::EditTitle()
{
    DoubleClickBoxesOfKind(GetGraph()->GetTextBoxes(), VGraphTextBox::GraphTitle);
}

void VMenuGraph::EditLegend()
{
    if (VGraphLayer* layer = GetGraph()->GetActiveLayer()) {
        DoubleClickBoxesOfKind(layer->GetTextBoxes(), VGraphTextBox::LineLegend);
    }
}

VGraphTextBox* VMenuGraph::ActiveLegend() const
{
    const VGraphLayer* layer = GetGraph()->GetActiveLayer();
    if (layer == nullptr) {
        return nullptr;
    }
    for (VGraphTextBox* box : layer->GetTextBoxes()) {
        if (box->IsLegend()) {
            return box;
        }
    }
    return nullptr;
}

void VMenuGraph::ShowHideLegend()
{
    if (VGraphTextBox* legend = ActiveLegend()) {
        const bool shown = legend->IsBoxShown();
        legend->setVisible(!shown);
        legend->SetBoxShown(!shown);
    }
}

void VMenuGraph::SetSizePosition()
{
    DlgSizePosition* dialog = DialogMadeOnce(sizeDialog_, "dlgSizePosition", false);
    dialog->SetLayer(GetGraph()->GetActiveLayer());
    dialog->show();
}

void VMenuGraph::ResetGraph()
{
    GetGraph()->RescaleAll();
}

void VMenuGraph::Cascade()
{
    VGraphLayer* layer = GetGraph()->GetActiveLayer();
    if (layer == nullptr) {
        return;
    }
    if (layer->IsCascade()) {
        layer->RemoveCascade();
    } else {
        layer->MakeCascade();
    }
}

void VMenuGraph::AboutToShow()
{
    const VGraphLayer* active = GetGraph()->GetActiveLayer();
    SetItemText(7005, active != nullptr && active->IsCascade() ? QStringLiteral("UnCascade")
                                                               : QStringLiteral("Make Cascade"));
    SetItemEnabled(7005, IsCascadableLayerType(ActiveLayerType()));

    bool lineLayers = false;
    bool contourLayers = false;
    int lastType = -1;
    for (const VGraphLayer* layer : GetGraph()->GetLayers()) {
        lastType = layer->GetLayerType();
        lineLayers = lineLayers || IsLineLayerType(lastType);
        contourLayers = contourLayers || IsContourLayerType2D(lastType) || IsContourLayerType3D(lastType);
    }
    SetItemEnabled(7006, lineLayers);
    SetItemEnabled(7007, contourLayers);
    SetItemEnabled(7002, !contourLayers);
    SetItemEnabled(7003, !contourLayers || !IsContourLayerType3D(lastType));

    if (const VGraphTextBox* legend = ActiveLegend()) {
        SetItemText(7010, legend->IsBoxShown() ? QStringLiteral("Hide Legend") : QStringLiteral("Show Legend"));
    }
}
