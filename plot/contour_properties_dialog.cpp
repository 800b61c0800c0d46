/*
 * Shows the colour settings of the contour plots picked in a tree and writes edits back to all of
 * them together. SetupForPlot rebuilds the tree, and SetDlgValues then fills the controls from the
 * picked rows, first offering any pending edits to ApplyContourSettings. Edits belong to the rows
 * remembered in m_selectedRows, not to whatever the tree has selected at that moment, so those
 * rows change only after pending edits are settled. m_settingsChanged tells whether there is
 * anything to apply, and m_shownNumbers keeps the exact values behind the rounded texts.
 */
#include "plot/contour_properties_dialog.h"

#include "plot/color_bar.h"
#include "plot/contour_plot.h"
#include "plot/dialog_fields.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_list_items.h"
#include "plot/plot_message.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// These shadings are the button ids of m_shadingGroup, with -1 for no button. They are not the
// plots' shade model values; ShadeModelOf translates them.
constexpr int kNoShading = -1;
constexpr int kSmoothShading = 0;
constexpr int kFlatShading = 1;
// Layer types from 6 on are three-dimensional.
constexpr int kFirst3DLayerType = 6;
const QSize kColorMapPictureSize(64, 12);

QString NoDataText()
{
    return QStringLiteral("<no data>");
}

// Anything but flat becomes smooth, kNoShading included, so SetDataLimits returns before it gets
// here with that value.
unsigned ShadeModelOf(int shading)
{
    return shading == kFlatShading ? VContourPlot::kFlat : VContourPlot::kSmooth;
}

// The value limits and data range of the plots under one shade model.
struct LimitsAndRange {
    // Each pair starts inverted so that the first plot's numbers replace it. Plots limited to 2..5
    // and -1..3 then give -1..5.
    double limitMin = std::numeric_limits<double>::max();
    double limitMax = std::numeric_limits<double>::lowest();
    double dataMin = std::numeric_limits<double>::max();
    double dataMax = std::numeric_limits<double>::lowest();
};

LimitsAndRange CollectLimits(const QList<VContourPlot*>& plots, unsigned mode)
{
    LimitsAndRange result;
    for (VContourPlot* plot : plots) {
        // A plot without values for the model writes nothing and adds nothing.
        double max = std::nan("");
        double min = std::nan("");
        plot->GetDataRange(mode, max, min);
        if (std::isnan(max) || std::isnan(min)) {
            continue;
        }
        // The limits are folded in before max and min are reused for the data range below.
        result.limitMin = std::min(result.limitMin, min);
        result.limitMax = std::max(result.limitMax, max);
        // Flat shading colours cells, so its data range comes from the cell values. For smooth
        // shading the range is the z extent of the plot's range corners.
        if (mode == VContourPlot::kFlat) {
            plot->GetCellDataRange(max, min);
        } else {
            max = plot->GetRangeMax().z();
            min = plot->GetRangeMin().z();
        }
        result.dataMin = std::min(result.dataMin, min);
        result.dataMax = std::max(result.dataMax, max);
    }
    return result;
}

}  // namespace

DlgContourProperties::DlgContourProperties(VGLGraphWidget* graph, const char* name, bool modal,
                                           Qt::WindowFlags flags)
    : DlgContourPropertiesBase(graph, name, modal, flags), m_graphWidget(graph)
{
    m_lstViewPlots->setHeaderHidden(true);
    m_lstViewPlots->setSortingEnabled(false);
    for (QLineEdit* edit : {m_lnEditMin, m_lnEditMax}) {
        edit->setValidator(NewFieldValidator(edit, -std::numeric_limits<double>::infinity(),
                                             std::numeric_limits<double>::infinity(), 1000));
    }
    FillColorBarCombo();
    TakeLibraryIcon(this);
}

// ---- Preparing

void DlgContourProperties::FillColorBarCombo()
{
    InitColorBars();
    m_cmbBoxColorBars->clear();
    m_cmbBoxColorBars->setIconSize(kColorMapPictureSize);
    // Entry 0 stands for no common colour map. ApplyContourSettings reads it as leaving each
    // plot's own map in place.
    m_cmbBoxColorBars->addItem(QStringLiteral("Undefined"));
    for (int id = 0; id < ColorBarCount(); ++id) {
        const VColorBar* map = GetColorBar(id);
        // Skipped maps leave gaps, so an entry's index is not a map id. Lookups in both directions
        // therefore go by name.
        if (map->GetId() == id && map->IsShownInLists()) {
            m_cmbBoxColorBars->addItem(
                map->MakePixmap(kColorMapPictureSize.width(), kColorMapPictureSize.height(), false, false),
                map->GetName());
        }
    }
}

