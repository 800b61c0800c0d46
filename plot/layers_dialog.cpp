/*
 * Edits one layer of a graph at a time: its plots, origin, cascade offsets, links to later layers
 * and visible axis parts. SetDlgValues copies a layer into the widgets and ApplyLayer writes the
 * widgets back, so edits stay in the dialog until they are applied; only AddNewLayer changes the
 * graph at once. m_layerNumber is the 1-based number of the edited layer in m_layers, while combo
 * box entries count from 0. m_settingsChanged marks unsaved edits, and ConfirmSaveChanges has to
 * run before m_layerNumber moves on, because a save goes to the layer it names.
 */
#include "plot/layer_dialogs.h"

#include "plot/axis.h"
#include "plot/cascade.h"
#include "plot/contour_plot.h"
#include "plot/dialog_fields.h"
#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/plot_list_items.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const char* const kNone = "none";

QListWidgetItem* LastRow(const QListWidget* list)
{
    return list->count() > 0 ? list->item(list->count() - 1) : nullptr;
}

}  // namespace

DlgLayers::DlgLayers(VGLGraphWidget* graph, const char* name, bool modal, Qt::WindowFlags flags)
    : DlgLayersBase(graph, name, modal, flags), m_graphWidget(graph)
{
    for (QLineEdit* edit : {lnEditXOffset, lnEditYOffset}) {
        edit->setValidator(NewFieldValidator(edit, -1000.0, 1000.0, 0));
    }
    // A cascade cannot shift its curves backwards (it refuses negative
    // offsets), so its fields refuse them with their own message.
    for (QLineEdit* edit : {lnEditXDataOffset, lnEditYDataOffset}) {
        edit->setValidator(NewFieldValidator(edit, 0.0, 1000.0, 0));
    }
    // activated comes only from a choice by the user, not from setCurrentIndex, so filling the
    // combos does not count as choosing. ApplyLinks writes a link only when its flag is set.
    connect(cmbBoxXShare, &QComboBox::activated, this, [this] { m_xShareChosen = true; });
    connect(cmbBoxYShare, &QComboBox::activated, this, [this] { m_yShareChosen = true; });
    TakeLibraryIcon(this);
}

// Null when the number fits no layer. For a graph without layers LoadLayers sets the number to 1
// while m_layers is empty, so callers have to check the result.
VGraphLayer* DlgLayers::EditedLayer() const
{
    return m_layerNumber >= 1 && m_layerNumber <= m_layers.size() ? m_layers[m_layerNumber - 1] : nullptr;
}

// ---- Loading and showing a layer

void DlgLayers::LoadLayers()
{
    m_layers = m_graphWidget->GetLayers();
    FillLayerList();
    const int active = int(m_layers.indexOf(m_graphWidget->GetActiveLayer()));
    const int index = active >= 0 ? active : 0;
    cmbBoxLayers->setCurrentIndex(index);
    // Set here as well as in SetDlgValues, which asks about saving before it takes over the new
    // number. With the flag cleared first, edits left from an earlier showing are dropped and not
    // offered for saving into the freshly loaded layers.
    m_layerNumber = index + 1;
    m_settingsChanged = false;
    SetDlgValues(index);
    EnableMoveButtons(false, false);
}

// Entry i must name m_layers[i], since SetDlgValues uses a combo index directly as an index into
// m_layers.
void DlgLayers::FillLayerList()
{
    cmbBoxLayers->clear();
    for (const VGraphLayer* layer : m_layers) {
        cmbBoxLayers->addItem(layer->GetName());
    }
}

