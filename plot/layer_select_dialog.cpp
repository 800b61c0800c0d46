/*
 * Lets the user pick a graph's active layer, hide or show it and move its origin. LoadLayers
 * copies the graph's layer list and fills the combo in the same order, so a combo index is also an
 * index into that copy. The slots get their layer through CurrentLayer and do nothing when it
 * returns null. Choosing and hiding act at once, while a new origin waits for Apply.
 */
#include "plot/layer_dialogs.h"

#include "plot/dialog_fields.h"
#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Legends get a plain box frame when shown again; other boxes none.
constexpr int kLegendFrameStyle = QFrame::Box | QFrame::Plain;

}  // namespace

DlgLayerSelect::DlgLayerSelect(VGLGraphWidget* graph, const char* name, bool modal, Qt::WindowFlags flags)
    : DlgLayerSelectBase(graph, name, modal, flags), m_graphWidget(graph)
{
    for (QLineEdit* edit : {lnEditXOffset, lnEditYOffset}) {
        edit->setValidator(NewFieldValidator(edit, -1000.0, 1000.0, 0));
    }
    TakeLibraryIcon(this);
}

// setCurrentIndex does not emit activated, so SetDlgValues is called by hand. When the active
// layer is not in the list, the first one is shown and becomes active; with no layers the fields
// stay as they are.
void DlgLayerSelect::LoadLayers()
{
    m_layers = m_graphWidget->GetLayers();
    FillLayerList();
    const int active = int(m_layers.indexOf(m_graphWidget->GetActiveLayer()));
    const int index = active >= 0 ? active : 0;
    cmbBoxLayers->setCurrentIndex(index);
    SetDlgValues(index);
}

void DlgLayerSelect::FillLayerList()
{
    cmbBoxLayers->clear();
    for (const VGraphLayer* layer : m_layers) {
        cmbBoxLayers->addItem(layer->GetName());
    }
}

// The stored pointer is only compared with the graph's current list, not followed, so a layer
// deleted since loading gives null.
VGraphLayer* DlgLayerSelect::CurrentLayer() const
{
    const int index = cmbBoxLayers->currentIndex();
    VGraphLayer* layer = index >= 0 && index < m_layers.size() ? m_layers[index] : nullptr;
    // A layer the graph has dropped since loading is not touched.
    return m_graphWidget->GetLayers().contains(layer) ? layer : nullptr;
}

void DlgLayerSelect::SetDlgValues(int index)
{
    if (index != cmbBoxLayers->currentIndex()) {
        const QSignalBlocker blocker(cmbBoxLayers);
        cmbBoxLayers->setCurrentIndex(index);
    }
    VGraphLayer* layer = CurrentLayer();
    if (layer == nullptr) {
        return;
    }
    lnEditXOffset->setText(FormatFieldNumber(layer->GetOrigin().x()));
    lnEditYOffset->setText(FormatFieldNumber(layer->GetOrigin().y()));
    {
        // Showing the layer's state is no request to hide or show it.
        const QSignalBlocker blocker(chkBoxHide);
        chkBoxHide->setChecked(!layer->IsShown());
    }
    m_graphWidget->SetActiveLayer(layer);
}

void DlgLayerSelect::HideLayer(bool hide)
{
    VGraphLayer* layer = CurrentLayer();
    if (layer == nullptr) {
        return;
    }
    layer->SetShown(!hide);
    m_graphWidget->UpdateAll();
    for (VGraphTextBox* box : layer->GetTextBoxes()) {
        box->setFrameStyle(box->IsLegend() ? kLegendFrameStyle : QFrame::NoFrame);
        box->SetSelected(false);
        box->setVisible(!hide);
        box->update();
    }
}

bool DlgLayerSelect::ValidateNumberField(QLineEdit* edit, const QString& field)
{
    // The leading :: picks the free function; without it the name would find this two-argument
    // member and not compile.
    return ::ValidateNumberField(edit, tr("Please enter a valid number for the ") + field, this);
}

void DlgLayerSelect::ApplyValues()
{
    // The checks stop at the first refused field, and the layer moves only when both are accepted.
    VGraphLayer* layer = CurrentLayer();
    if (layer == nullptr || !ValidateNumberField(lnEditXOffset, tr("X Offset.")) ||
        !ValidateNumberField(lnEditYOffset, tr("Y Offset."))) {
        return;
    }
    layer->SetOrigin(VVector3D(NumberInField(lnEditXOffset), NumberInField(lnEditYOffset), 0.0));
    m_graphWidget->UpdateAll();
}

DlgLayerSelect* FindLayerSelectDialog(const VGLGraphWidget* graph)
{
    return graph->findChild<DlgLayerSelect*>(QStringLiteral("dlgLayerSelect"), Qt::FindDirectChildrenOnly);
}

DlgLayerSelect* ShowLayerSelectDialog(VGLGraphWidget* graph)
{
    DlgLayerSelect* dialog = FindLayerSelectDialog(graph);
    if (dialog == nullptr) {
        // The graph becomes parent and owner, which is also what lets the next call find this
        // dialog.
        dialog = new DlgLayerSelect(graph);
    }
    dialog->LoadLayers();
    dialog->show();
    return dialog;
}