void DlgContourProperties::SetupForPlot(VContourPlot* plot)
{
    // Dropping the flag discards edits left from an earlier opening, so SetDlgValues does not ask
    // about them. The remembered rows must go too, because clearing the tree deletes the items
    // they point to.
    m_settingsChanged = false;
    m_selectedRows.clear();
    {
        // Rebuilding the tree is no selection by the user.
        const QSignalBlocker blocker(m_lstViewPlots);
        FillPlotList();
    }
    const VGraphLayer* active = m_graphWidget->GetActiveLayer();
    // The active layer alone decides this: type 5 enables the box, while type 6 or no active layer
    // disables it.
    m_logValuesCheckBox->setEnabled(active != nullptr && active->GetLayerType() < kFirst3DLayerType);
    if (plot == nullptr) {
        SetDlgValues();
        return;
    }
    bool nodes = false;
    bool cells = false;
    plot->GetValueAvailability(nodes, cells);
    m_radioButtonSmooth->setEnabled(nodes);
    m_radioButtonFlat->setEnabled(cells);
    SetDlgValues();
    // The signal blocker has gone out of scope by now, so selecting the row is announced like a
    // pick by the user.
    for (QTreeWidgetItemIterator it(m_lstViewPlots); *it != nullptr; ++it) {
        if (PlotIdOfRow(*it) == plot->GetId()) {
            (*it)->setSelected(true);
        }
    }
}

void DlgContourProperties::FillPlotList()
{
    m_lstViewPlots->clear();
    const QList<VGraphLayer*>& layers = m_graphWidget->GetLayers();
    // Each new row goes first, so the layers are walked from the last.
    for (auto layer = layers.crbegin(); layer != layers.crend(); ++layer) {
        auto* layerRow = new PlotListViewItem(nullptr, m_lstViewPlots, (*layer)->GetName());
        // Layer rows only group the plots. Making them unselectable keeps them out of the picked
        // rows.
        layerRow->setFlags(layerRow->flags() & ~Qt::ItemIsSelectable);
        for (int id : (*layer)->GetPlotIds()) {
            // The cast also yields null for an id that finds no plot, so such ids get no row, just
            // like plots of other kinds.
            if (const auto* contour = qobject_cast<const VContourPlot*>(m_graphWidget->FindPlot(id))) {
                new PlotListViewItem(contour, layerRow, contour->GetLegendText());
            }
        }
        layerRow->setExpanded(true);
    }
}

// ---- Showing the picked plots

int DlgContourProperties::ShownShading(const QList<VContourPlot*>& plots) const
{
    // Plots of differing models show as smooth, so one flat and one smooth plot give 0. Only an
    // empty list or a shared model that is neither of the two gives -1.
    if (plots.isEmpty()) {
        return kNoShading;
    }
    const unsigned model = plots.first()->GetShadeModel();
    for (const VContourPlot* plot : plots) {
        if (plot->GetShadeModel() != model) {
            return kSmoothShading;
        }
    }
    if (model == VContourPlot::kSmooth) {
        return kSmoothShading;
    }
    return model == VContourPlot::kFlat ? kFlatShading : kNoShading;
}