// Takes a 0-based index. The save question comes first, while m_layerNumber still names the layer
// being left; if the user stays there, neither the widgets nor the number change.
void DlgLayers::SetDlgValues(int index)
{
    if (!ConfirmSaveChanges() || index < 0 || index >= m_layers.size()) {
        return;
    }
    const VGraphLayer* layer = m_layers[index];
    m_layerNumber = index + 1;
    const bool cascade = layer->IsCascade() && layer->GetCascade() != nullptr;
    // The data offsets mean something only for a cascade, so other layers hide them;
    // ValidateFields and ApplyLayer skip them under the same condition.
    for (QWidget* widget : std::initializer_list<QWidget*>{lblXDataOffset, lnEditXDataOffset, lblYDataOffset,
                                                           lnEditYDataOffset}) {
        widget->setVisible(cascade);
    }
    ListPlots(layer);
    // Needs the lists that ListPlots has just filled, because the first plot in the layer decides
    // which available plots may join it.
    UpdateSelectablePlots();
    lnEditXOffset->setText(FormatFieldNumber(layer->GetOrigin().x()));
    lnEditYOffset->setText(FormatFieldNumber(layer->GetOrigin().y()));
    if (cascade) {
        const VVector3D offsets = layer->GetCascade()->GetOffsetPercent();
        lnEditXDataOffset->setText(FormatFieldNumber(offsets.x()));
        lnEditYDataOffset->setText(FormatFieldNumber(offsets.y()));
    }
    FillShareCombos(layer);
    ShowAxisParts(layer);
    // Cleared last, because filling the fields and check boxes above emits their change signals,
    // and a mark left by those is not an edit by the user.
    m_settingsChanged = false;
}

// Plots that belong to another layer appear in neither list, so a plot has to be released there
// before it can be added here. Each new item is handed its list on construction, and the list owns
// it.
void DlgLayers::ListPlots(const VGraphLayer* layer)
{
    lstBoxPlots->clear();
    lstBoxLayerPlots->clear();
    for (const PlotDataBase* plot : m_graphWidget->GetPlots()) {
        if (plot->GetLayer() == layer) {
            new PlotListBoxItem(plot, lstBoxLayerPlots, plot->GetLegendText());
        } else if (plot->GetLayer() == nullptr) {
            new PlotListBoxItem(plot, lstBoxPlots, plot->GetLegendText());
        }
    }
}

void DlgLayers::FillShareCombos(const VGraphLayer* layer)
{
    m_xShareChosen = false;
    m_yShareChosen = false;
    for (QComboBox* combo : {cmbBoxXShare, cmbBoxYShare}) {
        combo->clear();
        combo->addItem(QString::fromLatin1(kNone));
        // m_layerNumber as a 0-based index is already the layer after the edited one. With layer 2
        // of 4 being edited, entries 1 and 2 are layers 3 and 4, and entry 0 is "none".
        for (qsizetype i = m_layerNumber; i < m_layers.size(); ++i) {
            combo->addItem(m_layers[i]->GetName());
        }
    }
    // Only later layers are offered: a link to an earlier one shows "none".
    const auto entryOf = [this](const VGraphLayer* link) {
        // The inverse of ShareLayer. With layer 2 being edited, a link to layer 4 has index 3 and
        // gives 3 + 1 - 2 = 2. A layer that is not in the list has index -1 and ends at or below
        // 0, so it shows "none".
        const int entry = int(m_layers.indexOf(const_cast<VGraphLayer*>(link))) + 1 - m_layerNumber;
        return link != nullptr && entry > 0 ? entry : 0;
    };
    cmbBoxXShare->setCurrentIndex(entryOf(layer->GetXLinkLayer()));
    cmbBoxYShare->setCurrentIndex(entryOf(layer->GetYLinkLayer()));
}

void DlgLayers::ShowAxisParts(const VGraphLayer* layer)
{
    const struct {
        int axis;
        QCheckBox* line;
        QCheckBox* ticks;
        QCheckBox* labels;
        QCheckBox* title;
    } rows[] = {{0, chkBoxXAxis, chkBoxXTicks, chkBoxXLabels, chkBoxXTitle},
                {1, chkBoxYAxis, chkBoxYTicks, chkBoxYLabels, chkBoxYTitle}};
    for (const auto& row : rows) {
        const VAxis* axis = layer->GetAxis(row.axis);
        row.line->setChecked(axis != nullptr && axis->IsAxisShown());
        row.ticks->setChecked(axis != nullptr && axis->AreTicksShown());
        row.labels->setChecked(axis != nullptr && axis->AreLabelsShown());
        // The title is asked of the layer and not of the axis, so it is shown correctly even where
        // the axis is null.
        row.title->setChecked(layer->IsTextBoxShown(row.axis));
    }
}

// ---- The save question

bool DlgLayers::ConfirmSaveChanges()
{
    // A refused field keeps the user on the edited layer with the edits.
    const bool goOn = ::ConfirmSaveChanges(
        this, tr("Layer Properties"), tr("The settings for this layer have changed\nDo you want to save the changes?"),
        m_settingsChanged, [this] { return ApplyLayer(); });
    // The combo may already show the layer the user picked, so it is set back to the one that is
    // still being edited.
    if (!goOn) {
        ShowLayerEntry(m_layerNumber - 1);
    }
    return goOn;
}