void DlgContourProperties::SetDlgValues()
{
    // A refused field keeps the edited plots picked, with the edits.
    if (!ConfirmSaveChanges(this, tr("Contour Properties"),
                            tr("The settings for this plot have changed\nDo you want to save the changes?"),
                            m_settingsChanged, [this] { return ApplyContourSettings(); })) {
        // Returning here leaves m_selectedRows as it was, so the tree again shows the plots the
        // edits belong to.
        RestoreTreeSelection(m_lstViewPlots, m_selectedRows);
        return;
    }
    m_selectedRows = PickedPlotRows(m_lstViewPlots);
    const QList<VContourPlot*> plots = PlotsOfRows<VContourPlot>(m_graphWidget, m_selectedRows);
    // True when the getter returns the same value for every picked plot, and false when none is
    // picked. That false is what keeps the expressions below from dereferencing a null first.
    const auto shared = [&plots](auto value) {
        return !plots.isEmpty() && std::all_of(plots.cbegin(), plots.cend(), [&](const VContourPlot* plot) {
            return value(plot) == value(plots.first());
        });
    };
    const VContourPlot* first = plots.isEmpty() ? nullptr : plots.first();
    m_cmbBoxColorBars->setCurrentIndex(shared([](const VContourPlot* p) { return p->GetColorMapId(); })
                                           ? FindColorBarIndex(GetColorBarName(first->GetColorMapId()))
                                           : 0);
    m_reverseColorBarChkBox->setChecked(shared([](const VContourPlot* p) { return p->IsReversedColors(); }) &&
                                        first->IsReversedColors());
    m_logValuesCheckBox->setChecked(shared([](const VContourPlot* p) { return p->IsLogScale(); }) &&
                                    first->IsLogScale());
    const int shading = ShownShading(plots);
    // The group has no button with id -1, so without a shading the buttons stay as they were.
    if (shading != kNoShading) {
        m_shadingGroup->button(shading)->setChecked(true);
    }
    SetDataLimits(shading);
    const bool sharedFrame = shared([](const VContourPlot* p) { return p->IsMeshShown(); });
    // Mixed plots show the frame box checked, whereas the reverse and log boxes above fall back to
    // unchecked. With no plot picked it is checked too.
    m_ckBoxFrame->setChecked(!sharedFrame || first->IsMeshShown());
    // Cleared last, because filling the controls can itself raise change signals that are not
    // edits by the user.
    m_settingsChanged = false;
}

int DlgContourProperties::FindColorBarIndex(const QString& name) const
{
    const int index = m_cmbBoxColorBars->findText(name, Qt::MatchExactly);
    // findText gives -1 for a map that is not listed, which also falls back to "Undefined".
    return name.isEmpty() || index < 0 ? 0 : index;
}

void DlgContourProperties::SetDataLimits(int shading)
{
    const QList<VContourPlot*> plots = PlotsOfRows<VContourPlot>(m_graphWidget, m_selectedRows);
    // Old values are forgotten first, so LimitInField cannot match a text against numbers no
    // longer shown.
    m_shownNumbers.clear();
    if (shading == kNoShading || plots.isEmpty()) {
        lblDataMin->setText(NoDataText());
        lblDataMax->setText(NoDataText());
        m_lnEditMin->clear();
        m_lnEditMax->clear();
        return;
    }
    const LimitsAndRange limits = CollectLimits(plots, ShadeModelOf(shading));
    m_lnEditMin->setText(FormatFieldNumber(limits.limitMin));
    m_lnEditMax->setText(FormatFieldNumber(limits.limitMax));
    lblDataMin->setText(FormatFieldNumber(limits.dataMin));
    lblDataMax->setText(FormatFieldNumber(limits.dataMax));
    m_shownNumbers = {limits.limitMin, limits.limitMax, limits.dataMin, limits.dataMax};
}

// A limit of 0.123456789 displayed as 0.123457 comes back as 0.123456789 if its text is untouched.
// A text matching none of the shown numbers is parsed as typed.
double DlgContourProperties::LimitInField(const QLineEdit* edit) const
{
    for (double shown : m_shownNumbers) {
        if (FormatFieldNumber(shown) == edit->text()) {
            return shown;
        }
    }
    return NumberInField(edit);
}

void DlgContourProperties::SetDefaultDataValues()
{
    // The labels' texts match entries in m_shownNumbers, so LimitInField can recover unrounded
    // values for them.
    m_lnEditMin->setText(lblDataMin->text());
    m_lnEditMax->setText(lblDataMax->text());
}

// ---- Applying

bool DlgContourProperties::ValidateNumberField(QLineEdit* edit, const QString& message)
{
    // The leading :: selects the free function. Without it the name would resolve to this member,
    // which takes only two arguments.
    return ::ValidateNumberField(edit, message, this);
}