// Changes the visible entry without signalling, so code listening to the combo does not take it
// for a switch to another layer.
void DlgLayers::ShowLayerEntry(int index)
{
    const QSignalBlocker blocker(cmbBoxLayers);
    cmbBoxLayers->setCurrentIndex(index);
}

// ---- Plots in the layer

void DlgLayers::UpdateSelectablePlots()
{
    const PlotDataBase* first = PlotOfRow(m_graphWidget, lstBoxLayerPlots->item(0));
    const bool lineLayer = qobject_cast<const VPlotData*>(first) != nullptr;
    const bool contourLayer = qobject_cast<const VContourPlot*>(first) != nullptr;
    for (int i = 0; i < lstBoxPlots->count(); ++i) {
        QListWidgetItem* row = lstBoxPlots->item(i);
        const PlotDataBase* plot = PlotOfRow(m_graphWidget, row);
        const bool selectable =
            !contourLayer && (!lineLayer || qobject_cast<const VPlotData*>(plot) != nullptr);
        row->setFlags(selectable ? row->flags() | Qt::ItemIsSelectable : row->flags() & ~Qt::ItemIsSelectable);
        if (!selectable) {
            // Taking away the flag does not by itself guarantee that the row is deselected, and
            // AddPlotsToLayer moves whatever is selected.
            row->setSelected(false);
        }
    }
}

void DlgLayers::MovePlotRow(QListWidgetItem* row, QListWidget* to, QListWidgetItem* preceding)
{
    const PlotDataBase* plot = PlotOfRow(m_graphWidget, row);
    // The text is copied first because the row is gone after the delete, which also takes it out
    // of its list. A row whose plot is no longer found disappears without a replacement.
    const QString text = row->text();
    delete row;
    if (plot != nullptr) {
        new PlotListBoxItem(plot, to, text, preceding);
    }
}

void DlgLayers::PlotsMoved()
{
    m_settingsChanged = true;
    UpdateSelectablePlots();
}

void DlgLayers::AddPlotsToLayer()
{
    // Runs backwards because MovePlotRow deletes the row, which would shift the rows still to be
    // visited in a forward loop.
    for (int i = lstBoxPlots->count() - 1; i >= 0; --i) {
        QListWidgetItem* row = lstBoxPlots->item(i);
        if (row->isSelected()) {
            MovePlotRow(row, lstBoxLayerPlots, LastRow(lstBoxLayerPlots));
        }
    }
    PlotsMoved();
}

void DlgLayers::AddPlotsToLayer(QListWidgetItem* item)
{
    // An item passed in directly need not be selected, so the rule set by UpdateSelectablePlots is
    // checked through the flag.
    if (item != nullptr && (item->flags() & Qt::ItemIsSelectable)) {
        MovePlotRow(item, lstBoxLayerPlots, LastRow(lstBoxLayerPlots));
        PlotsMoved();
    }
}

void DlgLayers::RemovePlotsFromLayer()
{
    // Each moved plot goes right below the plots available before, so the
    // moved ones keep their order.
    QListWidgetItem* lastAvailable = LastRow(lstBoxPlots);
    // Backwards for valid indices and, with the fixed anchor, for the order: with P available and
    // A and B moved, B goes below P, then A goes below P, giving P, A, B.
    for (int i = lstBoxLayerPlots->count() - 1; i >= 0; --i) {
        QListWidgetItem* row = lstBoxLayerPlots->item(i);
        if (row->isSelected()) {
            MovePlotRow(row, lstBoxPlots, lastAvailable);
        }
    }
    PlotsMoved();
}

void DlgLayers::RemovePlotsFromLayer(QListWidgetItem* item)
{
    if (item != nullptr) {
        MovePlotRow(item, lstBoxPlots, LastRow(lstBoxPlots));
        PlotsMoved();
    }
}

// ---- Order within the layer

void DlgLayers::CheckLayerSelection()
{
    // Both buttons are enabled even for the first or last row; MoveCurrentRow ignores a step
    // beyond either end.
    const bool one = lstBoxLayerPlots->selectedItems().size() == 1;
    EnableMoveButtons(one, one);
}

void DlgLayers::EnableMoveButtons(bool up, bool down)
{
    btnUp->setEnabled(up);
    btnDown->setEnabled(down);
}

void DlgLayers::MoveCurrentRow(int offset)
{
    const int from = lstBoxLayerPlots->currentRow();
    const int to = from + offset;
    if (from < 0 || to < 0 || to >= lstBoxLayerPlots->count()) {
        return;
    }
    // takeItem hands over the row without deleting it, and insertItem gives it back to the list.
    // The target index counts without the taken row: moving row 1 of 3 down inserts at 2, which is
    // then the end.
    QListWidgetItem* row = lstBoxLayerPlots->takeItem(from);
    lstBoxLayerPlots->insertItem(to, row);
    lstBoxLayerPlots->clearSelection();
    lstBoxLayerPlots->setCurrentItem(row);
    row->setSelected(true);
}

void DlgLayers::MoveUp()
{
    MoveCurrentRow(-1);
}

void DlgLayers::MoveDown()
{
    MoveCurrentRow(1);
}

// ---- New layer

void DlgLayers::AddNewLayer()
{
    // Asked before the layer is added, so that refusing leaves the graph as it was.
    if (!ConfirmSaveChanges()) {
        return;
    }
    VGraphLayer* layer = m_graphWidget->AddLayer(tr("X Axis"), tr("Y Axis"), tr("Z Axis"), 1);
    // A graph that keeps a single layer adds none.
    if (layer == nullptr) {
        return;
    }
    m_layers = m_graphWidget->GetLayers();
    // Appending the name matches m_layers only as long as the graph puts a new layer at the end of
    // its list.
    cmbBoxLayers->addItem(layer->GetName());
    const int index = cmbBoxLayers->count() - 1;
    ShowLayerEntry(index);
    SetDlgValues(index);
}

// ---- Applying

bool DlgLayers::ValidateNumberField(QLineEdit* edit, const QString& field)
{
    // The leading :: selects the free function; inside the class the plain name would find this
    // member, which takes other arguments.
    return ::ValidateNumberField(edit, tr("Please enter a valid number for the ") + field, this);
}

// Stops at the first refused field, so the user gets one message at a time. Cascade offsets are
// checked only when they are visible, as a hidden field could not be corrected.
bool DlgLayers::ValidateFields()
{
    if (!ValidateNumberField(lnEditXOffset, tr("X Offset.")) || !ValidateNumberField(lnEditYOffset, tr("Y Offset."))) {
        return false;
    }
    const VGraphLayer* layer = EditedLayer();
    if (layer == nullptr || !layer->IsCascade() || layer->GetCascade() == nullptr) {
        return true;
    }
    return ValidateNumberField(lnEditXDataOffset, tr("X Data Offset.")) &&
           ValidateNumberField(lnEditYDataOffset, tr("Y Data Offset."));
}

void DlgLayers::ApplyDlgValues()
{
    // The result is not needed here: the dialog stays open whether or not the fields were
    // accepted.
    ApplyLayer();
}

// Everything is validated before the first write, so a refused field leaves the layer untouched.
// False also means that there is no edited layer; callers then keep the dialog where it is.
bool DlgLayers::ApplyLayer()
{
    VGraphLayer* layer = EditedLayer();
    if (layer == nullptr || !ValidateFields()) {
        return false;
    }
    ApplyPlots(layer);
    layer->SetOrigin(VVector3D(NumberInField(lnEditXOffset), NumberInField(lnEditYOffset), 0.0));
    if (layer->IsCascade() && layer->GetCascade() != nullptr) {
        layer->GetCascade()->SetOffsets(
            VVector3D(NumberInField(lnEditXDataOffset), NumberInField(lnEditYDataOffset), 0.0));
    }
    ApplyLinks(layer);
    ApplyAxisParts(layer);
    for (VGraphTextBox* box : layer->GetTextBoxes()) {
        box->update();
    }
    m_graphWidget->UpdateAll();
    m_settingsChanged = false;
    return true;
}