bool DlgContourProperties::ApplyContourSettings()
{
    // Having nothing to apply counts as success, so OK can still close the dialog.
    if (!m_settingsChanged) {
        return true;
    }
    // All checks come before the first plot is touched. A refusal thus leaves every plot unchanged
    // and the edits still pending.
    if (!ValidateNumberField(m_lnEditMin, tr("Please enter a valid number for the minimum value.")) ||
        !ValidateNumberField(m_lnEditMax, tr("Please enter a valid number for the maximum value."))) {
        return false;
    }
    const double min = LimitInField(m_lnEditMin);
    const double max = LimitInField(m_lnEditMax);
    const bool log = m_logValuesCheckBox->isChecked();
    // Equal limits pass. With log values only the maximum must be positive: -1..10 is accepted
    // here, -5..0 is refused.
    if (min > max || (log && max <= 0.0)) {
        ShowPlotMessage(min > max ? tr("Maximum value must be greater than minimum value.")
                                  : tr("Cannot plot with a log scale: max value <= 0."),
                        this);
        m_lnEditMax->setFocus();
        m_lnEditMax->selectAll();
        return false;
    }
    // The value -1 makes the loop below skip SetColorBar.
    const int mapId = m_cmbBoxColorBars->currentIndex() > 0 ? GetColorBarId(m_cmbBoxColorBars->currentText()) : -1;
    const bool reverse = m_reverseColorBarChkBox->isChecked();
    const int shading = m_radioButtonSmooth->isChecked() ? kSmoothShading : kFlatShading;
    const bool wireFrame = m_ckBoxFrame->isChecked();
    bool recolor = false;
    bool shownRangeChanged = false;
    // Plots deleted while the dialog was open are skipped.
    for (VContourPlot* plot : PlotsOfRows<VContourPlot>(m_graphWidget, m_selectedRows)) {
        bool changed = mapId >= 0 && plot->SetColorBar(mapId, false);
        // The setter stands left of the || so that it runs even when changed is already true.
        // Swapping the operands would skip it.
        changed = plot->SetReversedColors(reverse, false) || changed;
        plot->SetShadeModel(ShadeModelOf(shading));
        plot->SetMeshShown(wireFrame);
        // Both models get the same limits, whichever is displayed. Only a change to the displayed
        // one calls for refilling the fields afterwards.
        const bool smoothChanged = plot->SetValueRange(VContourPlot::kSmooth, max, min, false);
        const bool flatChanged = plot->SetValueRange(VContourPlot::kFlat, max, min, false);
        shownRangeChanged = shownRangeChanged || (shading == kSmoothShading ? smoothChanged : flatChanged);
        // A plot that refuses the log scale says so; the next one is still done.
        changed = plot->SetLogScale(log) || smoothChanged || flatChanged || changed;
        recolor = recolor || changed;
        if (recolor) {
            plot->RecolorAll();
        }
    }
    // The fields are refilled from the plots, so they show the limits actually held. This comes
    // before the flag is cleared, as new texts may count as changes.
    if (shownRangeChanged) {
        SetDataLimits(shading);
    }
    m_settingsChanged = false;
    m_graphWidget->UpdateAll();
    return true;
}

// The result is ignored because Apply keeps the dialog open whether or not a value was refused.
void DlgContourProperties::ApplyDlgValues()
{
    ApplyContourSettings();
}

void DlgContourProperties::GetDlgValues()
{
    if (ApplyContourSettings()) {
        accept();
    }
}

void DlgContourProperties::ContourPropertiesHelp()
{
    ShowDialogHelp(m_graphWidget, QStringLiteral("contour_properties.html"));
}

void DlgContourProperties::CustomColorBar(const QString&)
{
    // Only the listed colour maps are offered; choosing one needs nothing
    // beyond marking the change.
}

// A change made with no plot picked has nothing to apply to, so it does not count. The flag is
// never lowered here, only raised.
void DlgContourProperties::SettingsChanged()
{
    m_settingsChanged = m_settingsChanged || !m_selectedRows.isEmpty();
}

void DlgContourProperties::SettingsChanged(int)
{
    m_settingsChanged = m_settingsChanged || !m_selectedRows.isEmpty();
}

void DlgContourProperties::SettingsChanged(const QString&)
{
    m_settingsChanged = m_settingsChanged || !m_selectedRows.isEmpty();
}

// ---- Entry points

VContourPlot* SoleContourPlot(const VGLGraphWidget* graph)
{
    VContourPlot* found = nullptr;
    for (PlotDataBase* plot : graph->GetPlots()) {
        if (auto* contour = qobject_cast<VContourPlot*>(plot)) {
            // A second contour plot settles the answer, so the search stops there.
            if (found != nullptr) {
                return nullptr;
            }
            found = contour;
        }
    }
    return found;
}

DlgContourProperties* ShowContourPropertiesDialog(VGLGraphWidget* graph, VContourPlot* plot)
{
    // The name must equal the constructor's default argument; otherwise the existing dialog would
    // not be found and another would be made on each call.
    auto* dialog =
        graph->findChild<DlgContourProperties*>(QStringLiteral("dlgContourProperties"), Qt::FindDirectChildrenOnly);
    if (dialog == nullptr) {
        dialog = new DlgContourProperties(graph);
    }
    dialog->SetupForPlot(plot);
    // Unlike exec(), show() returns at once, so the caller gets the dialog while it is still open.
    dialog->show();
    return dialog;
}