void DlgLayers::ApplyPlots(VGraphLayer* layer)
{
    // Read before the plots are removed, since afterwards it would no longer tell whether the
    // layer held any. The same value is passed with each line plot added below.
    const bool wasEmpty = layer->IsEmpty();
    VCascade* cascade = layer->IsCascade() ? layer->GetCascade() : nullptr;
    // All plots are taken out and added again in the order of the list, which carries out
    // additions, removals and moves in one pass.
    if (cascade != nullptr) {
        cascade->RemoveAllPlots(false);
    } else {
        layer->RemovePlots(false, false, false, false, false, false, false);
    }
    // Rows whose plot has left the graph meanwhile are skipped.
    for (int i = 0; i < lstBoxLayerPlots->count(); ++i) {
        PlotDataBase* plot = PlotOfRow(m_graphWidget, lstBoxLayerPlots->item(i));
        if (auto* line = qobject_cast<VPlotData*>(plot)) {
            if (cascade != nullptr) {
                cascade->AddPlot(line, false, false, wasEmpty, wasEmpty);
            } else {
                layer->AddLinePlot(line, line->GetColor(), false, wasEmpty, wasEmpty, false);
            }
        } else if (auto* contour = qobject_cast<VContourPlot*>(plot); contour != nullptr && cascade == nullptr) {
            layer->AddContourPlot(contour, false, true, true);
        }
    }
}

VGraphLayer* DlgLayers::ShareLayer(int entry) const
{
    const int number = m_layerNumber + entry;
    return entry > 0 && number <= m_layers.size() ? m_layers[number - 1] : nullptr;
}

// A link the user did not choose is left alone. Otherwise a link to an earlier layer, which the
// combo shows as "none", would be cleared by any save.
void DlgLayers::ApplyLinks(VGraphLayer* layer)
{
    if (m_xShareChosen) {
        layer->SetXLinkLayer(ShareLayer(cmbBoxXShare->currentIndex()), 0);
    }
    if (m_yShareChosen) {
        layer->SetYLinkLayer(ShareLayer(cmbBoxYShare->currentIndex()), 1);
    }
}

void DlgLayers::ApplyAxisParts(VGraphLayer* layer)
{
    const struct {
        int axis;
        const QCheckBox* line;
        const QCheckBox* ticks;
        const QCheckBox* labels;
        const QCheckBox* title;
    } rows[] = {{0, chkBoxXAxis, chkBoxXTicks, chkBoxXLabels, chkBoxXTitle},
                {1, chkBoxYAxis, chkBoxYTicks, chkBoxYLabels, chkBoxYTitle}};
    for (const auto& row : rows) {
        if (VAxis* axis = layer->GetAxis(row.axis)) {
            axis->SetAxisShown(row.line->isChecked());
            axis->SetTicksShown(row.ticks->isChecked());
            axis->SetLabelsShown(row.labels->isChecked());
        }
        layer->ShowAxisTitle(row.axis, row.title->isChecked());
    }
}

// ---- OK, help, changes

void DlgLayers::GetDlgValues()
{
    // A refused field keeps the dialog open with the edits in place.
    if (!ApplyLayer()) {
        return;
    }
    RefreshLayerSelect();
    accept();
}

void DlgLayers::RefreshLayerSelect()
{
    DlgLayerSelect* select = FindLayerSelectDialog(m_graphWidget);
    // The layer selection dialog is refreshed only if the edited layer is the active one; for
    // other layers it keeps its contents.
    if (select != nullptr && EditedLayer() == m_graphWidget->GetActiveLayer()) {
        select->SetDlgValues(m_layerNumber - 1);
    }
}

void DlgLayers::EditLayersHelp()
{
    ShowDialogHelp(m_graphWidget, QStringLiteral("layer_properties.html"));
}

void DlgLayers::SettingsChanged()
{
    m_settingsChanged = true;
}

void DlgLayers::SettingsChanged(int)
{
    m_settingsChanged = true;
}

void DlgLayers::SettingsChanged(const QString&)
{
    m_settingsChanged = true;
}

// ---- Entry points

DlgLayers* ShowLayersDialog(VGLGraphWidget* graph)
{
    // One dialog per graph is reused, found by its object name among the graph's direct children.
    // LoadLayers runs on every call, so a reused dialog shows the current layers.
    auto* dialog = graph->findChild<DlgLayers*>(QStringLiteral("dlgLayerProperties"), Qt::FindDirectChildrenOnly);
    if (dialog == nullptr) {
        dialog = new DlgLayers(graph);
    }
    dialog->LoadLayers();
    dialog->show();
    return dialog;
}
